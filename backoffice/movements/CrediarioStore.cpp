/*
 * Lists and sums a client's open sales on payment method 2, and settles a chosen set of them in
 * one transaction. The client's key binds :cod in both queries. Settling moves a sale from estado
 * 'L' to 'P', which takes it out of the list and the sum alike. The amounts written to the till
 * and to the client's credit are read back from the sale's own row, so the caller passes only
 * keys.
 */
#include "CrediarioStore.h"

#include "InTransaction.h"
#include "VendasStore.h"

#include <algorithm>

namespace Kordane {

namespace {

Db::Value chave(qint64 codigo) { return Db::Value(static_cast<long long>(codigo)); }

} // namespace

const QString CrediarioStore::kLista = QStringLiteral(
    "select vendas.cod_vendas, vendas.cod_vendedor, vendas.cod_fpgto, vendas.total, vendas.data, vendas.hora, "
    "vendas.obs, vendas.dias_receber, vendas.estado, vendas.dt_pagto, vendas.desconto, vendas.cod_cliente, "
    "vendas.taxacartao, vendas.troco, formas_pagamento.descricao "
    "from formas_pagamento "
    "join vendas on formas_pagamento.codigo = vendas.cod_fpgto "
    "where vendas.cod_cliente = :cod  and vendas.cod_fpgto = 2 and  vendas.estado =  'L' "
    "order by vendas.data, vendas.cod_vendas");

// These conditions repeat those of kLista. Changing them in one query only would make the total
// disagree with the rows listed.
const QString CrediarioStore::kTotal = QStringLiteral(
    "select sum(vendas.total) as total from vendas "
    "where vendas.cod_cliente = :cod and vendas.cod_fpgto = 2 and vendas.estado = 'L'");

std::optional<Db::Row> CrediarioStore::cliente(const QString& codigo) {
    const std::optional<qint64> n = VendasStore::codigoDigitado(codigo);
    if (!n)
        return std::nullopt;
    const Db::ResultSet r = c_.select(QStringLiteral("select COD_CLI, NOME_CLI, CPF_CLI from cliente where COD_CLI = :COD"),
                                      {{QStringLiteral("COD"), chave(*n)}});
    if (r.empty())
        return std::nullopt;
    return r.rows[0];
}

Money CrediarioStore::totalEmAberto(qint64 cliente) {
    const Db::ResultSet r = c_.select(kTotal, {{QStringLiteral("cod"), chave(cliente)}});
    return r.empty() ? Money() : r.rows[0][u"total"].toMoney();
}

CrediarioStore::Baixa CrediarioStore::baixa(std::vector<qint64> vendas, qint64 usuario, QDate hoje) {
    std::sort(vendas.begin(), vendas.end()); // rows locked in the order of their key
    // unique only drops neighbours, so it needs the sort above. Given 7, 3, 7 the loop sees 3 and
    // 7; a second 7 would find its sale already at 'P' and be counted in jaPagas.
    vendas.erase(std::unique(vendas.begin(), vendas.end()), vendas.end());
    return Db::inTransaction(c_, [&] {
        Baixa b;
        const Db::ResultSet u = c_.select(QStringLiteral("select NOME_USU from usuario where COD_USU = :COD"),
                                          {{QStringLiteral("COD"), chave(usuario)}});
        // An unknown user leaves the name empty, and the settlement still goes on.
        const QString nome = u.empty() ? QString() : u.rows[0][u"NOME_USU"].toString();
        for (const qint64 venda : vendas) {
            // Test and change are one statement, so of two stations settling the same sale only
            // one gets a row here.
            const Db::ExecResult marcada = c_.execute(
                QStringLiteral("update vendas set estado = 'P', dt_pagto = :hj where (cod_vendas = :cod) and estado = 'L'"),
                {{QStringLiteral("hj"), hoje}, {QStringLiteral("cod"), chave(venda)}});
            // No till row and no credit for this sale, but the others in the set still go through.
            if (marcada.affectedRows != 1) {
                ++b.jaPagas;
                continue;
            }
            const Db::Row s = c_.select(QStringLiteral("select total, cod_cliente, cod_fpgto from vendas "
                                                       "where cod_vendas = :cod"),
                                        {{QStringLiteral("cod"), chave(venda)}})
                                  .rows.at(0);
            // The same amount goes to the till row and to the credit below. With a limit of 500
            // and 450 available, a sale of 80 gives least(530, 500) = 500; with 600 already
            // available it gives least(680, 600) = 600.
            const Money total = s[u"total"].toMoney();
            c_.execute(QStringLiteral("INSERT INTO contasrecebidas (usuario, idUsuario, contaRecebida, data) "
                                      "VALUES (:NOME, :USUARIO, :VALOR, :DIA)"),
                       {{QStringLiteral("NOME"), nome},
                        {QStringLiteral("USUARIO"), chave(usuario)},
                        {QStringLiteral("VALOR"), total},
                        {QStringLiteral("DIA"), hoje.toString(QStringLiteral("yyyy-MM-dd"))}});
            // What the point of sale took from the available credit comes back, up to
            // the limit (an available credit above it already is left as it is).
            c_.execute(QStringLiteral(
                           "update cliente set LIMITE_DISPONIVEL = least(coalesce(LIMITE_DISPONIVEL, LIMITE_CLI, 0) + :VALOR, "
                           "greatest(coalesce(LIMITE_DISPONIVEL, LIMITE_CLI, 0), coalesce(LIMITE_CLI, 0))) "
                           "where COD_CLI = :CLI and CONTROLAR_LIMITE = 'S' and exists (select 1 from formas_pagamento "
                           "where formas_pagamento.CODIGO = :FP and formas_pagamento.DESCONTAR_CLI = 1)"),
                       {{QStringLiteral("VALOR"), total}, {QStringLiteral("CLI"), s[u"cod_cliente"]},
                        {QStringLiteral("FP"), s[u"cod_fpgto"]}});
            ++b.baixadas;
        }
        return b;
    });
}

} // namespace Kordane
