#pragma once

#include "DbConnection.h"
#include "Money.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <array>

namespace Kordane {

// The twelve sums of one user's till day, each to the cent (a sum over no rows is 0).
struct TotaisFechamento {
    Money recebidoEmConta;    // credit settlements received (contasrecebidas.contaRecebida)
    Money outrasEntradas;     // contasrecebidas.entradas
    Money contasPagasAvulsas; // contasrecebidas.conta_pagas
    Money sangrias;           // withdrawals (contasrecebidas.Sangria)
    Money despesas;           // expenses taken from the till
    Money vendasBrutas;       // sale totals plus their discounts
    Money vendasLiquidas;     // sale totals
    Money saidasPagas;        // goods-out documents paid that day
    Money entradasPagas;      // goods-in documents paid that day
    Money descontos;
    Money taxasCartao;
    Money vendasAVista;       // sales paid with payment code 1 (cash)

    // The money the till holds beyond its opening amount.
    Money saldo() const {
        return vendasAVista + outrasEntradas + recebidoEmConta + saidasPagas - despesas - sangrias -
               contasPagasAvulsas - entradasPagas;
    }
    Money retiradas() const { return contasPagasAvulsas + despesas + sangrias + entradasPagas; }
    Money contasPagas() const { return entradasPagas + contasPagasAvulsas; }
    Money contasRecebidas() const { return saidasPagas + recebidoEmConta; }
};

// The till closing's statements, shared by the till closing and the closing history:
// the sums of a user's day, the per-method sales summary, and the closing of a till
// row. The day is always a parameter (:dtFECHA), the till row's own opening day, so
// every sum of one closing counts the same day whatever the clocks say.
class FechamentoCaixa {
public:
    explicit FechamentoCaixa(Db::Connection& conexao) : c_(conexao) {}

    // One row per payment method used: Nvendas, COD_VENDAS, DESCRICAO, total, for the
    // seller :COD on the day :dtFECHA. Sales whose method has no row are left out.
    static const QString kVendasPorPagamentos;
    // The same without the grouping: one row with the count and total of the day.
    static const QString kTotalVendas;
    // The twelve sums in the order they run, each with :COD (the user's COD_USU, or
    // the seller's COD_VEND in the five sales sums) and :dtFECHA; each gives `total`.
    static const std::array<QString, 12> kSomas;
    // Which of kSomas take the seller's code.
    static bool somaDeVendas(size_t indice) { return indice >= 5 && indice != 7 && indice != 8; }

    // The sums of the user's (and seller's) day.
    TotaisFechamento soma(qint64 usuario, const Db::Value& vendedor, QDate dia);

    enum class Resultado { Fechado, JaFechado, NaoEncontrado };
    // Closes the till row: sums the day, writes the totals with STATUS 'F' and the
    // moment of closing. All in one transaction on the till row, locked first: a till
    // found closed (at another station meanwhile) is left as it is.
    Resultado fecha(qint64 caixa, qint64 usuario, const Db::Value& vendedor, QDate dia, const QDateTime& quando,
                    TotaisFechamento* totais = nullptr);

private:
    Db::Connection& c_;
};

} // namespace Kordane
