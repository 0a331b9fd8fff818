#pragma once

#include "DbConnection.h"

#include <QDate>
#include <QString>

namespace Kordane {

// The statements of the goods-in and goods-out reports, built from what the user
// chose in their windows. Every value is a parameter; a supplier or client code that
// is empty or not a whole number is bound as NULL, which no row matches, so the
// report comes out empty.
namespace ConsultasMovimento {

struct Consulta {
    QString sql;
    Db::Params params;
};

// The options of "Forma de Pagamento", in the order of the list.
enum Pagamento { Todos = 0, EmAberto = 1, NotasPagas = 2 };

struct FiltroEntradas {
    QDate inicio, fim;              // both days included
    bool todosFornecedores = true;  // "Todos os Fornecedores"
    QString fornecedor;             // the typed code otherwise
    int pagamento = Todos;
};

// The documents of the period with their supplier ("Entradas").
Consulta entradas(const FiltroEntradas& filtro);
// Their lines with the product's name and barcode, each document's lines in their
// order ("ItensEntradas"); a line whose product is gone is left out.
Consulta itensEntradas(const FiltroEntradas& filtro);

struct FiltroSaidas {
    QDate inicio, fim;          // both days included
    bool todosClientes = true;  // "Todos os Clientes"
    QString cliente;            // the typed or picked code otherwise
};

// The goods-out documents of the period with their client ("Saidas"); the document's
// own client column is COD_CLI_1.
Consulta saidas(const FiltroSaidas& filtro);
// One row, Total: the sum of the documents the list holds, under the same conditions.
Consulta totalSaidas(const FiltroSaidas& filtro);
// The lines of one document (:OUTRA), one row per product with its quantities and
// totals summed ("Itens").
QString sqlItensSaida();

} // namespace ConsultasMovimento

} // namespace Kordane
