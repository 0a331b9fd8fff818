/*
 * Records stock-entry documents (ENTRADAS) and their lines, and keeps product stock, prices and
 * the document total in step with them. Saving a line, deleting a line and deleting a document
 * each run in one transaction that locks the document's row before touching anything else. Stock
 * moves by the quantities stored in the lines, while the total is summed afresh from them each
 * time. Creating, changing and paying a document need no such lock, as each writes with a single
 * statement.
 */
#include "EntradasStore.h"

#include "InTransaction.h"
#include "PrecosProduto.h"

#include <utility>

namespace Kordane {

namespace EntradasStore {

namespace {

// A line or product without an expiry date gets NULL, unlike a document's due date, which gets
// dataVazia().
Db::Value dataOuNulo(QDate dia) { return dia.isValid() ? Db::Value(dia) : Db::Value::null(); }

// Locks the document's row for the rest of the transaction; throws when it is gone.
void travaNota(Db::Connection& conexao, qint64 nota) {
    // Stations changing lines of the same document queue here, so the next ORDEM and the new total
    // are worked out from lines nobody else is changing through these functions. The lock lasts
    // only as long as the transaction, so call this inside one.
    const Db::ResultSet r = conexao.select(
        QStringLiteral("SELECT COD_OUTRA FROM ENTRADAS WHERE COD_OUTRA = :COD FOR UPDATE"), {{QStringLiteral("COD"), nota}});
    if (r.empty())
        throw Db::Error(QStringLiteral("A nota %1 não existe mais: ela pode ter sido excluída em outra estação.").arg(nota));
}

// The quantity is signed: negative takes stock out. The sum is done by the database rather than
// read and written back, so entries of the same product from two stations both count.
void somaEstoque(Db::Connection& conexao, const Db::Value& produto, Money quantidade) {
    // A product with no stored stock receives the quantity; a deleted one is skipped.
    conexao.execute(
        QStringLiteral("UPDATE PRODUTO SET QUANT_ESTOQ = COALESCE(QUANT_ESTOQ, 0) + :QTD WHERE COD_PRO = :COD"),
        {{QStringLiteral("QTD"), quantidade}, {QStringLiteral("COD"), produto}});
}

// Call it after the line has been written or deleted, in the same transaction. Because it sums the
// stored lines instead of adding a difference, running it again gives the same total.
Money gravaTotal(Db::Connection& conexao, qint64 nota) {
    conexao.execute(QStringLiteral("UPDATE ENTRADAS SET TOTAL_OUTRA = (SELECT COALESCE(SUM(VALOR_TOTAL_ITEM), 0) FROM "
                                   "ITENS_ENTRADAS WHERE COD_OUTRA = :COD) WHERE COD_OUTRA = :COD"),
                    {{QStringLiteral("COD"), nota}});
    return totalNota(conexao, nota);
}

// The stored line of the document, locked.
Db::Row itemGravado(Db::Connection& conexao, qint64 nota, qint64 item) {
    // Matching COD_OUTRA as well keeps a line of another document from being changed under this
    // one's lock. The product and quantity read here are what the callers take back out of stock.
    const Db::ResultSet r =
        conexao.select(QStringLiteral("SELECT COD_ITEM, COD_PRO, QUANT_ITEM, ORDEM FROM ITENS_ENTRADAS WHERE "
                                      "COD_ITEM = :ITEM AND COD_OUTRA = :COD FOR UPDATE"),
                       {{QStringLiteral("ITEM"), item}, {QStringLiteral("COD"), nota}});
    if (r.empty())
        throw Db::Error(QStringLiteral("O item não existe mais nesta nota: ele pode ter sido excluído em outra estação."));
    return r.rows[0];
}

// The placeholders E2 to E13 are the same as in the INSERT of gravaItem, so one parameter set
// serves both statements. A new column has to go into this text, the INSERT and that set.
const QString kColunasItem = QStringLiteral(
    "COD_OUTRA = :E2, COD_PRO = :E3, COD_EMP = :E4, QUANT_ITEM = :E5, ORDEM = :E6, VALOR_ITEM = :E7, "
    "VALOR_TOTAL_ITEM = :E8, COD_GRP = :E9, ALIQ_ICMS = :E10, REDUCAO_ICMS = :E11, IPI = :E12, DATA_VENCTO = :E13");

} // namespace

// Written as DATA_VENCTO when a document has no valid due date, so code looking for documents
// without one must compare with this day, not with NULL.
QDate dataVazia() { return QDate(1899, 12, 30); }

QString sqlItens() {
    return QStringLiteral("SELECT I.*, P.NOME_PRO FROM ITENS_ENTRADAS I INNER JOIN PRODUTO P ON (P.COD_PRO = I.COD_PRO) "
                          "WHERE I.COD_OUTRA = :COD ORDER BY I.ORDEM");
}

// TOTAL_OUTRA is not set here; it is filled when a line is saved or deleted, or by alteraNota. The
// key returned is the one the lines need.
qint64 insereNota(Db::Connection& conexao, const Nota& nota) {
    const Db::ExecResult r = conexao.execute(
        QStringLiteral("INSERT INTO ENTRADAS (DATA_OUTRA, COD_FOR, COD_EMP, NUMERO_NOTA_FISCAL, CANCELADA, COD_USU, "
                       "DATA_VENCTO) VALUES(:DATA, :FOR, :EMP, :NOTA, :CANCELADA, :USU, :VENCTO)"),
        {{QStringLiteral("DATA"), nota.data},
         {QStringLiteral("FOR"), nota.fornecedor},
         {QStringLiteral("EMP"), 1},
         {QStringLiteral("NOTA"), nota.numeroNota},
         {QStringLiteral("CANCELADA"), 0},
         {QStringLiteral("USU"), nota.usuario},
         {QStringLiteral("VENCTO"), nota.vencimento.isValid() ? nota.vencimento : dataVazia()}});
    return static_cast<qint64>(r.insertId);
}

void alteraNota(Db::Connection& conexao, qint64 codigo, const Nota& nota) {
    // A paid document (CANCELADA 1) stays paid, and any other value, NULL included, becomes 0.
    // That matters to pagaNota, whose <> test never matches a NULL. The recording user is left as
    // it was.
    const Db::ExecResult r = conexao.execute(
        QStringLiteral("UPDATE ENTRADAS SET DATA_OUTRA = :DATA, COD_FOR = :FOR, COD_EMP = :EMP, NUMERO_NOTA_FISCAL = "
                       ":NOTA, CANCELADA = CASE WHEN CANCELADA = 1 THEN 1 ELSE 0 END, DATA_VENCTO = :VENCTO, "
                       "TOTAL_OUTRA = (SELECT COALESCE(SUM(VALOR_TOTAL_ITEM), 0) FROM ITENS_ENTRADAS WHERE COD_OUTRA "
                       "= :COD) WHERE COD_OUTRA = :COD"),
        {{QStringLiteral("DATA"), nota.data},
         {QStringLiteral("FOR"), nota.fornecedor},
         {QStringLiteral("EMP"), 1},
         {QStringLiteral("NOTA"), nota.numeroNota},
         {QStringLiteral("VENCTO"), nota.vencimento.isValid() ? nota.vencimento : dataVazia()},
         {QStringLiteral("COD"), codigo}});
    if (r.affectedRows == 0)
        throw Db::Error(QStringLiteral("A nota %1 não existe mais: ela pode ter sido excluída em outra estação.").arg(codigo));
}

Money totalNota(Db::Connection& conexao, qint64 codigo) {
    const Db::ResultSet r =
        conexao.select(QStringLiteral("SELECT SUM(VALOR_TOTAL_ITEM) AS TOTAL FROM ITENS_ENTRADAS WHERE COD_OUTRA = :COD"),
                       {{QStringLiteral("COD"), codigo}});
    // SUM over no lines still returns one row, holding NULL, so it is the null test that gives
    // zero for a document without lines.
    return r.empty() || r.rows[0][u"TOTAL"].isNull() ? Money() : r.rows[0][u"TOTAL"].toMoney();
}

// Inserts a line, or with `sobre` overwrites that stored line, then carries the effect over to the
// product and returns the document's new total. The old line must be read before the write, since
// its product and quantity are lost afterwards.
Money gravaItem(Db::Connection& conexao, qint64 nota, const Item& item, std::optional<qint64> sobre) {
    return Db::inTransaction(conexao, [&] {
        travaNota(conexao, nota);
        std::optional<Db::Row> anterior;
        if (sobre)
            anterior = itemGravado(conexao, nota, *sobre);
        const Db::ResultSet ordem = conexao.select(
            QStringLiteral("SELECT COALESCE(MAX(ORDEM), 0) + 1 AS ORDEM FROM ITENS_ENTRADAS WHERE COD_OUTRA = :COD"),
            {{QStringLiteral("COD"), nota}});
        Db::Params valores{{QStringLiteral("E2"), nota},
                           {QStringLiteral("E3"), item.produto},
                           {QStringLiteral("E4"), 1},
                           {QStringLiteral("E5"), item.quantidade},
                           {QStringLiteral("E6"), ordem.rows.at(0)[u"ORDEM"].toInt()},
                           {QStringLiteral("E7"), item.valor},
                           {QStringLiteral("E8"), item.total},
                           {QStringLiteral("E9"), item.grupo},
                           {QStringLiteral("E10"), item.icms},
                           {QStringLiteral("E11"), item.reducao},
                           {QStringLiteral("E12"), item.ipi},
                           {QStringLiteral("E13"), dataOuNulo(item.validade)}};
        if (anterior) {
            valores.set(QStringLiteral("ITEM"), *sobre);
            conexao.execute(QStringLiteral("UPDATE ITENS_ENTRADAS SET ") + kColunasItem +
                                QStringLiteral(" WHERE COD_ITEM = :ITEM"),
                            valores);
        } else {
            conexao.execute(QStringLiteral("INSERT INTO ITENS_ENTRADAS(COD_OUTRA,COD_PRO,COD_EMP,QUANT_ITEM,ORDEM,"
                                           "VALOR_ITEM,VALOR_TOTAL_ITEM,COD_GRP,ALIQ_ICMS,REDUCAO_ICMS,IPI,DATA_VENCTO) "
                                           "VALUES(:E2,:E3,:E4,:E5,:E6,:E7,:E8,:E9,:E10,:E11,:E12,:E13)"),
                            valores);
        }
        // The product takes the expiry date of the line saved last; a line without one clears it.
        conexao.execute(QStringLiteral("UPDATE PRODUTO SET DATA_VALIDADE = :VAL WHERE COD_PRO = :COD"),
                        {{QStringLiteral("VAL"), dataOuNulo(item.validade)}, {QStringLiteral("COD"), item.produto}});
        // Changing a line from 10 to 4 takes 10 out and puts 4 in, a net of -6. Undoing and adding
        // separately also covers a changed product: the old one loses 10 and the new one gains 4.
        if (anterior)
            somaEstoque(conexao, (*anterior)[u"COD_PRO"], -(*anterior)[u"QUANT_ITEM"].toMoney());
        somaEstoque(conexao, item.produto, item.quantidade);

        const Db::ResultSet produto = conexao.select(
            QStringLiteral("SELECT MARGEM_LUCRO, PRECO_VAREJO FROM PRODUTO WHERE COD_PRO = :COD FOR UPDATE"),
            {{QStringLiteral("COD"), item.produto}});
        // A product that no longer exists gets no prices, but the line and the total are still
        // saved.
        if (!produto.empty()) {
            const Db::Row& p = produto.rows[0];
            // Kept beside `m` so that an empty margin is written back empty; `m` turns it into
            // zero only to choose the retail price.
            const Db::Value margem = p[u"MARGEM_LUCRO"];
            const Money m = margem.isNull() ? Money() : margem.toMoney();
            // Without a margin the stored retail price stays as it is, empty too.
            const Db::Value varejo = m.isZero() ? p[u"PRECO_VAREJO"]
                                                : Db::Value(TPrecosProduto::varejoDaEntrada(item.valor, m, Money()));
            conexao.execute(QStringLiteral("UPDATE PRODUTO SET PRECO_PRAZO = :C, MARGEM_LUCRO = :M, PRECO_VAREJO = :V "
                                           "WHERE COD_PRO = :COD"),
                            {{QStringLiteral("C"), item.valor},
                             {QStringLiteral("M"), margem},
                             {QStringLiteral("V"), varejo},
                             {QStringLiteral("COD"), item.produto}});
        }
        return gravaTotal(conexao, nota);
    });
}

Money excluiItem(Db::Connection& conexao, qint64 nota, qint64 item) {
    return Db::inTransaction(conexao, [&] {
        travaNota(conexao, nota);
        // Read before the delete, because the stock step still needs the product and quantity once
        // the row is gone.
        const Db::Row linha = itemGravado(conexao, nota, item);
        conexao.execute(QStringLiteral("DELETE FROM ITENS_ENTRADAS WHERE COD_OUTRA = :CODOUTRA AND ORDEM = :ORDEM AND "
                                       "COD_ITEM = :ITEM"),
                        {{QStringLiteral("CODOUTRA"), nota},
                         {QStringLiteral("ORDEM"), linha[u"ORDEM"]},
                         {QStringLiteral("ITEM"), item}});
        somaEstoque(conexao, linha[u"COD_PRO"], -linha[u"QUANT_ITEM"].toMoney());
        return gravaTotal(conexao, nota);
    });
}

void excluiNota(Db::Connection& conexao, qint64 nota) {
    Db::inTransaction(conexao, [&] {
        travaNota(conexao, nota);
        // The lines as stored, whatever the screen shows; products in key order, so
        // that two stations lock them in the same order.
        const Db::ResultSet linhas = conexao.select(
            QStringLiteral("SELECT COD_PRO, QUANT_ITEM FROM ITENS_ENTRADAS WHERE COD_OUTRA = :COD ORDER BY COD_PRO"),
            {{QStringLiteral("COD"), nota}});
        // A product on two lines, say 3 and 5, is reduced twice, 8 in all. This must come before
        // the deletes, though the quantities are already in memory, only in the sense that both
        // belong to one transaction: a failure later puts the stock back.
        for (const Db::Row& l : linhas.rows)
            somaEstoque(conexao, l[u"COD_PRO"], -l[u"QUANT_ITEM"].toMoney());
        // With this session setting on, MySQL refuses a DELETE whose WHERE uses no key. It applies
        // to the connection, so it stays off after the transaction ends.
        conexao.execute(QStringLiteral("SET SQL_SAFE_UPDATES=0"));
        conexao.execute(QStringLiteral("delete from itens_entradas where COD_OUTRA = :COD"), {{QStringLiteral("COD"), nota}});
        conexao.execute(QStringLiteral("DELETE FROM ENTRADAS WHERE COD_OUTRA = :COD"), {{QStringLiteral("COD"), nota}});
    });
}

// CANCELADA = 1 is the paid mark here, whatever the column's name suggests.
bool pagaNota(Db::Connection& conexao, qint64 nota, QDate dia) {
    // Only an open document is paid: of two stations paying it at once, one finds it
    // paid already.
    const Db::ExecResult r = conexao.execute(
        QStringLiteral("UPDATE ENTRADAS SET DATA_PGTO = :DIA, CANCELADA = :baixa WHERE ENTRADAS.COD_OUTRA = :COD AND "
                       "ENTRADAS.CANCELADA <> :baixa"),
        {{QStringLiteral("DIA"), dia}, {QStringLiteral("baixa"), 1}, {QStringLiteral("COD"), nota}});
    if (r.affectedRows == 1)
        return true;
    // No row changed means either paid already or gone; this lookup tells them apart, giving false
    // for the first and an error for the second.
    const Db::ResultSet existe = conexao.select(QStringLiteral("SELECT COD_OUTRA FROM ENTRADAS WHERE COD_OUTRA = :COD"),
                                                {{QStringLiteral("COD"), nota}});
    if (existe.empty())
        throw Db::Error(QStringLiteral("A nota %1 não existe mais: ela pode ter sido excluída em outra estação.").arg(nota));
    return false;
}

} // namespace EntradasStore

} // namespace Kordane
