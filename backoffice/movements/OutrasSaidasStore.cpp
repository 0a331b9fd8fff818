/*
 * Reads and writes the goods-out documents, their lines and the product stock that the lines take.
 * A line change first locks the document through abertaParaItens, then writes the line, then moves
 * stock through mudaEstoque, and finally stores the new sum through reescreveTotal. These private
 * steps rely on the transaction opened by the public method that calls them. Deleting a document
 * takes the same lock but accepts paid documents. montaPesquisa only builds a statement and its
 * parameters, and leaves running it to the caller.
 */
#include "OutrasSaidasStore.h"

#include "DbError.h"
#include "InTransaction.h"

#include <QRegularExpression>
#include <algorithm>
#include <map>

namespace Kordane {

namespace {

const QString kDocumentoSumiu = QStringLiteral("Registro não encontrado: ele pode ter sido excluído em outra estação.");
const QString kItemSumiu = QStringLiteral("Item não encontrado: ele pode ter sido excluído em outra estação.");

Db::Value chave(qint64 codigo) { return Db::Value(static_cast<long long>(codigo)); }

// A whole number as the searches take it; none for anything else.
std::optional<qint64> inteiro(const QString& texto) {
    // Ten digits can still exceed an int, so the pattern alone is not enough: " 42 " gives 42,
    // "3000000000" matches but fails in toInt, and "4,2" fails the pattern.
    static const QRegularExpression numero(QStringLiteral("^[+-]?[0-9]{1,10}$"));
    const QString t = texto.trimmed();
    if (!numero.match(t).hasMatch())
        return std::nullopt;
    bool ok = false;
    const int n = t.toInt(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

} // namespace

const QString OutrasSaidasStore::kItens = QStringLiteral(
    "SELECT I.*, P.NOME_PRO, U.DESCRICAO FROM ITENS_OUTRAS_SAIDAS I "
    "INNER JOIN PRODUTO P ON (P.COD_PRO = I.COD_PRO) "
    "INNER JOIN UNIDADE_MEDIDA U ON (U.CODIGO = P.COD_UNI_SAI) "
    "WHERE I.COD_OUTRA = :COD ORDER BY I.ORDEM");

// The statement sets no order, so if several products share a barcode, the first row the server
// returns is used.
std::optional<Db::Row> OutrasSaidasStore::produtoPorBarra(const QString& barra) {
    const Db::ResultSet r = c_.select(
        QStringLiteral("SELECT COD_PRO, NOME_PRO, PRECO_VAREJO, QUANT_ESTOQ, COD_GRUP, CODIGO_BARRA_PRO, PRECO_PROMOCAO "
                       "FROM PRODUTO WHERE CODIGO_BARRA_PRO = :BARRA"),
        {{QStringLiteral("BARRA"), barra}});
    if (r.empty())
        return std::nullopt;
    return r.rows[0];
}

std::optional<QString> OutrasSaidasStore::nomeCliente(qint64 codigo) {
    const Db::ResultSet r = c_.select(QStringLiteral("SELECT NOME_CLI FROM CLIENTE WHERE COD_CLI = :COD"),
                                      {{QStringLiteral("COD"), chave(codigo)}});
    if (r.empty())
        return std::nullopt;
    return r.rows[0][u"NOME_CLI"].toString();
}

// The promotional price is compared with zero, not with the retail price. With retail 10.00, a
// promotion of 8.50 gives 8.50 and one of 0 gives 10.00; a promotion of 12.00 would give 12.00.
Money OutrasSaidasStore::valorPadrao(const Db::Row& produto) {
    const Money promocao = produto[u"PRECO_PROMOCAO"].toMoney();
    return promocao > Money() ? promocao : produto[u"PRECO_VAREJO"].toMoney();
}

// The quantity is a Money too, so it may have decimals: 1.25 times 3.33 is 4.1625, which becomes
// 4.16. gravaItem does not call this; it stores the total it finds in the Linha.
Money OutrasSaidasStore::totalDaLinha(Money quantidade, Money valor) { return quantidade.timesRoundedTo(valor, 2); }

std::optional<Db::Row> OutrasSaidasStore::documento(qint64 codigo) {
    const Db::ResultSet r = c_.select(QStringLiteral("SELECT * FROM OUTRAS_SAIDAS WHERE COD_OUTRA = :COD"),
                                      {{QStringLiteral("COD"), chave(codigo)}});
    if (r.empty())
        return std::nullopt;
    return r.rows[0];
}

// SUM without GROUP BY returns one row even when there are no lines, with NULL as the total, so
// the zero of an empty document comes from converting that value.
Money OutrasSaidasStore::total(qint64 documento) {
    const Db::ResultSet r =
        c_.select(QStringLiteral("SELECT SUM(VALOR_TOTAL_ITEM) AS TOTAL FROM ITENS_OUTRAS_SAIDAS WHERE COD_OUTRA = :COD"),
                  {{QStringLiteral("COD"), chave(documento)}});
    return r.empty() ? Money() : r.rows[0][u"TOTAL"].toMoney();
}

// CANCELADA = 0 is the state abertaParaItens and registraPagamento take as open. The total starts
// at zero and is rewritten with each line change.
qint64 OutrasSaidasStore::insereDocumento(QDate data, qint64 cliente, qint64 usuario) {
    const Db::ExecResult r = c_.execute(
        QStringLiteral("INSERT INTO OUTRAS_SAIDAS (DATA_OUTRA, COD_TIPO, COD_CLI, COD_EMP, TOTAL_OUTRA, CANCELADA, COD_USU) "
                       "VALUES (:DATA, :TIPO, :CLI, :EMP, :TOTAL, :CANCELADA, :USU)"),
        {{QStringLiteral("DATA"), data},
         {QStringLiteral("TIPO"), 0},
         {QStringLiteral("CLI"), chave(cliente)},
         {QStringLiteral("EMP"), 1},
         {QStringLiteral("TOTAL"), Money()},
         {QStringLiteral("CANCELADA"), 0},
         {QStringLiteral("USU"), chave(usuario)}});
    return static_cast<qint64>(r.insertId);
}

void OutrasSaidasStore::alteraDocumento(qint64 codigo, QDate data, qint64 cliente) {
    Db::inTransaction(c_, [&] {
        const Db::ExecResult r = c_.execute(
            QStringLiteral("UPDATE OUTRAS_SAIDAS SET DATA_OUTRA = :DATA, COD_TIPO = :TIPO, COD_CLI = :CLI, "
                           "COD_EMP = :EMP WHERE COD_OUTRA = :COD"),
            {{QStringLiteral("DATA"), data},
             {QStringLiteral("TIPO"), 0},
             {QStringLiteral("CLI"), chave(cliente)},
             {QStringLiteral("EMP"), 1},
             {QStringLiteral("COD"), chave(codigo)}});
        // No affected row is taken to mean that the document is gone; the exception leaves the
        // transaction before the total is touched.
        if (r.affectedRows == 0)
            throw Db::Error(kDocumentoSumiu);
        return reescreveTotal(codigo);
    });
}

// FOR UPDATE holds the row only until the transaction ends, so this must be called inside one and
// before the lines are read or written. Otherwise a payment from another station could slip in
// between the check and the change.
bool OutrasSaidasStore::abertaParaItens(qint64 documento) {
    const Db::ResultSet r =
        c_.select(QStringLiteral("SELECT CANCELADA FROM OUTRAS_SAIDAS WHERE COD_OUTRA = :COD FOR UPDATE"),
                  {{QStringLiteral("COD"), chave(documento)}});
    if (r.empty())
        throw Db::Error(kDocumentoSumiu);
    return r.rows[0][u"CANCELADA"].toInt() == 0;
}

// Call it after the lines are written and in the same transaction, since it adds up what is stored
// at that moment.
Money OutrasSaidasStore::reescreveTotal(qint64 documento) {
    const Money soma = total(documento);
    c_.execute(QStringLiteral("UPDATE OUTRAS_SAIDAS SET TOTAL_OUTRA = :TOTAL WHERE COD_OUTRA = :COD"),
               {{QStringLiteral("TOTAL"), soma}, {QStringLiteral("COD"), chave(documento)}});
    return soma;
}

// Sums the changes per product first, so each product gets at most one UPDATE. Changing a line of
// product 7 from 5 to 3 arrives as -3 and +5 and adds 2 to the stock. The map's key order makes
// stations lock shared products in the same sequence, which avoids deadlocks between them.
void OutrasSaidasStore::mudaEstoque(std::vector<std::pair<qint64, Money>> mudancas) {
    std::map<qint64, Money> porProduto; // in the order of the key
    for (const auto& [produto, quantidade] : mudancas)
        porProduto[produto] += quantidade;
    for (const auto& [produto, quantidade] : porProduto) {
        // Happens when a line is saved with the same product and quantity, for instance after a
        // change of price only: the product row is left alone.
        if (quantidade.isZero())
            continue;
        // A product that is gone is skipped (no row matches).
        c_.execute(QStringLiteral("UPDATE PRODUTO SET QUANT_ESTOQ = COALESCE(QUANT_ESTOQ, 0) + :QTD WHERE COD_PRO = :COD"),
                   {{QStringLiteral("QTD"), quantidade}, {QStringLiteral("COD"), chave(produto)}});
    }
}

OutrasSaidasStore::Resultado OutrasSaidasStore::gravaItem(qint64 documento, const Linha& linha, qint64 item) {
    return Db::inTransaction(c_, [&] {
        Resultado r;
        if (!abertaParaItens(documento)) {
            // A refusal is a normal return, not an exception. The total in the result is then just
            // its default, so callers must look at paga first.
            r.paga = true;
            return r;
        }
        // Negative because the quantity leaves the stock; the former quantity of an overwritten
        // line is added below as a positive change.
        std::vector<std::pair<qint64, Money>> estoque{{linha.produto, -linha.quantidade}};
        qint64 ordem = 0;
        if (item != 0) {
            // The line must match both its own key and the document's, so an item of another
            // document counts as not found. Its old product and quantity have to be read before
            // the UPDATE overwrites them.
            const Db::ResultSet antes = c_.select(
                QStringLiteral("SELECT COD_PRO, QUANT_ITEM, ORDEM FROM ITENS_OUTRAS_SAIDAS "
                               "WHERE COD_ITENS_OUTRA = :ITEM AND COD_OUTRA = :COD FOR UPDATE"),
                {{QStringLiteral("ITEM"), chave(item)}, {QStringLiteral("COD"), chave(documento)}});
            if (antes.empty())
                throw Db::Error(kItemSumiu);
            const Db::Row& a = antes.rows[0];
            ordem = a[u"ORDEM"].toInt();
            estoque.emplace_back(a[u"COD_PRO"].toInt(), a[u"QUANT_ITEM"].toMoney());
        } else {
            const Db::ResultSet maior =
                c_.select(QStringLiteral("SELECT MAX(ORDEM) AS ORDEM FROM ITENS_OUTRAS_SAIDAS WHERE COD_OUTRA = :COD"),
                          {{QStringLiteral("COD"), chave(documento)}});
            ordem = (maior.empty() ? 0 : maior.rows[0][u"ORDEM"].toInt()) + 1;
        }
        Db::Params valores{{QStringLiteral("A2"), chave(documento)},  {QStringLiteral("A3"), chave(linha.produto)},
                           {QStringLiteral("A4"), 1},                 {QStringLiteral("A5"), linha.quantidade},
                           {QStringLiteral("A6"), chave(ordem)},      {QStringLiteral("A7"), 0},
                           {QStringLiteral("A8"), linha.valor},       {QStringLiteral("A9"), linha.total},
                           {QStringLiteral("A10"), chave(linha.grupo)}};
        if (item != 0) {
            // Added only here because the INSERT has no :ITEM placeholder; the other values serve
            // both statements.
            valores.set(QStringLiteral("ITEM"), chave(item));
            c_.execute(QStringLiteral("UPDATE ITENS_OUTRAS_SAIDAS SET COD_OUTRA = :A2, COD_PRO = :A3, COD_EMP = :A4, "
                                      "QUANT_ITEM = :A5, ORDEM = :A6, CANCELADO = :A7, VALOR_ITEM = :A8, "
                                      "VALOR_TOTAL_ITEM = :A9, COD_GRP = :A10 WHERE COD_ITENS_OUTRA = :ITEM"),
                       valores);
        } else {
            c_.execute(QStringLiteral("INSERT INTO ITENS_OUTRAS_SAIDAS(COD_OUTRA,COD_PRO,COD_EMP,QUANT_ITEM,ORDEM,"
                                      "CANCELADO,VALOR_ITEM,VALOR_TOTAL_ITEM,COD_GRP) "
                                      "VALUES(:A2,:A3,:A4,:A5,:A6,:A7,:A8,:A9,:A10)"),
                       valores);
        }
        mudaEstoque(std::move(estoque));
        r.total = reescreveTotal(documento);
        return r;
    });
}

// Finds the line by its ORDEM, not by its key. If no line has that order, nothing is given back,
// the total is rewritten and no error is raised.
OutrasSaidasStore::Resultado OutrasSaidasStore::excluiItem(qint64 documento, qint64 ordem) {
    return Db::inTransaction(c_, [&] {
        Resultado r;
        if (!abertaParaItens(documento)) {
            r.paga = true;
            return r;
        }
        const Db::Params linha{{QStringLiteral("CODOUTRA"), chave(documento)}, {QStringLiteral("ORDEM"), chave(ordem)}};
        // Product and quantity are read before the DELETE, as they would be lost afterwards and
        // the stock could not be given back.
        const Db::ResultSet itens = c_.select(QStringLiteral("SELECT COD_PRO, QUANT_ITEM FROM ITENS_OUTRAS_SAIDAS "
                                                             "WHERE COD_OUTRA = :CODOUTRA AND ORDEM = :ORDEM FOR UPDATE"),
                                              linha);
        c_.execute(QStringLiteral("DELETE FROM ITENS_OUTRAS_SAIDAS WHERE COD_OUTRA = :CODOUTRA AND ORDEM = :ORDEM"), linha);
        std::vector<std::pair<qint64, Money>> estoque;
        for (const Db::Row& i : itens.rows)
            estoque.emplace_back(i[u"COD_PRO"].toInt(), i[u"QUANT_ITEM"].toMoney());
        mudaEstoque(std::move(estoque));
        r.total = reescreveTotal(documento);
        return r;
    });
}

void OutrasSaidasStore::excluiDocumento(qint64 documento) {
    Db::inTransaction(c_, [&] {
        const Db::Params cod{{QStringLiteral("cod"), chave(documento)}};
        // Run only for its lock; the result is ignored, so a paid or already deleted document
        // raises no error.
        c_.select(QStringLiteral("SELECT COD_OUTRA FROM OUTRAS_SAIDAS WHERE COD_OUTRA = :cod FOR UPDATE"), cod);
        // The stored lines themselves, every one of them, locked: a second station
        // deleting the same document waits here and then finds none to give back.
        const Db::ResultSet itens = c_.select(
            QStringLiteral("SELECT COD_PRO, QUANT_ITEM FROM ITENS_OUTRAS_SAIDAS WHERE COD_OUTRA = :cod FOR UPDATE"), cod);
        std::vector<std::pair<qint64, Money>> estoque;
        for (const Db::Row& i : itens.rows)
            estoque.emplace_back(i[u"COD_PRO"].toInt(), i[u"QUANT_ITEM"].toMoney());
        mudaEstoque(std::move(estoque));
        c_.execute(QStringLiteral("DELETE FROM ITENS_OUTRAS_SAIDAS WHERE ITENS_OUTRAS_SAIDAS.COD_OUTRA = :cod"), cod);
        c_.execute(QStringLiteral("DELETE FROM OUTRAS_SAIDAS WHERE COD_OUTRA = :cod"), cod);
        // The value is not used; the lambda just gives inTransaction something to return, as the
        // other callers do.
        return 0;
    });
}

// The test for an open document and the change are one statement, so when two stations pay at once
// only one sees an affected row and the first payment date is kept. The lookup afterwards only
// tells a paid document from a missing one. It needs this-> because the parameter hides the method
// of the same name.
OutrasSaidasStore::Pagamento OutrasSaidasStore::registraPagamento(qint64 documento, QDate dia) {
    const Db::ExecResult r = c_.execute(
        QStringLiteral("UPDATE OUTRAS_SAIDAS SET DATA_PGTO = :DIA, CANCELADA = 1 WHERE (COD_OUTRA = :COD) AND CANCELADA = 0"),
        {{QStringLiteral("DIA"), dia}, {QStringLiteral("COD"), chave(documento)}});
    if (r.affectedRows > 0)
        return Pagamento::Registrado;
    return this->documento(documento) ? Pagamento::JaPaga : Pagamento::NaoEncontrado;
}

std::optional<OutrasSaidasStore::Pesquisa> OutrasSaidasStore::montaPesquisa(Modo modo, const QString& codigo,
                                                                           const QString& cliente, QDate inicio,
                                                                           QDate fim) {
    Pesquisa p;
    p.sql = QStringLiteral(
        "SELECT OS.*, C.NOME_CLI FROM OUTRAS_SAIDAS OS INNER JOIN CLIENTE C ON (OS.COD_CLI = C.COD_CLI)");
    // Bound only in the modes whose SQL names both dates. BETWEEN matches nothing if the start is
    // later than the end.
    const Db::Params periodo{{QStringLiteral("DATAINI"), inicio}, {QStringLiteral("DATAFIN"), fim}};
    switch (modo) {
    case Modo::Nenhum: p.sql += QStringLiteral(" ORDER BY OS.COD_OUTRA DESC"); break;
    case Modo::Codigo: {
        const std::optional<qint64> cod = inteiro(codigo);
        if (!cod)
            return std::nullopt;
        p.sql += QStringLiteral(" WHERE OS.COD_OUTRA = :COD");
        p.params.set(QStringLiteral("COD"), chave(*cod));
        break;
    }
    case Modo::Cliente: {
        const std::optional<qint64> cod = inteiro(cliente);
        if (!cod)
            return std::nullopt;
        p.sql += QStringLiteral(" WHERE OS.COD_CLI = :CODCLI AND OS.DATA_OUTRA BETWEEN :DATAINI AND :DATAFIN "
                                "ORDER BY OS.DATA_OUTRA");
        // The period is assigned first because the assignment replaces the whole parameter set;
        // done after the set call, it would drop CODCLI.
        p.params = periodo;
        p.params.set(QStringLiteral("CODCLI"), chave(*cod));
        break;
    }
    case Modo::Data:
        p.sql += QStringLiteral(" WHERE OS.DATA_OUTRA BETWEEN :DATAINI AND :DATAFIN ORDER BY OS.DATA_OUTRA");
        p.params = periodo;
        break;
    }
    return p;
}

} // namespace Kordane
