/*
 * Builds the SQL for the sales history, the sales report and the quantities sold, reads the till
 * summary and the data of a receipt copy, and deletes sales or single lines with their stock given
 * back. The consulta functions touch no database: they return statement text with its parameters
 * for the caller to run. The other reads go through the connection held in c_ and hand back plain
 * values. The two deletes run inside Db::inTransaction and share travaVenda and devolveEstoque, in
 * a fixed order: lock the sale, read its lines, then change rows.
 */
#include "VendasStore.h"

#include "DbError.h"
#include "InTransaction.h"
#include "Ubibliotecas.h"

#include <map>

namespace Kordane {

namespace {

Db::Value chave(qint64 codigo) { return Db::Value(static_cast<long long>(codigo)); }

// The inner joins drop a sale that has no matching client, seller or payment method. The text ends
// in a blank so that a where clause can be appended directly.
const QString kVendasDoHistorico = QStringLiteral(
    "select vendas.cod_vendas, vendas.cod_vendedor, vendedor.NOME_VEND, vendas.cod_fpgto, vendas.total, "
    "vendas.desconto, vendas.troco, vendas.data, vendas.hora, vendas.obs, vendas.dias_receber, vendas.estado, "
    "vendas.dt_pagto, vendas.cod_cliente, cliente.NOME_CLI, vendas.TAXACARTAO, formas_pagamento.descricao "
    "from formas_pagamento inner join vendas on formas_pagamento.codigo = vendas.cod_fpgto "
    "inner join cliente on cliente.COD_CLI = vendas.COD_CLIENTE "
    "inner join vendedor on vendedor.COD_VEND = vendas.COD_VENDEDOR ");

// Shared by the report's list and the till summary, so both leave out the same sales: those
// without a matching client or payment method row.
const QString kJuncoesDoRelatorio = QStringLiteral(
    "FROM CLIENTE INNER JOIN VENDAS ON (CLIENTE.COD_CLI = VENDAS.COD_CLIENTE) "
    "INNER JOIN FORMAS_PAGAMENTO ON (VENDAS.COD_FPGTO = FORMAS_PAGAMENTO.CODIGO) ");

} // namespace

// StrToInt reports bad text by throwing; the exception is turned into an empty optional here, so
// callers test a value instead of catching. " 42 " gives 42, "abc" gives none.
std::optional<qint64> VendasStore::codigoDigitado(const QString& texto) {
    try {
        return StrToInt(Trim(texto));
    } catch (const EConvertError&) {
        return std::nullopt;
    }
}

// One condition and one set of parameters serve both the list and its total, so the two cannot
// drift apart in what they filter. The conditions name their columns with the vendas prefix
// because the list joins other tables while the total reads vendas alone.
std::optional<VendasStore::ConsultaHistorico> VendasStore::consultaHistorico(FiltroHistorico filtro, QDate inicio,
                                                                             QDate fim, const QString& codigo) {
    QString condicao;
    Db::Params params;
    switch (filtro) {
    case FiltroHistorico::Periodo:
        // BETWEEN includes both end dates; a start after the end matches no sale.
        condicao = QStringLiteral("where vendas.data between :inicio and :final");
        params = {{QStringLiteral("inicio"), inicio}, {QStringLiteral("final"), fim}};
        break;
    case FiltroHistorico::Cliente:
    case FiltroHistorico::Venda: {
        // Both filters need a number, so the text is converted before either condition is chosen.
        // With Cliente and "7" the condition becomes vendas.cod_cliente = :COD with COD bound to
        // 7; the dates are ignored.
        const std::optional<qint64> n = codigoDigitado(codigo);
        if (!n)
            return std::nullopt;
        condicao = filtro == FiltroHistorico::Cliente ? QStringLiteral("where vendas.cod_cliente = :COD")
                                                      : QStringLiteral("where vendas.COD_VENDAS = :COD");
        params = {{QStringLiteral("COD"), chave(*n)}};
        break;
    }
    }
    return ConsultaHistorico{
        {kVendasDoHistorico + condicao + QStringLiteral(" order by vendas.cod_vendas"), params},
        {QStringLiteral("select sum(vendas.total) as Total from vendas ") + condicao, params}};
}

VendasStore::Consulta VendasStore::consultaRelVendas(QDate inicio, QDate fim, std::optional<qint64> cliente,
                                                     std::optional<qint64> formaPagamento) {
    Consulta c;
    c.sql = QStringLiteral("SELECT VENDAS.COD_VENDAS, VENDAS.COD_CLIENTE, CLIENTE.NOME_CLI, FORMAS_PAGAMENTO.CODIGO, "
                           "FORMAS_PAGAMENTO.DESCRICAO, VENDAS.TOTAL, VENDAS.DATA, VENDAS.HORA, VENDAS.OBS ")
        + kJuncoesDoRelatorio + QStringLiteral(" WHERE VENDAS.DATA BETWEEN :DATAINI AND :DATAFIN ");
    c.params = {{QStringLiteral("DATAINI"), inicio}, {QStringLiteral("DATAFIN"), fim}};
    // Each optional filter adds its condition and its parameter together, so the statement never
    // holds a placeholder without a value or the reverse. Without filters just the two dates are
    // bound.
    if (cliente) {
        c.sql += QStringLiteral(" AND VENDAS.COD_CLIENTE = :CODCLI ");
        c.params.set(QStringLiteral("CODCLI"), chave(*cliente));
    }
    if (formaPagamento) {
        c.sql += QStringLiteral(" AND VENDAS.COD_FPGTO = :CODFP ");
        c.params.set(QStringLiteral("CODFP"), chave(*formaPagamento));
    }
    // Appended last, since a condition may not follow ORDER BY.
    c.sql += QStringLiteral(" ORDER BY VENDAS.DATA, VENDAS.COD_VENDAS");
    return c;
}

VendasStore::Consulta VendasStore::consultaQtdVendida(QDate inicio, QDate fim, std::optional<qint64> cliente) {
    // The lines of the period are summed per product and price first, with no more than
    // the sums and the group's last line: a year of a large catalogue makes hundreds of
    // thousands of groups, which the server keeps in memory (up to 128 MB for this
    // statement) rather than on disk. The names, barcode and promotion price then come
    // from that last line as the point of sale stored it, or from the product.
    Consulta c;
    // The inner select makes one row per product and retail price, with the earliest sale date of
    // the group as its date. A product sold as 3 at 10,00 and 2 at 12,00 gives two rows, of 3 and
    // 2. Lines stored without a price form a group of their own, which shows the product's current
    // price. The join to linha drops no group, because ultima is the key of a line in that same
    // group.
    c.sql = QStringLiteral(
                "SET STATEMENT tmp_table_size = 134217728, max_heap_table_size = 134217728 FOR "
                "select vendidos.cod_pro, vendidos.data, vendidos.total_vendido, "
                "coalesce(linha.NOME_PRO, produto.NOME_PRO) as nome_pro, "
                "coalesce(linha.CODIGO_BARRA_PRO, produto.CODIGO_BARRA_PRO) as CODIGO_BARRA_PRO, "
                "coalesce(vendidos.PRECO_VAREJO, produto.PRECO_VAREJO) as PRECO_VAREJO, "
                "coalesce(linha.PRECO_PROMOCAO, produto.PRECO_PROMOCAO) as PRECO_PROMOCAO, "
                "vendidos.Total "
                "from (select itens_venda.cod_pro, itens_venda.PRECO_VAREJO, min(vendas.data) as data, "
                "sum(itens_venda.quant_item) as total_vendido, sum(itens_venda.VALOR_ITEM) as Total, "
                "max(itens_venda.COD_ITEM) as ultima "
                "from vendas force index (idx_vendas_data) "
                "inner join itens_venda on itens_venda.COD_VENDA = vendas.COD_VENDAS "
                "where ((vendas.data between :dt1 and :dt2)) ");
    c.params = {{QStringLiteral("dt1"), inicio}, {QStringLiteral("dt2"), fim}};
    // The text so far stops inside the derived table's where clause, so the client condition has
    // to be added here, before the group by closes it. Added later it would no longer limit the
    // lines being summed.
    if (cliente) {
        c.sql += QStringLiteral(" and vendas.COD_CLIENTE = :Cli ");
        c.params.set(QStringLiteral("Cli"), chave(*cliente));
    }
    // (The product's code is stored as text: the join compares it as a number.)
    c.sql += QStringLiteral("group by itens_venda.cod_pro,itens_venda.PRECO_VAREJO) as vendidos "
                            "inner join itens_venda as linha on linha.COD_ITEM = vendidos.ultima "
                            "left join produto on produto.COD_PRO = vendidos.cod_pro "
                            "order by total_vendido desc, cast(vendidos.cod_pro as signed), "
                            "vendidos.PRECO_VAREJO");
    return c;
}

// The left join keeps a line whose product row is gone. COD_ITEM settles the order of lines that
// share the same ORDEM, so the listing is stable.
const QString VendasStore::kItensDaVenda = QStringLiteral(
    "SELECT itens_venda.COD_ITEM, itens_venda.COD_VENDA, itens_venda.COD_PRO, itens_venda.ORDEM, "
    "itens_venda.QUANT_ITEM, itens_venda.VALOR_ITEM, coalesce(itens_venda.NOME_PRO, produto.NOME_PRO) as NOME_PRO, "
    "coalesce(itens_venda.PRECO_VAREJO, produto.PRECO_VAREJO) as preco_varejo, "
    "coalesce(itens_venda.PRECO_PROMOCAO, produto.PRECO_PROMOCAO) as preco_promocao "
    "FROM itens_venda LEFT JOIN produto ON produto.COD_PRO = itens_venda.COD_PRO "
    "WHERE itens_venda.COD_VENDA = :COD ORDER BY itens_venda.ORDEM ASC, itens_venda.COD_ITEM");

// The two figures cover different spans: sales are summed from inicio to fim, while opening
// amounts are taken for inicio alone. For 1 to 3 May, a till opened on the 2nd adds nothing to
// abertura, though that day's sales are in vendas.
VendasStore::ResumoCaixa VendasStore::resumoCaixa(QDate inicio, QDate fim) {
    ResumoCaixa r;
    const Db::ResultSet vendas =
        c_.select(QStringLiteral("SELECT SUM(VENDAS.TOTAL) AS `SUM` ") + kJuncoesDoRelatorio
                      + QStringLiteral(" where vendas.data between :dt and :dt2"),
                  {{QStringLiteral("dt"), inicio}, {QStringLiteral("dt2"), fim}});
    r.vendas = vendas.empty() ? Money() : vendas.rows[0][u"SUM"].toMoney();
    const Db::ResultSet abertura =
        c_.select(QStringLiteral("select sum(VL_ABERTURA) as ABERTURA from CAIXA where DATA_ABERTURA = :dt"),
                  {{QStringLiteral("dt"), inicio}});
    r.abertura = abertura.empty() ? Money() : abertura.rows[0][u"ABERTURA"].toMoney();
    return r;
}

// With several company rows the one with the lowest COD_EMP is used; with none, every field stays
// at its default.
EmpresaDoCupom VendasStore::empresaDoCupom() {
    const Db::ResultSet r = c_.select(QStringLiteral(
        "select FANTASIA_EMP, TEL_EMP, CNPJ_EMP, END_EMP, MENSAGEM from empresa order by COD_EMP limit 1"));
    if (r.empty())
        return {};
    const Db::Row& e = r.rows[0];
    // The values are matched by position and all are strings, so a swapped pair would still
    // compile: keep this order in step with the fields of EmpresaDoCupom.
    return {e[u"FANTASIA_EMP"].toString(), e[u"TEL_EMP"].toString(), e[u"CNPJ_EMP"].toString(),
            e[u"END_EMP"].toString(), e[u"MENSAGEM"].toString()};
}

// Left joins, unlike those of the history list, so a sale can still be printed after its client or
// payment method was removed.
std::optional<VendaDoCupom> VendasStore::vendaDoCupom(qint64 numero) {
    const Db::ResultSet r = c_.select(
        QStringLiteral("select vendas.cod_vendas, vendas.cod_fpgto, vendas.total, vendas.desconto, vendas.troco, "
                       "vendas.data, vendas.hora, vendas.TAXACARTAO, cliente.NOME_CLI, cliente.CPF_CLI, "
                       "formas_pagamento.descricao from vendas "
                       "left join cliente on cliente.COD_CLI = vendas.COD_CLIENTE "
                       "left join formas_pagamento on formas_pagamento.codigo = vendas.cod_fpgto "
                       "where vendas.COD_VENDAS = :COD"),
        {{QStringLiteral("COD"), chave(numero)}});
    if (r.empty())
        return std::nullopt;
    const Db::Row& s = r.rows[0];
    VendaDoCupom v;
    v.numero = numero;
    v.data = s[u"data"].toDate();
    v.hora = s[u"hora"].toTime();
    v.codFpgto = s[u"cod_fpgto"].toInt();
    v.cliente = s[u"NOME_CLI"].toString();
    v.cpf = s[u"CPF_CLI"].toString();
    v.formaPagamento = s[u"descricao"].toString();
    v.total = s[u"total"].toMoney();
    v.desconto = s[u"desconto"].toMoney();
    v.taxaCartao = s[u"TAXACARTAO"].toMoney();
    v.troco = s[u"troco"].toMoney();
    // Reuses the report's item statement, so the copy shows the same names in the same order. A
    // sale without lines is still returned, with itens empty.
    const Db::ResultSet linhas = c_.select(kItensDaVenda, {{QStringLiteral("COD"), chave(numero)}});
    for (const Db::Row& l : linhas.rows)
        v.itens.push_back({l[u"NOME_PRO"].toString(), l[u"QUANT_ITEM"].toMoney(), l[u"VALOR_ITEM"].toMoney()});
    return v;
}

// Reads without locking or changing anything, so the answer is a warning and not a guarantee: the
// sale may change before the delete runs.
std::optional<VendasStore::Avisos> VendasStore::avisosDeExclusao(qint64 venda) {
    const Db::ResultSet r =
        c_.select(QStringLiteral("select ESTADO, DATA, COD_VENDEDOR from vendas where COD_VENDAS = :COD"),
                  {{QStringLiteral("COD"), chave(venda)}});
    if (r.empty())
        return std::nullopt;
    Avisos a;
    a.pagaNoCrediario = r.rows[0][u"ESTADO"].toString() == QLatin1String("P");
    // The till closing counted the sale in the till of its day of the user whose
    // seller made it.
    const Db::ResultSet fechado = c_.select(
        QStringLiteral("select count(*) as N from caixa inner join usuario on usuario.COD_USU = caixa.COD_USU "
                       "where caixa.DATA_ABERTURA = :DATA and caixa.STATUS = 'F' and usuario.COD_VEND = :VEND"),
        {{QStringLiteral("DATA"), r.rows[0][u"DATA"]}, {QStringLiteral("VEND"), r.rows[0][u"COD_VENDEDOR"]}});
    // One closed till is enough, however many tills match that day and seller.
    a.caixaFechado = !fechado.empty() && fechado.rows[0][u"N"].toInt() > 0;
    return a;
}

namespace {

// Gives quantities back to the products whose stock is controlled, products in the
// order of their key. A line whose product code is not a number matches no product.
void devolveEstoque(Db::Connection& c, const std::vector<std::pair<QString, Money>>& linhas) {
    // Lines of one product are added up first, so each product gets a single update: "12" with 1,5
    // and " 12" with 2 become one update of 3,5 for product 12. The map's ascending keys give
    // concurrent deletes the same locking order, which lowers the risk of deadlock.
    std::map<qint64, Money> porProduto;
    for (const auto& [codigo, quantidade] : linhas) {
        bool ok = false;
        const qint64 produto = codigo.trimmed().toLongLong(&ok);
        if (ok)
            porProduto[produto] += quantidade;
    }
    for (const auto& [produto, quantidade] : porProduto) {
        // Quantities that cancel out need no update, and so no lock on the product.
        if (quantidade.isZero())
            continue;
        c.execute(QStringLiteral("UPDATE produto SET QUANT_ESTOQ = COALESCE(QUANT_ESTOQ, 0) + :ESTOQUE "
                                 "WHERE (COD_PRO = :COD) AND CONTROLA_ESTOQUE_PRO = 'S'"),
                  {{QStringLiteral("ESTOQUE"), quantidade}, {QStringLiteral("COD"), chave(produto)}});
    }
}

// Must run inside a transaction, since the row lock lasts until that transaction ends. Returns
// false when the sale no longer exists.
bool travaVenda(Db::Connection& c, const Db::Value& venda) {
    return !c.select(QStringLiteral("select COD_VENDAS from vendas where COD_VENDAS = :COD for update"),
                     {{QStringLiteral("COD"), venda}})
                .empty();
}

} // namespace

VendasStore::Exclusao VendasStore::excluiVenda(qint64 venda) {
    const Db::Params p{{QStringLiteral("COD"), chave(venda)}};
    // The list of quantities is built inside the lambda, so a repeated run starts from an empty
    // one and does not give stock back twice.
    return Db::inTransaction(c_, [&] {
        if (!travaVenda(c_, chave(venda)))
            return Exclusao::NaoEncontrada;
        const Db::ResultSet linhas = c_.select(
            QStringLiteral("select COD_PRO, QUANT_ITEM from itens_venda where COD_VENDA = :COD for update"), p);
        std::vector<std::pair<QString, Money>> devolver;
        for (const Db::Row& l : linhas.rows)
            devolver.emplace_back(l[u"COD_PRO"].toString(), l[u"QUANT_ITEM"].toMoney());
        // The lines must be read before they are deleted, as they are the source of the quantities
        // returned.
        devolveEstoque(c_, devolver);
        c_.execute(QStringLiteral("delete from itens_venda where COD_VENDA = :COD"), p);
        c_.execute(QStringLiteral("delete from vendas where COD_VENDAS = :COD"), p);
        return Exclusao::Excluida;
    });
}

VendasStore::ExclusaoItem VendasStore::excluiItem(qint64 item) {
    const Db::Params p{{QStringLiteral("COD"), chave(item)}};
    return Db::inTransaction(c_, [&] {
        // Read without a lock, just to learn which sale to lock; the line may still vanish before
        // that lock is granted.
        const Db::ResultSet antes =
            c_.select(QStringLiteral("select COD_VENDA from itens_venda where COD_ITEM = :COD"), p);
        if (antes.empty())
            return ExclusaoItem::JaExcluido;
        const Db::Value venda = antes.rows[0][u"COD_VENDA"];
        // The sale first, as every change of a sale locks it.
        travaVenda(c_, venda);
        // Read again now that the sale is locked: another station may have deleted the line while
        // this one waited. The amounts used below come from this locked read.
        const Db::ResultSet linha = c_.select(
            QStringLiteral("select COD_PRO, QUANT_ITEM, VALOR_ITEM from itens_venda where COD_ITEM = :COD for update"),
            p);
        if (linha.empty())
            return ExclusaoItem::JaExcluido;
        // Leaves before the total and the stock are touched, so both change just when this call
        // removed the line.
        if (c_.execute(QStringLiteral("DELETE FROM ITENS_VENDA WHERE COD_ITEM = :COD"), p).affectedRows != 1)
            return ExclusaoItem::JaExcluido;
        const Db::Row& l = linha.rows[0];
        // Subtracts within the statement instead of writing back a total read earlier: 50,00 less
        // a line of 12,50 leaves 37,50.
        c_.execute(QStringLiteral("UPDATE vendas SET TOTAL = COALESCE(TOTAL, 0) - :VALOR WHERE COD_VENDAS = :VENDA"),
                   {{QStringLiteral("VALOR"), l[u"VALOR_ITEM"].toMoney()}, {QStringLiteral("VENDA"), venda}});
        devolveEstoque(c_, {{l[u"COD_PRO"].toString(), l[u"QUANT_ITEM"].toMoney()}});
        // Counted after the delete, so the removed line is not included. If a sale's last line was
        // 20,00 and its total 21,00 with surcharge, the subtraction leaves 1,00, which the final
        // update clears to 0.
        const Db::ResultSet resto = c_.select(
            QStringLiteral("select count(*) as N from itens_venda where COD_VENDA = :VENDA"), {{QStringLiteral("VENDA"), venda}});
        if (!resto.empty() && resto.rows[0][u"N"].toInt() > 0)
            return ExclusaoItem::Excluido;
        // Surcharge and discount belonged to the lines: a sale without lines is worth 0.
        c_.execute(QStringLiteral("UPDATE vendas SET TOTAL = 0 WHERE COD_VENDAS = :VENDA"),
                   {{QStringLiteral("VENDA"), venda}});
        return ExclusaoItem::VendaSemItens;
    });
}

} // namespace Kordane
