#include "ConsultasEstoque.h"

#include <QStringList>

namespace Kordane {

namespace {

QString joined(std::initializer_list<const char*> lines)
{
    QStringList out;
    for (const char* l : lines)
        out << QString::fromUtf8(l);
    return out.join(QLatin1Char('\n'));
}

const char* const kJoins[] = {" FROM",
                              "   MARCAS",
                              "   INNER JOIN PRODUTO ON (MARCAS.CODIGO = PRODUTO.COD_MARC)",
                              "   INNER JOIN SECAO ON (PRODUTO.COD_SEC = SECAO.COD_SEC)",
                              "   INNER JOIN SECAO_GRUPO ON (SECAO_GRUPO.COD_GRUPO = PRODUTO.COD_GRUP)",
                              "   INNER JOIN SECAO_GRUPO_SUBGRUPO ON (SECAO_GRUPO_SUBGRUPO.COD_SUBGRUPO = PRODUTO.COD_SGRUP)",
                              "   INNER JOIN UNIDADE_MEDIDA ON (PRODUTO.COD_UNI_SAI = UNIDADE_MEDIDA.CODIGO)"};

QString joins()
{
    QStringList out;
    for (const char* l : kJoins)
        out << QString::fromUtf8(l);
    return out.join(QLatin1Char('\n'));
}

} // namespace

QString sqlProdutosInventario()
{
    return joined({"SELECT", "   PRODUTO.COD_PRO,", "   PRODUTO.CODIGO_BARRA_PRO,", "   PRODUTO.ESTOQUE_MINIMO,",
                   "   PRODUTO.QUANT_ESTOQ,", "   PRODUTO.NOME_PRO,", "   PRODUTO.PRECO_VAREJO,",
                   "   PRODUTO.PRECO_PROMOCAO,", "   PRODUTO.DATA_VALIDADE,", "   MARCAS.DESCRICAO as MARCA,",
                   "   SECAO.NOME_SEC,", "   SECAO_GRUPO.DESCRICAO AS GRUPO,",
                   "   SECAO_GRUPO_SUBGRUPO.DESCRICAO AS SUBGRUPO,", "   UNIDADE_MEDIDA.DESCRICAO AS UNIDADE,",
                   "   (PRODUTO.PRECO_VAREJO * PRODUTO.QUANT_ESTOQ) AS VL_TOTAL_EM_PROD,",
                   "   (PRODUTO.PRECO_VAREJO - PRODUTO.PRECO_PRAZO) AS LUCRO_UNITARIO"})
        + QLatin1Char('\n') + joins();
}

QString sqlProdutoMinimo()
{
    return joined({"SELECT", "   PRODUTO.COD_PRO,", "   PRODUTO.CODIGO_BARRA_PRO,", "   PRODUTO.ESTOQUE_MINIMO,",
                   "   PRODUTO.QUANT_ESTOQ,", "   PRODUTO.NOME_PRO,", "   PRODUTO.PRECO_VAREJO,", "   PRODUTO.PRECO_PRAZO,",
                   "   PRODUTO.PRECO_PROMOCAO,", "   PRODUTO.DATA_VALIDADE,", "   MARCAS.DESCRICAO AS MARCA,",
                   "   SECAO.NOME_SEC,", "   SECAO_GRUPO.DESCRICAO AS GRUPO,",
                   "   SECAO_GRUPO_SUBGRUPO.DESCRICAO AS SUBGRUPO,", "   UNIDADE_MEDIDA.DESCRICAO AS UNIDADE"})
        + QLatin1Char('\n') + joins();
}

} // namespace Kordane
