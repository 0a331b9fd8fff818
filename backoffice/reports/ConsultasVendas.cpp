/*
 * Builds the statements for sellers' commission and for profit per sale. The commission list and
 * its total share one FROM and WHERE text, so the total covers the rows listed. The callers bind
 * VENDEDOR, INICIO and FIM.
 */
#include "ConsultasVendas.h"

namespace Kordane {

namespace {

// The left join keeps sale lines whose product no longer exists, with a NULL name. The text ends
// without a space, so what follows must begin with one.
const QString kDeComissao = QStringLiteral(
    "from vendas "
    "join itens_venda on itens_venda.COD_VENDA = vendas.COD_VENDAS "
    "left join produto on produto.COD_PRO = itens_venda.cod_pro "
    "join vendedor on vendedor.COD_VEND = vendas.COD_VENDEDOR "
    "where vendas.COD_VENDEDOR = :VENDEDOR");

QString periodo(bool comPeriodo)
{
    return comPeriodo ? QStringLiteral(" and vendas.data between :INICIO and :FIM") : QString();
}

} // namespace

QString sqlComissao(bool comPeriodo)
{
    // A VALOR_ITEM of 50.00 at 5 percent gives 2.50. DataVenda is text for display, so the order
    // uses vendas.data: as text, 01/02 would sort before 31/01.
    return QStringLiteral("select itens_venda.COD_ITEM, itens_venda.COD_VENDA, itens_venda.cod_pro, itens_venda.COD_EMP, "
                          "itens_venda.ORDEM, itens_venda.QUANT_ITEM, itens_venda.VALOR_ITEM, itens_venda.LUCRO, "
                          "itens_venda.CODIGO_BARRA_PRO, itens_venda.PRECO_VAREJO, itens_venda.PRECO_PROMOCAO, "
                          "vendas.data, DATE_FORMAT(vendas.data, '%d/%m/%Y') as DataVenda, produto.NOME_PRO, "
                          "vendedor.COMISSAO_VEND, vendedor.NOME_VEND, "
                          "(itens_venda.VALOR_ITEM * vendedor.COMISSAO_VEND / 100) as TotalComissao ")
        + kDeComissao + periodo(comPeriodo)
        + QStringLiteral(" order by vendas.data, itens_venda.COD_VENDA, itens_venda.COD_ITEM");
}

QString sqlTotalComissao(bool comPeriodo)
{
    return QStringLiteral("select sum(itens_venda.VALOR_ITEM * vendedor.COMISSAO_VEND / 100) as TotalComissao ")
        + kDeComissao + periodo(comPeriodo);
}

QString sqlLucros()
{
    // The discount and TAXACARTAO count once per sale, outside the sum: line profits of 30 and 12,
    // a discount of 5 and a TAXACARTAO of 2 give SomaLucro 37 and LucroTaxa 39. Without coalesce,
    // one NULL would make the whole result NULL.
    return QStringLiteral(
        "select vendas.COD_VENDAS, cliente.NOME_CLI, vendas.total, vendas.DESCONTO, vendas.TAXACARTAO, "
        "(coalesce(sum(itens_venda.LUCRO), 0) - coalesce(vendas.DESCONTO, 0)) as SomaLucro, "
        "(coalesce(sum(itens_venda.LUCRO), 0) - coalesce(vendas.DESCONTO, 0) + coalesce(vendas.TAXACARTAO, 0)) "
        "as LucroTaxa, vendas.DATA, vendas.TROCO, vendedor.NOME_VEND, formas_pagamento.DESCRICAO "
        "from vendas "
        "right join itens_venda on vendas.COD_VENDAS = itens_venda.COD_VENDA "
        "inner join cliente on cliente.cod_cli = vendas.COD_CLIENTE "
        "inner join formas_pagamento on formas_pagamento.CODIGO = vendas.COD_FPGTO "
        "inner join vendedor on vendas.COD_VENDEDOR = vendedor.COD_VEND "
        "where vendas.DATA between :INICIO and :FIM "
        "group by vendas.COD_VENDAS "
        "order by vendas.COD_VENDAS desc");
}

} // namespace Kordane
