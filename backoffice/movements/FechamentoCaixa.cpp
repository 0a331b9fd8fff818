/*
 * Computes what one user's till day amounts to and writes it into the till row. fecha locks the
 * row, checks that it is open, has soma run the selects of kSomas in the same transaction, and
 * stores the totals with the balances derived from them. soma can also be called alone and then
 * writes nothing. The two summary queries take no part in the closing; callers run them to break
 * the day's sales down by payment method.
 */
#include "FechamentoCaixa.h"

namespace Kordane {

namespace {

const QString kFechaCaixa = QStringLiteral(
    "UPDATE caixa SET VL_FECHAMENTO = :VLFECHA, VL_VENDAS = :VLVENDA, TAXACARTAO = :Taxa, DESCONTOS = :Desconto, "
    "ENTRADAS = :entra, RETIRADAS = :retirou, SANGRIAS = :sangria, CONTAS_PAGAS = :Pagas, CONTAS_RECEBIDAS = "
    ":Recebidas, DESPESAS = :despesas, SALDO = :saldo, DATA_FECHAMENTO = :dataFecha, HORA_FECHAMENTO = "
    ":horaFecha,STATUS = :status  where cod_caixa = :caixa");

} // namespace

const QString FechamentoCaixa::kVendasPorPagamentos = QStringLiteral(
    "select COUNT(*) as Nvendas , COD_VENDAS, formas_pagamento.DESCRICAO, Sum(vendas.total) as total\n"
    "from vendas join formas_pagamento on vendas.cod_fpgto = formas_pagamento.codigo\n"
    "where vendas.cod_vendedor = :COD and vendas.data = :dtFECHA group by formas_pagamento.CODIGO");

// Both summaries use the same join and filter, so the groups of kVendasPorPagamentos add up to
// this row. Without grouping, a day without sales still gives a row, with a count of 0 and a NULL
// total.
const QString FechamentoCaixa::kTotalVendas = QStringLiteral(
    "select COUNT(*) as Nvendas , COD_VENDAS, formas_pagamento.DESCRICAO, Sum(vendas.total) as total \n"
    "from vendas join formas_pagamento on vendas.cod_fpgto = formas_pagamento.codigo \n"
    "where vendas.cod_vendedor = :COD and vendas.data = :dtFECHA ");

// A sale without a discount (NULL) counts with its total in the gross sales.
const std::array<QString, 12> FechamentoCaixa::kSomas = {
    QStringLiteral("select sum(contaRecebida) as total from contasrecebidas where idUsuario = :COD and data = :dtFECHA"),
    QStringLiteral("select sum(entradas) as total from contasrecebidas where idUsuario = :COD and data = :dtFECHA"),
    QStringLiteral("select sum(conta_pagas) as total from contasrecebidas where idUsuario = :COD and data = :dtFECHA"),
    QStringLiteral("select sum(sangria) as total from contasrecebidas where idUsuario = :COD and data = :dtFECHA"),
    QStringLiteral("select sum(valor) as total from despesas where cod_usu = :COD and data = :dtFECHA and "
                   "RetiradoCaixa = 1"),
    QStringLiteral("select sum(total + COALESCE(desconto, 0)) as total from vendas where data = :dtFECHA and "
                   "COD_VENDEDOR = :COD"),
    QStringLiteral("select sum(total) as total from vendas where data = :dtFECHA and COD_VENDEDOR = :COD"),
    QStringLiteral("select sum(TOTAL_OUTRA) as total from OUTRAS_SAIDAS where DATA_PGTO = :dtFECHA and CANCELADA = 1 "
                   "and COD_USU = :COD"),
    QStringLiteral("select sum(TOTAL_OUTRA) as total from entradas where DATA_PGTO = :dtFECHA and CANCELADA = 1 and "
                   "COD_USU = :COD"),
    QStringLiteral("select sum(desconto) as total from vendas where data = :dtFECHA and COD_VENDEDOR = :COD"),
    QStringLiteral("select sum(taxacartao) as total from vendas where data = :dtFECHA and COD_VENDEDOR = :COD"),
    QStringLiteral("select sum(total) as total from vendas where data = :dtFECHA and COD_VENDEDOR = :COD and "
                   "COD_FPGTO = 1"),
};

// A NULL seller code equals no stored one in SQL, so with it the five sales sums come out as 0
// while the user's own sums still count.
TotaisFechamento FechamentoCaixa::soma(qint64 usuario, const Db::Value& vendedor, QDate dia) {
    std::array<Money, 12> v{};
    for (size_t i = 0; i < kSomas.size(); ++i) {
        // somaDeVendas picks the code by position: index 4 takes usuario, 5 takes vendedor, 7
        // takes usuario again. Rounding follows the summing: two fees of 1.2345 give 2.4690 and so
        // 2.47, where rounding them singly would give 2.46.
        const Db::ResultSet r = c_.select(
            kSomas[i], {{QStringLiteral("COD"), somaDeVendas(i) ? vendedor : Db::Value(usuario)},
                        {QStringLiteral("dtFECHA"), dia}});
        // Stored amounts may carry four decimals (card fees): the till counts cents.
        v[i] = r.rows.empty() ? Money() : r.rows.front()[u"total"].toMoney().roundedTo(2);
    }
    // The fields are matched to kSomas by position; moving a statement there means moving its
    // index here and in somaDeVendas.
    TotaisFechamento t;
    t.recebidoEmConta = v[0];
    t.outrasEntradas = v[1];
    t.contasPagasAvulsas = v[2];
    t.sangrias = v[3];
    t.despesas = v[4];
    t.vendasBrutas = v[5];
    t.vendasLiquidas = v[6];
    t.saidasPagas = v[7];
    t.entradasPagas = v[8];
    t.descontos = v[9];
    t.taxasCartao = v[10];
    t.vendasAVista = v[11];
    return t;
}

FechamentoCaixa::Resultado FechamentoCaixa::fecha(qint64 caixa, qint64 usuario, const Db::Value& vendedor, QDate dia,
                                                  const QDateTime& quando, TotaisFechamento* totais) {
    Db::Transaction tx(c_);
    // The row lock makes a second station wait here until the first commits, after which it reads
    // STATUS 'F' and leaves.
    const Db::ResultSet atual = c_.select(QStringLiteral("select STATUS from caixa where COD_CAIXA = :caixa for update"),
                                          {{QStringLiteral("caixa"), caixa}});
    if (atual.rows.empty())
        return Resultado::NaoEncontrado;
    // Any status but 'A' counts as closed, not just 'F'.
    if (atual.rows.front()[u"STATUS"].toString() != QLatin1String("A"))
        return Resultado::JaFechado;
    const TotaisFechamento t = soma(usuario, vendedor, dia);
    // The stored sums overlap and must not be added up: with 10 in contasPagasAvulsas, 20 of
    // expenses, 50 withdrawn and 30 of paid entradas, CONTAS_PAGAS is 40 and RETIRADAS 110, which
    // holds those 40 again. The closing time is cut to whole seconds.
    c_.execute(kFechaCaixa, {{QStringLiteral("VLFECHA"), t.vendasBrutas},
                             {QStringLiteral("VLVENDA"), t.vendasLiquidas},
                             {QStringLiteral("Taxa"), t.taxasCartao},
                             {QStringLiteral("Desconto"), t.descontos},
                             {QStringLiteral("entra"), t.outrasEntradas},
                             {QStringLiteral("retirou"), t.retiradas()},
                             {QStringLiteral("sangria"), t.sangrias},
                             {QStringLiteral("Pagas"), t.contasPagas()},
                             {QStringLiteral("Recebidas"), t.contasRecebidas()},
                             {QStringLiteral("despesas"), t.despesas},
                             {QStringLiteral("saldo"), t.saldo()},
                             {QStringLiteral("dataFecha"), quando.date()},
                             {QStringLiteral("horaFecha"), QTime(quando.time().hour(), quando.time().minute(), quando.time().second())},
                             {QStringLiteral("status"), QStringLiteral("F")},
                             {QStringLiteral("caixa"), caixa}});
    tx.commit();
    // Filled after the commit, so a caller never receives totals that were not stored; in the
    // other outcomes it stays untouched.
    if (totais)
        *totais = t;
    return Resultado::Fechado;
}

} // namespace Kordane
