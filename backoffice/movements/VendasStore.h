#pragma once

#include "CupomRetaguarda.h"
#include "DbConnection.h"
#include "Money.h"

#include <QDate>
#include <QString>
#include <optional>

namespace Kordane {

// What the sales history and the sales report read and change of the stored sales:
// their lists, the lines of a sale, the till summary, a sale as its receipt copy
// prints it, and the delete of a sale or of one of its lines.
//
// Sale lines are read with the product's name, barcode and prices as the line stored
// them, falling back to the product's row for lines stored without them.
//
// A delete is one transaction that locks the sale's row first, so that two stations
// deleting the same sale (or line) give its stock back once: the second finds it gone.
// Stock goes back only to products whose stock is controlled (the only ones the point
// of sale lowered), relative to the stored value (a NULL stock counts as 0), products
// in the order of their key. A deadlock broken by the server runs the delete again once.
class VendasStore {
public:
    explicit VendasStore(Db::Connection& conexao) : c_(conexao) {}

    struct Consulta {
        QString sql;
        Db::Params params;
    };

    // A code typed into a filter (a client code, a sale number) as a whole number,
    // blanks around it ignored; none for anything else.
    static std::optional<qint64> codigoDigitado(const QString& texto);

    // The sales history (Q_Venda and its Total) under the filter that changed last.
    // Sales whose client, seller or payment method is gone are not listed but are
    // counted in the total.
    enum class FiltroHistorico { Periodo, Cliente, Venda };
    struct ConsultaHistorico {
        Consulta lista;
        Consulta total; // field Total
    };
    // None when the client code or sale number is not a whole number (nothing found).
    static std::optional<ConsultaHistorico> consultaHistorico(FiltroHistorico filtro, QDate inicio, QDate fim,
                                                              const QString& codigo);

    // The sales report's list (QRelVendas): the period, then the client and the
    // payment method when given.
    static Consulta consultaRelVendas(QDate inicio, QDate fim, std::optional<qint64> cliente,
                                      std::optional<qint64> formaPagamento);
    // The quantity sold per product and price of the period, largest first
    // (Q_Qtd_vendida), of one client when given.
    static Consulta consultaQtdVendida(QDate inicio, QDate fim, std::optional<qint64> cliente);
    // The lines of one sale as the report's item page lists them (Q_Itens_Venda), :COD.
    static const QString kItensDaVenda;

    // The till summary of a period: the opening amounts of the tills of its first day
    // and the total of its sales, whatever the client or the payment method.
    struct ResumoCaixa {
        Money abertura;
        Money vendas;
        Money emCaixa() const { return abertura + vendas; }
    };
    ResumoCaixa resumoCaixa(QDate inicio, QDate fim);
    // The summary is shown for a period that does not end after today.
    static bool mostraResumoCaixa(QDate fim, QDate hoje) { return fim <= hoje; }

    // The company and a sale as their receipt copies print them; none when the sale is
    // gone.
    EmpresaDoCupom empresaDoCupom();
    std::optional<VendaDoCupom> vendaDoCupom(qint64 venda);

    // What a delete should warn about: the sale's credit was settled, or the till of
    // its day was closed for its seller. None when the sale is gone.
    struct Avisos {
        bool pagaNoCrediario = false;
        bool caixaFechado = false;
    };
    std::optional<Avisos> avisosDeExclusao(qint64 venda);

    enum class Exclusao { Excluida, NaoEncontrada };
    // Gives the stock of its lines back, deletes the lines, then the sale.
    Exclusao excluiVenda(qint64 venda);

    enum class ExclusaoItem { Excluido, JaExcluido, VendaSemItens };
    // Deletes one line (nothing more when another station deleted it first), lowers the
    // sale's total by the line's amount and gives its stock back. The last line of a
    // sale leaves the sale with a total of 0 (VendaSemItens).
    ExclusaoItem excluiItem(qint64 item);

private:
    Db::Connection& c_;
};

} // namespace Kordane
