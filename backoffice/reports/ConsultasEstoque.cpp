/*
 * Builds the product queries of the inventory, below-minimum, expiry and label reports, and runs
 * them. A statement is a select list followed by the shared joins, then its conditions and, except
 * for expiry, an order. condicoesDoFiltro turns the user's filter into conditions and matching
 * parameters, comCondicoes appends the conditions to the base, and abreProdutos opens the result.
 * SQL and parameters travel together in ConsultaDeProdutos, so the names in one must stay in step
 * with the other.
 */
#include "ConsultasEstoque.h"

#include "MessageBoxes.h"
#include "UFrmConsulta.h"
#include "Ubibliotecas.h"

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

// These are inner joins: a product whose brand, section, group, subgroup or sale unit has no
// matching row is missing from all the reports built here.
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
    // Retail price 10 with 3 in stock gives VL_TOTAL_EM_PROD 30; with PRECO_PRAZO 7,
    // LUCRO_UNITARIO is 3. The text ends after the joins, with no WHERE, because callers append
    // their own.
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

QString sqlProdutosEtiquetas()
{
    // The aliases keep the four DESCRICAO columns apart in the result.
    return joined({"SELECT", "   PRODUTO.COD_PRO,", "   PRODUTO.CODIGO_BARRA_PRO,", "   PRODUTO.ESTOQUE_MINIMO,",
                   "   PRODUTO.QUANT_ESTOQ,", "   PRODUTO.NOME_PRO,", "   PRODUTO.PRECO_VAREJO,",
                   "   PRODUTO.PRECO_PROMOCAO,", "   PRODUTO.DATA_VALIDADE,", "   MARCAS.DESCRICAO,",
                   "   SECAO.NOME_SEC,", "   SECAO_GRUPO.DESCRICAO AS DESCRICAO_1,",
                   "   SECAO_GRUPO_SUBGRUPO.DESCRICAO AS DESCRICAO_2,", "   UNIDADE_MEDIDA.DESCRICAO AS DESCRICAO_3"})
        + QLatin1Char('\n') + joins();
}

CondicoesDoFiltro condicoesDoFiltro(const FiltroProdutos& f)
{
    CondicoesDoFiltro c;
    // Adds a condition and its parameter together, or neither when the code is blank: " 12 " binds
    // the number 12.
    auto codigo = [&c](const QString& texto, const char* condicao, const char* parametro) {
        if (Trim(texto).isEmpty())
            return;
        c.condicoes << QString::fromLatin1(condicao);
        c.params.set(QString::fromLatin1(parametro), StrToInt(Trim(texto)));
    };
    switch (f.tipo) {
    case FiltroProdutos::Tipo::Secao:
        // Leaves no condition but completo still true, which means all products were asked for on
        // purpose.
        if (f.todasSecoes)
            break;
        codigo(f.codSec, " PRODUTO.COD_SEC = :CODSEC", "CODSEC");
        codigo(f.codGrupo, " PRODUTO.COD_GRUP = :CODGRP", "CODGRP");
        codigo(f.codSub, " PRODUTO.COD_SGRUP = :CODSUB", "CODSUB");
        // One code of the three is enough: a group alone, with section and subgroup blank, makes a
        // complete filter.
        c.completo = !c.condicoes.isEmpty();
        break;
    case FiltroProdutos::Tipo::Marca:
        if (f.todasMarcas)
            break;
        codigo(f.codMarca, " PRODUTO.COD_MARC = :CODMARC", "CODMARC");
        c.completo = !c.condicoes.isEmpty();
        break;
    case FiltroProdutos::Tipo::Nome:
        if (Trim(f.nome).isEmpty()) {
            c.completo = false;
            break;
        }
        // The name as typed, its own % and _ searched for as text.
        c.condicoes << QStringLiteral(" PRODUTO.NOME_PRO LIKE :NOME");
        // Finds the text anywhere in the name. Trim serves only the blank test above, so spaces
        // typed around the name are part of the search.
        c.params.set(QStringLiteral("NOME"), QStringLiteral("%") + escapaPadrao(f.nome) + QStringLiteral("%"));
        break;
    }
    return c;
}

// The base must not have a WHERE of its own. Two conditions give "WHERE a AND b"; none goes
// straight to the ORDER BY.
QString comCondicoes(const QString& base, const QStringList& condicoes, bool ordemPorNome)
{
    QString sql = base;
    for (int i = 0; i < condicoes.size(); ++i)
        sql += (i == 0 ? QStringLiteral("\n WHERE ") : QStringLiteral("\n AND ")) + condicoes[i].trimmed();
    sql += ordemPorNome ? QStringLiteral("\n ORDER BY PRODUTO.NOME_PRO") : QStringLiteral("\n ORDER BY PRODUTO.COD_PRO");
    return sql;
}

namespace {

// Without the join buffer the server joins each product as it reads it, in the
// report's order: the first page's rows come before the last ones have been read
// (the order by name still sorts the products first).
QString lidoEmOrdem(const QString& sql)
{
    // The setting holds for this one statement; the session keeps its own value.
    return QStringLiteral("SET STATEMENT join_cache_level=0 FOR ") + sql;
}

} // namespace

std::optional<ConsultaDeProdutos> consultaEstoque(RelatorioEstoque relatorio, const FiltroProdutos& filtro)
{
    CondicoesDoFiltro c = condicoesDoFiltro(filtro);
    if (!c.completo)
        return std::nullopt;
    const bool inventario = relatorio == RelatorioEstoque::Inventario;
    // Stock 5 with minimum 5 counts as below minimum, and so does 0 with 0. The inventory leaves
    // out zero and negative stock.
    c.condicoes << (inventario ? QStringLiteral("PRODUTO.QUANT_ESTOQ > 0")
                               : QStringLiteral("PRODUTO.QUANT_ESTOQ <= PRODUTO.ESTOQUE_MINIMO"));
    return ConsultaDeProdutos{lidoEmOrdem(comCondicoes(inventario ? sqlProdutosInventario() : sqlProdutoMinimo(),
                                                      c.condicoes, filtro.ordemPorNome)),
                              c.params};
}

ConsultaDeProdutos consultaVencimento(QDate limite)
{
    // A product that expires on the limit itself is not listed, nor is one with no expiry date,
    // since comparing NULL matches nothing.
    return {lidoEmOrdem(sqlProdutosInventario() + QStringLiteral("\nWHERE PRODUTO.DATA_VALIDADE < :VALIDADE")),
            {{QStringLiteral("VALIDADE"), limite}}};
}

std::optional<ConsultaDeProdutos> consultaEtiquetas(const FiltroProdutos& filtro)
{
    const CondicoesDoFiltro c = condicoesDoFiltro(filtro);
    // A blank name yields no condition, so without this test it would bring the labels of every
    // product.
    if (!c.completo && filtro.tipo == FiltroProdutos::Tipo::Nome)
        return std::nullopt;
    return ConsultaDeProdutos{comCondicoes(sqlProdutosEtiquetas(), c.condicoes, filtro.ordemPorNome), c.params};
}

bool abreProdutos(Db::Query& q, const ConsultaDeProdutos& consulta)
{
    q.close();
    q.setSql(consulta.sql);
    // Replaces the whole parameter set, so none is left over from the statement the query ran
    // before.
    q.params() = consulta.params;
    q.open();
    if (!q.isEmpty())
        return true;
    // The message is shown here, so a caller that gets false need not tell the user again. The
    // query stays open, without rows.
    showMessage(QStringLiteral("Nenhum produto encontrado!"));
    return false;
}

} // namespace Kordane
