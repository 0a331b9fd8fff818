#include "ConsultasVendas.h"

namespace Kordane {

namespace {

// The seller's sales through the index of the seller and the date: its own order is
// the list's.
const QString kDeComissao = QStringLiteral(
    "from vendas force index (idx_vendas_vendedor) "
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
    // Without the join buffer each sale's lines follow it in the order of their key.
    return QStringLiteral("SET STATEMENT join_cache_level=0 FOR "
                          "select itens_venda.COD_ITEM, itens_venda.COD_VENDA, itens_venda.cod_pro, itens_venda.COD_EMP, "
                          "itens_venda.ORDEM, itens_venda.QUANT_ITEM, itens_venda.VALOR_ITEM, itens_venda.LUCRO, "
                          "itens_venda.CODIGO_BARRA_PRO, itens_venda.PRECO_VAREJO, itens_venda.PRECO_PROMOCAO, "
                          "vendas.data, DATE_FORMAT(vendas.data, '%d/%m/%Y') as DataVenda, produto.NOME_PRO, "
                          "vendedor.COMISSAO_VEND, vendedor.NOME_VEND, "
                          "(itens_venda.VALOR_ITEM * vendedor.COMISSAO_VEND / 100) as TotalComissao ")
        + kDeComissao + periodo(comPeriodo) + QStringLiteral(" order by vendas.data, vendas.COD_VENDAS");
}

QString sqlTotalComissao(bool comPeriodo)
{
    return QStringLiteral("select sum(itens_venda.VALOR_ITEM * vendedor.COMISSAO_VEND / 100) as TotalComissao ")
        + kDeComissao + periodo(comPeriodo);
}

QString sqlLucros()
{
    // The sales of the period through the date's index, each with the sum of its lines'
    // profit worked out for that sale alone.
    return QStringLiteral(
        "select vendas.COD_VENDAS, cliente.NOME_CLI, vendas.total, vendas.DESCONTO, vendas.TAXACARTAO, "
        "(coalesce(linhas.LUCRO, 0) - coalesce(vendas.DESCONTO, 0)) as SomaLucro, "
        "(coalesce(linhas.LUCRO, 0) - coalesce(vendas.DESCONTO, 0) + coalesce(vendas.TAXACARTAO, 0)) as LucroTaxa, "
        "vendas.DATA, vendas.TROCO, vendedor.NOME_VEND, formas_pagamento.DESCRICAO "
        "from vendas force index (idx_vendas_data) "
        "inner join (select COD_VENDA, sum(LUCRO) as LUCRO from itens_venda group by COD_VENDA) as linhas "
        "on linhas.COD_VENDA = vendas.COD_VENDAS "
        "inner join cliente on cliente.cod_cli = vendas.COD_CLIENTE "
        "inner join formas_pagamento on formas_pagamento.CODIGO = vendas.COD_FPGTO "
        "inner join vendedor on vendas.COD_VENDEDOR = vendedor.COD_VEND "
        "where vendas.DATA between :INICIO and :FIM "
        "order by vendas.COD_VENDAS desc");
}

} // namespace Kordane
