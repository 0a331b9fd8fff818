/*
 * Builds the statements of the goods-in and goods-out reports from the users' choices. Each pair
 * of statements shares one condition builder, so entradas and itensEntradas cover the same
 * documents, as do saidas and totalSaidas. The builders return the WHERE text and fill the
 * caller's parameters in the same pass, which keeps placeholders and values together. Nothing is
 * run here.
 */
#include "ConsultasMovimento.h"

#include "Ubibliotecas.h"

namespace Kordane {

namespace ConsultasMovimento {

namespace {

// Ends without a comma or space: entradas goes on with " FROM" and itensEntradas with a comma and
// more columns.
const QString kCamposEntradas = QStringLiteral(
    "SELECT ENTRADAS.COD_OUTRA, ENTRADAS.DATA_OUTRA, ENTRADAS.COD_FOR, ENTRADAS.COD_EMP, ENTRADAS.TOTAL_OUTRA,"
    " ENTRADAS.NUMERO_NOTA_FISCAL, ENTRADAS.SERIE_NOTA_FISCAL, ENTRADAS.CANCELADA, ENTRADAS.DATA_VENCTO,"
    " FORNECEDOR.RAZAO_FOR");
// Has to end in a plain column list, because itensEntradas appends the line order to it.
const QString kOrdemEntradas =
    QStringLiteral(" ORDER BY ENTRADAS.COD_OUTRA, ENTRADAS.DATA_OUTRA, FORNECEDOR.RAZAO_FOR");

// A code typed by the user; NULL when it is not a whole number.
Db::Value codigo(const QString& texto) {
    try {
        return StrToInt(Trim(texto));
    } catch (const EConvertError&) {
        // Only a failed conversion becomes NULL; other exceptions pass through.
        return Db::Value();
    }
}

// The period, the supplier and the payment state.
QString condicoesEntradas(const FiltroEntradas& f, Db::Params& params) {
    QString sql = QStringLiteral(" WHERE ENTRADAS.DATA_OUTRA BETWEEN :DATAINI AND :DATAFIN");
    params.set(QStringLiteral("DATAINI"), f.inicio);
    params.set(QStringLiteral("DATAFIN"), f.fim);
    if (!f.todosFornecedores) {
        sql += QStringLiteral(" AND ENTRADAS.COD_FOR = :CODFOR");
        params.set(QStringLiteral("CODFOR"), codigo(f.fornecedor));
    }
    if (f.pagamento == EmAberto)
        sql += QStringLiteral(" AND ENTRADAS.CANCELADA = 0");
    else if (f.pagamento == NotasPagas)
        sql += QStringLiteral(" AND ENTRADAS.CANCELADA = 1");
    return sql;
}

QString condicoesSaidas(const FiltroSaidas& f, Db::Params& params) {
    // This text starts without a space, so the FROM clause before it must end in one and must use
    // the aliases O and c. The first condition is the join itself: without it each document would
    // pair with every client.
    QString sql = QStringLiteral("where c.cod_cli = o.cod_cli and o.DATA_OUTRA between :dt1 and :dt2 ");
    params.set(QStringLiteral("dt1"), f.inicio);
    params.set(QStringLiteral("dt2"), f.fim);
    if (!f.todosClientes) {
        sql += QStringLiteral(" AND C.COD_CLI = :COD");
        params.set(QStringLiteral("COD"), codigo(f.cliente));
    }
    return sql;
}

} // namespace

Consulta entradas(const FiltroEntradas& filtro) {
    Consulta c;
    c.sql = kCamposEntradas
            + QStringLiteral(" FROM ENTRADAS INNER JOIN FORNECEDOR ON (ENTRADAS.COD_FOR = FORNECEDOR.COD_FOR)")
            + condicoesEntradas(filtro, c.params) + kOrdemEntradas;
    return c;
}

Consulta itensEntradas(const FiltroEntradas& filtro) {
    Consulta c;
    // The document's columns repeat on each of its lines: a document of 100.00 with three lines
    // shows TOTAL_OUTRA 100.00 three times, so that column must not be summed over the rows.
    // DATA_VENCTO_1 is the line's own date, beside the document's DATA_VENCTO.
    c.sql = kCamposEntradas
            + QStringLiteral(", ITENS_ENTRADAS.COD_PRO, PRODUTO.NOME_PRO, PRODUTO.CODIGO_BARRA_PRO,"
                             " ITENS_ENTRADAS.QUANT_ITEM, ITENS_ENTRADAS.VALOR_ITEM, ITENS_ENTRADAS.VALOR_TOTAL_ITEM,"
                             " ITENS_ENTRADAS.DATA_VENCTO AS DATA_VENCTO_1"
                             " FROM ENTRADAS INNER JOIN FORNECEDOR ON (ENTRADAS.COD_FOR = FORNECEDOR.COD_FOR)"
                             " INNER JOIN ITENS_ENTRADAS ON (ENTRADAS.COD_OUTRA = ITENS_ENTRADAS.COD_OUTRA)"
                             " INNER JOIN PRODUTO ON (ITENS_ENTRADAS.COD_PRO = PRODUTO.COD_PRO)")
            + condicoesEntradas(filtro, c.params) + kOrdemEntradas + QStringLiteral(", ITENS_ENTRADAS.ORDEM");
    return c;
}

Consulta saidas(const FiltroSaidas& filtro) {
    Consulta c;
    c.sql = QStringLiteral("select c.cod_cli, c.nome_cli, O.COD_OUTRA, O.DATA_OUTRA, O.COD_TIPO, O.COD_CLI AS COD_CLI_1,"
                           " O.COD_EMP, O.TOTAL_OUTRA, O.CANCELADA from OUTRAS_SAIDAS O, cliente c ")
            + condicoesSaidas(filtro, c.params) + QStringLiteral(" ORDER BY O.COD_OUTRA, O.DATA_OUTRA ");
    return c;
}

Consulta totalSaidas(const FiltroSaidas& filtro) {
    Consulta c;
    // SUM without GROUP BY returns one row even when no document matches; Total is then NULL, not
    // 0.
    c.sql = QStringLiteral("select sum(Total_outra) as Total from OUTRAS_SAIDAS O, cliente c ")
            + condicoesSaidas(filtro, c.params);
    return c;
}

QString sqlItensSaida() {
    // A product entered on two lines with 2 and 3 units comes out as one row with QUANTIDADE 5.
    return QStringLiteral(
        "SELECT I.COD_OUTRA, I.COD_PRO, P.NOME_PRO, sum(I.QUANT_ITEM) as QUANTIDADE, I.VALOR_ITEM, "
        "sum(I.VALOR_TOTAL_ITEM) as TOTAL FROM itens_outras_saidas I join produto P on I.COD_PRO = P.COD_PRO "
        "where COD_OUTRA = :OUTRA group by P.COD_PRO");
}

} // namespace ConsultasMovimento

} // namespace Kordane
