#pragma once

#include "DbConnection.h"
#include "Money.h"

#include <QDate>
#include <QString>
#include <optional>

namespace Kordane {

// What the goods-in window stores: the document (a row of entradas) and its lines
// (itens_entradas), the stock they raise, the cost and retail price they set, and
// the payment. Plain routines over the connection, so that the window, its tests
// and the till closing's sums see the same statements.
//
// Every routine that writes more than one row runs in one transaction: on any
// failure nothing of it stays and the error (Db::Error) is thrown. Stock is always
// changed relative to what is stored, so sales made meanwhile at other stations
// stay counted; the document's row is locked first, so two stations changing the
// lines of one document take turns.
namespace EntradasStore {

// The date edit's empty value, which an empty due date is stored as.
QDate dataVazia();

// The lines shown for a document (:COD): every column of the line with its product's
// name, by their order. A line whose product was deleted is not shown, but it still
// counts in the document's total.
QString sqlItens();

struct Nota {
    QDate data;
    int fornecedor = 0;
    int numeroNota = 0;
    QDate vencimento; // invalid: none (stored as dataVazia())
    int usuario = 0;  // COD_USU, written by the insert only
};

// Inserts an open document; its key is the one the database gave it on this
// connection, never another station's.
qint64 insereNota(Db::Connection& conexao, const Nota& nota);
// Rewrites the header of a stored document. A paid document stays paid; its total
// is the sum of its lines. Throws when the document is no longer there.
void alteraNota(Db::Connection& conexao, qint64 codigo, const Nota& nota);

// The document's total: the sum of its lines' totals, 0 without lines.
Money totalNota(Db::Connection& conexao, qint64 codigo);

struct Item {
    qint64 produto = 0;
    Money quantidade;   // three decimals
    Money valor;        // the unit cost, three decimals
    Money total;        // as shown, two decimals
    int grupo = 0;      // the product's group
    Money icms, reducao, ipi;
    QDate validade;     // invalid: none (NULL)
};

// Saves a line of the document: a new one (`sobre` empty) or over the stored line
// of that key, whose former quantity goes back off its former product first. The
// line goes to the end of the document (highest order + 1). The product receives
// the quantity, the unit value as its cost, the retail price of its margin
// (TPrecosProduto::varejoDaEntrada) and the line's expiry date. The document's
// total is rewritten and returned.
Money gravaItem(Db::Connection& conexao, qint64 nota, const Item& item, std::optional<qint64> sobre);

// Deletes the line of that key from the document and takes its quantity back off
// its product; the total is rewritten and returned.
Money excluiItem(Db::Connection& conexao, qint64 nota, qint64 item);

// Deletes the document: the quantity of every stored line goes back off its product
// (a deleted product is skipped), then the lines, then the header.
void excluiNota(Db::Connection& conexao, qint64 nota);

// Marks an open document paid on that day. False when it is paid already: paying
// again would count the same payment in a second till closing. Throws when the
// document is no longer there.
bool pagaNota(Db::Connection& conexao, qint64 nota, QDate dia);

} // namespace EntradasStore

} // namespace Kordane
