// The statements of the goods-out documents: stock, totals, payment and search.

#include "OutrasSaidasStore.h"
#include "OutrasSaidasTestSupport.h"

#include <QStringList>

using namespace Kordane;

namespace {

using Linha = OutrasSaidasStore::Linha;

// Amounts are read from decimal-comma text such as "1,25". The total comes from the store's own
// rule, so gravaItem receives a line whose total agrees with its quantity and price.
Linha linha(qint64 produto, const char* quantidade, const char* valorUnit) {
    Linha l;
    l.produto = produto;
    l.quantidade = valor(quantidade);
    l.valor = valor(valorUnit);
    l.total = OutrasSaidasStore::totalDaLinha(l.quantidade, l.valor);
    return l;
}

// The base class provides db and is built first, so the store can take it in its initializer. The
// two tests that have a connection cut make a store2 on a connection of their own and leave this
// one alone.
class OutrasSaidasStoreTest : public OutrasSaidasBase {
protected:
    OutrasSaidasStore store{db};
};

// Needs no database: both functions are static and the product row is built in memory. A
// promotional price of 0 or NULL gives way to the retail price, and with neither the value is 0.
TEST(OutrasSaidasRegras, UnitValueAndLineTotal) {
    struct Caso {
        const char* promocao; // empty: NULL
        const char* varejo;
        const char* padrao;
    };
    const Caso casos[] = {{"4,5", "5", "4,5"}, {"0", "5", "5"}, {"", "5", "5"}, {"0", "", "0"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.promocao);
        // An empty string becomes a NULL column, so {"", "5"} is a product with no promotional
        // price stored and {"0", "5"} one whose promotion is zero. Both must give 5.
        Db::Row p(std::make_shared<Db::Columns>(QStringList{QStringLiteral("PRECO_PROMOCAO"), QStringLiteral("PRECO_VAREJO")}),
                  {*c.promocao ? Db::Value(valor(c.promocao)) : Db::Value(), *c.varejo ? Db::Value(valor(c.varejo)) : Db::Value()});
        EXPECT_EQ(OutrasSaidasStore::valorPadrao(p), valor(c.padrao));
    }
    // Totals are rounded to two decimals, not cut off, which would give 8,99 here. In the last
    // case 0,00499 rounds to nothing, so a line can have a quantity and still total 0.
    EXPECT_EQ(OutrasSaidasStore::totalDaLinha(valor("3"), valor("2,999")), valor("9"));     // 8,997
    EXPECT_EQ(OutrasSaidasStore::totalDaLinha(valor("0,333"), valor("1,5")), valor("0,5")); // 0,4995
    EXPECT_EQ(OutrasSaidasStore::totalDaLinha(valor("0,001"), valor("4,99")), valor("0"));
}

// Three lines, an edit on the same product, an edit to another product, a line
// delete and the document delete: each stock moves by exactly what it should, a NULL
// stock counting as 0 and a line whose unit row is gone included.
TEST_F(OutrasSaidasStoreTest, StockFollowsEveryLineChangeExactly) {
    const qint64 arroz = produto("111", "10", "5");
    const qint64 feijao = produto("222", "5,5", "7");
    const qint64 sal = produto("333", "", "2");
    // Unit 9 is used by the oil alone, so it can be deleted later without touching the other three
    // lines.
    db.execute(QStringLiteral("insert into unidade_medida (CODIGO, DESCRICAO) values (9, 'FD')"));
    const qint64 oleo = produto("444", "20", "9", "0", 9);
    const qint64 doc = store.insereDocumento(QDate(2024, 3, 15), 1, 7);
    ASSERT_GT(doc, 0);
    EXPECT_EQ(documento(doc)[u"COD_USU"].toInt(), 7);
    // CANCELADA is 0 while the document is open and becomes 1 when it is paid.
    EXPECT_EQ(documento(doc)[u"CANCELADA"].toInt(), 0);

    // A last argument of 0 adds a line. The total returned is the whole document's: 10, then 10 +
    // 1,25 x 7 = 18,75, then + 6 = 24,75, then + 36 = 60,75.
    EXPECT_EQ(store.gravaItem(doc, linha(arroz, "2", "5"), 0).total, valor("10"));
    EXPECT_EQ(store.gravaItem(doc, linha(feijao, "1,25", "7"), 0).total, valor("18,75"));
    EXPECT_EQ(store.gravaItem(doc, linha(sal, "3", "2"), 0).total, valor("24,75"));
    EXPECT_EQ(store.gravaItem(doc, linha(oleo, "4", "9"), 0).total, valor("60,75"));
    EXPECT_EQ(estoqueDe(arroz), valor("8"));
    EXPECT_EQ(estoqueDe(feijao), valor("4,25"));
    // The salt began with a NULL stock: 0 - 3 = -3. A line may take the stock below zero.
    EXPECT_EQ(estoqueDe(sal), valor("-3"));
    EXPECT_EQ(estoqueDe(oleo), valor("16"));
    // itens does not depend on the unit: it still returns four lines after unit 9 is gone.
    Db::ResultSet r = itens(doc);
    ASSERT_EQ(r.size(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(r.rows[i][u"ORDEM"].toInt(), i + 1);
    EXPECT_EQ(r.rows[1][u"VALOR_TOTAL_ITEM"].toMoney(), valor("8,75"));
    EXPECT_EQ(r.rows[1][u"COD_EMP"].toInt(), 1);
    EXPECT_EQ(documento(doc)[u"TOTAL_OUTRA"].toMoney(), valor("60,75"));

    // The unit row of the oil goes: the line is no longer listed, but counts.
    db.execute(QStringLiteral("delete from unidade_medida where CODIGO = 9"));
    // kItens leaves out a line whose unit is missing. A total summed from this list would lose the
    // oil's 36, so store.total must not rely on it.
    const Db::ResultSet listadas = db.select(OutrasSaidasStore::kItens, {{"COD", doc}});
    EXPECT_EQ(listadas.size(), 3);
    EXPECT_EQ(store.total(doc), valor("60,75"));

    // The rice line from 2 to 3 (the stock falls by 1 in all); the beans line becomes salt.
    const qint64 itemArroz = r.rows[0][u"COD_ITENS_OUTRA"].toInt();
    // A code other than 0 as the last argument of gravaItem changes that line instead of adding
    // one.
    const qint64 itemFeijao = r.rows[1][u"COD_ITENS_OUTRA"].toInt();
    // The line's old quantity returns and the new one is taken: 8 + 2 - 3 = 7.
    store.gravaItem(doc, linha(arroz, "3", "5"), itemArroz);
    // Changing the product moves two stocks: the beans get 1,25 back (4,25 to 5,5) and the salt
    // loses 1 (-3 to -4).
    store.gravaItem(doc, linha(sal, "1", "2"), itemFeijao);
    EXPECT_EQ(estoqueDe(arroz), valor("7"));
    EXPECT_EQ(estoqueDe(feijao), valor("5,5"));
    EXPECT_EQ(estoqueDe(sal), valor("-4"));
    r = itens(doc);
    ASSERT_EQ(r.size(), 4);
    EXPECT_EQ(r.rows[0][u"COD_ITENS_OUTRA"].toInt(), itemArroz); // each keeps its place
    EXPECT_EQ(r.rows[1][u"COD_ITENS_OUTRA"].toInt(), itemFeijao);
    EXPECT_EQ(r.rows[1][u"COD_PRO"].toInt(), sal);
    EXPECT_EQ(r.rows[1][u"ORDEM"].toInt(), 2);
    // 60,75 + 5 for the extra rice - 8,75 for the beans + 2 for the salt = 59.
    EXPECT_EQ(documento(doc)[u"TOTAL_OUTRA"].toMoney(), valor("59"));

    // The third line (salt, 3) goes: its quantity comes back; the next line takes order 5.
    EXPECT_EQ(store.excluiItem(doc, 3).total, valor("53"));
    // The 3 passed to excluiItem is the line's ORDEM, not its code. The salt goes from -4 to -1
    // and the total falls by 3 x 2.
    EXPECT_EQ(estoqueDe(sal), valor("-1"));
    // Orders 1, 2 and 4 remain, so the new line gets 5. Numbering by the count of lines would give
    // out 4 a second time.
    store.gravaItem(doc, linha(feijao, "0,5", "7"), 0);
    EXPECT_EQ(itens(doc).rows.back()[u"ORDEM"].toInt(), 5);
    EXPECT_EQ(estoqueDe(feijao), valor("5"));

    // The document goes with every stored line, the one no longer listed included.
    store.excluiDocumento(doc);
    // Each line returns what it holds now: rice 7 + 3, beans 5 + 0,5, salt -1 + 1, oil 16 + 4.
    EXPECT_EQ(estoqueDe(arroz), valor("10"));
    EXPECT_EQ(estoqueDe(feijao), valor("5,5"));
    EXPECT_EQ(estoqueDe(sal), valor("0"));
    EXPECT_EQ(estoqueDe(oleo), valor("20"));
    EXPECT_EQ(itens(doc).size(), 0);
    EXPECT_EQ(documentos(), 0);
}

// Two documents take the same product, 2 and 1 of it, so the stock stands at 7 and must stay there
// through three refused changes. They belong to users 7 and 8 so that the sums paid today can be
// told apart.
TEST_F(OutrasSaidasStoreTest, APaidDocumentTakesNoLineChangesAndIsCountedOnce) {
    const qint64 arroz = produto("111", "10", "5");
    const qint64 doc = store.insereDocumento(QDate(2024, 3, 15), 1, 7);
    store.gravaItem(doc, linha(arroz, "2", "5"), 0);
    const qint64 outro = store.insereDocumento(QDate(2024, 3, 15), 1, 8); // another user's
    store.gravaItem(outro, linha(arroz, "1", "5"), 0);
    const qint64 item = itens(doc).rows.at(0)[u"COD_ITENS_OUTRA"].toInt();

    const QDate hoje = hojeNoServidor();
    EXPECT_EQ(store.registraPagamento(doc, hoje), OutrasSaidasStore::Pagamento::Registrado);
    // The second payment must change nothing: it answers JaPaga and user 7's sum for the day stays
    // at 10 instead of becoming 20.
    EXPECT_EQ(store.registraPagamento(doc, hoje), OutrasSaidasStore::Pagamento::JaPaga);
    EXPECT_EQ(store.registraPagamento(outro, hoje), OutrasSaidasStore::Pagamento::Registrado);
    EXPECT_EQ(store.registraPagamento(999999, hoje), OutrasSaidasStore::Pagamento::NaoEncontrado);
    EXPECT_EQ(documento(doc)[u"DATA_PGTO"].toDate(), hoje);
    EXPECT_EQ(pagasHoje(7), valor("10"));
    EXPECT_EQ(pagasHoje(8), valor("5"));

    // The refusal comes back as the paga flag of the result, not as an exception, for an added, a
    // changed and a deleted line alike.
    EXPECT_TRUE(store.gravaItem(doc, linha(arroz, "1", "5"), 0).paga);
    EXPECT_TRUE(store.gravaItem(doc, linha(arroz, "9", "5"), item).paga);
    EXPECT_TRUE(store.excluiItem(doc, 1).paga);
    EXPECT_EQ(itens(doc).size(), 1);
    EXPECT_EQ(itens(doc).rows[0][u"QUANT_ITEM"].toMoney(), valor("2"));
    EXPECT_EQ(estoqueDe(arroz), valor("7"));
    EXPECT_EQ(pagasHoje(7), valor("10"));

    // A header change keeps it paid; the document itself can still go, and its stock back.
    store.alteraDocumento(doc, QDate(2024, 3, 16), 1);
    EXPECT_EQ(documento(doc)[u"CANCELADA"].toInt(), 1);
    store.excluiDocumento(doc);
    // 7 + the 2 of the deleted document. The 1 taken by the other document stays out.
    EXPECT_EQ(estoqueDe(arroz), valor("9"));
    EXPECT_EQ(pagasHoje(7), Money());
}

// The rows are removed here by plain SQL, which returns no stock, so 10 - 2 = 8 is what an
// untouched product must show at the end. A missing line or document throws Db::Error, unlike a
// paid document, which is reported in the result.
TEST_F(OutrasSaidasStoreTest, ALineOrADocumentGoneElsewhereIsAnErrorThatChangesNothing) {
    const qint64 arroz = produto("111", "10", "5");
    const qint64 doc = store.insereDocumento(QDate(2024, 3, 15), 1, 7);
    store.gravaItem(doc, linha(arroz, "2", "5"), 0);
    const qint64 item = itens(doc).rows.at(0)[u"COD_ITENS_OUTRA"].toInt();
    db.execute(QStringLiteral("delete from itens_outras_saidas"));
    EXPECT_THROW(store.gravaItem(doc, linha(arroz, "3", "5"), item), Db::Error);
    db.execute(QStringLiteral("delete from outras_saidas"));
    EXPECT_THROW(store.gravaItem(doc, linha(arroz, "3", "5"), 0), Db::Error);
    EXPECT_THROW(store.alteraDocumento(doc, QDate(2024, 3, 15), 1), Db::Error);
    EXPECT_EQ(estoqueDe(arroz), valor("8"));
    EXPECT_EQ(itens(doc).size(), 0);
}

// A line save whose connection is cut while it waits for the product's row leaves
// no line, no stock change and no new total; saved again, it counts once.
TEST_F(OutrasSaidasStoreTest, ALineSaveCutOffInTheMiddleLeavesNothingHalfWritten) {
    const qint64 arroz = produto("111", "10", "5");
    // A separate connection, because this one is going to be cut while db is still needed for the
    // rest of the test.
    Db::Connection estacao(TestDatabase::settings());
    OutrasSaidasStore store2(estacao);
    const qint64 doc = store2.insereDocumento(QDate(2024, 3, 15), 1, 7);
    store2.gravaItem(doc, linha(arroz, "1", "5"), 0);

    Db::Connection outra(TestDatabase::settings());
    // The row stays locked only inside a transaction, until the rollback below.
    outra.begin();
    outra.select(QStringLiteral("select QUANT_ESTOQ from produto where COD_PRO = :C for update"), {{"C", arroz}});
    // Has to be asked on estacao itself, and before the save blocks it: CONNECTION_ID() names the
    // session that runs the query.
    const qint64 id = estacao.select(QStringLiteral("select CONNECTION_ID() as id")).rows.at(0)[u"id"].toInt();
    // The save blocks this thread while it waits for the row, so the cut has to come from another
    // one.
    std::thread corte = cortaQuandoEsperar(id);
    EXPECT_THROW(store2.gravaItem(doc, linha(arroz, "2", "5"), 0), Db::Error);
    corte.join();
    // Frees the product's row, or the repeated save would wait for it as well.
    outra.rollback();

    EXPECT_EQ(itens(doc).size(), 1);
    EXPECT_EQ(estoqueDe(arroz), valor("9"));
    EXPECT_EQ(documento(doc)[u"TOTAL_OUTRA"].toMoney(), valor("5"));

    // The same store and Connection object must work again after the cut: 5 + 10 = 15 in total,
    // and a stock of 9 - 2 = 7.
    EXPECT_EQ(store2.gravaItem(doc, linha(arroz, "2", "5"), 0).total, valor("15"));
    EXPECT_EQ(itens(doc).size(), 2);
    EXPECT_EQ(estoqueDe(arroz), valor("7"));
}

// The same for a document delete cut off while it gives the stock back: the
// document, its lines and the stock stay as they were.
TEST_F(OutrasSaidasStoreTest, ADocumentDeleteCutOffInTheMiddleLeavesEverything) {
    const qint64 arroz = produto("111", "10", "5");
    const qint64 feijao = produto("222", "10", "7");
    Db::Connection estacao(TestDatabase::settings());
    OutrasSaidasStore store2(estacao);
    const qint64 doc = store2.insereDocumento(QDate(2024, 3, 15), 1, 7);
    store2.gravaItem(doc, linha(arroz, "1", "5"), 0);
    store2.gravaItem(doc, linha(feijao, "2", "7"), 0);

    Db::Connection outra(TestDatabase::settings());
    outra.begin();
    // The lock is on the product of the second line. If the rice has already been given back when
    // the delete stops, that change must be undone too, leaving 9 and not 10.
    outra.select(QStringLiteral("select QUANT_ESTOQ from produto where COD_PRO = :C for update"), {{"C", feijao}});
    const qint64 id = estacao.select(QStringLiteral("select CONNECTION_ID() as id")).rows.at(0)[u"id"].toInt();
    std::thread corte = cortaQuandoEsperar(id);
    EXPECT_THROW(store2.excluiDocumento(doc), Db::Error);
    corte.join();
    outra.rollback();

    EXPECT_EQ(documentos(), 1);
    EXPECT_EQ(itens(doc).size(), 2);
    EXPECT_EQ(estoqueDe(arroz), valor("9"));
    EXPECT_EQ(estoqueDe(feijao), valor("8"));
    // With the row free the same delete goes through and returns 1 rice and 2 beans.
    store2.excluiDocumento(doc);
    EXPECT_EQ(documentos(), 0);
    EXPECT_EQ(estoqueDe(arroz), valor("10"));
    EXPECT_EQ(estoqueDe(feijao), valor("10"));
}

TEST_F(OutrasSaidasStoreTest, TheSearchModes) {
    const qint64 ana = cliente(QStringLiteral("ANA"));
    const qint64 bia = cliente(QStringLiteral("BIA"));
    const qint64 sumida = cliente(QStringLiteral("SUMIDA"));
    const qint64 d1 = store.insereDocumento(QDate(2024, 3, 10), ana, 1);
    const qint64 d2 = store.insereDocumento(QDate(2024, 3, 12), bia, 1);
    const qint64 d3 = store.insereDocumento(QDate(2024, 3, 8), ana, 1);
    const qint64 d4 = store.insereDocumento(QDate(2024, 3, 11), sumida, 1);
    const qint64 d5 = store.insereDocumento(QDate(2024, 3, 14), ana, 1);
    // Leaves d4 pointing at a client that no longer exists. No search below may return it.
    db.execute(QStringLiteral("delete from cliente where COD_CLI = :C"), {{"C", sumida}});

    using M = OutrasSaidasStore::Modo;
    struct Caso {
        const char* nome;
        M modo;
        QString codigo, cliente;
        QDate inicio, fim;
        QList<qint64> esperados; // in order; none: nothing is run
        // False when montaPesquisa must give no statement at all. An empty esperados with roda
        // true is a search that runs and finds nothing.
        bool roda = true;
    };
    const QDate de(2024, 3, 8), ate(2024, 3, 12);
    const QString cAna = QString::number(ana);
    // With no mode the order is by code from the highest, so d3 comes before d2 although its date
    // is earlier. The client mode goes by date, so d3 (8 March) comes before d1 (10 March). The
    // single day 11 March holds only d4, hence no result.
    const Caso casos[] = {
        {"no mode: every document, newest first", M::Nenhum, {}, {}, de, ate, {d5, d3, d2, d1}},
        {"by code", M::Codigo, QString::number(d2), {}, de, ate, {d2}},
        {"by code, blanks around", M::Codigo, QStringLiteral(" %1 ").arg(d1), {}, de, ate, {d1}},
        {"a code whose client is gone", M::Codigo, QString::number(d4), {}, de, ate, {}},
        {"a code that is not a number", M::Codigo, QStringLiteral("1a"), {}, de, ate, {}, false},
        {"client and period, oldest first, both days in", M::Cliente, {}, cAna, de, QDate(2024, 3, 10), {d3, d1}},
        {"client outside the period", M::Cliente, {}, QString::number(bia), de, QDate(2024, 3, 11), {}},
        {"an empty client code", M::Cliente, {}, QString(), de, ate, {}, false},
        {"a client code that is not a number", M::Cliente, {}, QStringLiteral("x"), de, ate, {}, false},
        {"period", M::Data, {}, {}, QDate(2024, 3, 10), QDate(2024, 3, 14), {d1, d2, d5}},
        {"one day", M::Data, {}, {}, QDate(2024, 3, 11), QDate(2024, 3, 11), {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const auto p = OutrasSaidasStore::montaPesquisa(c.modo, c.codigo, c.cliente, c.inicio, c.fim);
        ASSERT_EQ(p.has_value(), c.roda);
        if (!p)
            continue;
        QList<qint64> achados;
        for (const Db::Row& r : db.select(p->sql, p->params).rows) {
            achados << r[u"COD_OUTRA"].toInt();
            EXPECT_FALSE(r[u"NOME_CLI"].toString().isEmpty());
        }
        EXPECT_EQ(achados, c.esperados);
    }
}

} // namespace
