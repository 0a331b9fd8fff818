/*
 * Checks how goods received change stock, cost and retail price, and that the documents behind
 * them stay consistent when lines are edited, connections break or stations work at once. Most
 * tests follow one path: `nota` creates a document, `gravaItem` adds lines built by `item`, and
 * the small readers fetch product, lines and header again from the database. The store takes its
 * connection as an argument, so tests can run an operation on one connection and check it on
 * another. Each thread opens its own.
 */
#include "BackofficeTestSupport.h"
#include "EntradasStore.h"
#include "PrecosProduto.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

using namespace Kordane;

namespace {

TEST(PrecosProdutoTest, GoodsReceivedSetTheRetailPriceToOneDecimal) {
    struct Caso {
        const char *custo, *margem, *varejoAtual, *varejo;
    };
    // The retail price is cost plus margin, rounded to one decimal: 3,33 with 50 % is 4,995 and
    // becomes 5. The cases 0,7 and 4,1 land exactly on a half, 1,05 and 6,15, and must go up to
    // 1,1 and 6,2.
    const Caso casos[] = {
        {"10", "35", "0", "13,5"},   {"3,33", "50", "0", "5"},  {"2,22", "30", "0", "2,9"},
        {"0,7", "50", "0", "1,1"},   {"4,1", "50", "0", "6,2"}, {"1,005", "10", "0", "1,1"},
        {"2,5", "0", "7,77", "7,77"}, // without a margin the price set by hand stays
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.custo) + " " + c.margem);
        EXPECT_EQ(TPrecosProduto::varejoDaEntrada(dec(c.custo), dec(c.margem), dec(c.varejoAtual)), dec(c.varejo));
    }
    // The plain margin calculation does not round: the same 3,33 with 50 % stays 4,995, so only
    // prices set by goods received are cut to one decimal.
    EXPECT_EQ(TPrecosProduto::varejoPelaMargem(dec("3,33"), dec("50")), dec("4,995"));
}

// Holds one connection for preparing and checking data, and helpers that read the current rows on
// every call, so no result is left over from before an operation.
class EntradasStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Lines go before their documents, and both before the products and suppliers they refer
        // to.
        for (const char* t : {"itens_entradas", "entradas", "produto", "fornecedor", "unidade_medida"})
            db.execute(QStringLiteral("delete from %1").arg(QString::fromLatin1(t)));
        db.execute(QStringLiteral("insert into unidade_medida (CODIGO, DESCRICAO) values (1, 'UN')"));
        // The key is taken from the insert, not assumed, because every document made by `nota`
        // refers to this supplier.
        fornecedor = static_cast<int>(
            db.execute(QStringLiteral("insert into fornecedor (FJ_FOR, RAZAO_FOR) values ('J', 'ALFA')")).insertId);
    }
    static void TearDownTestSuite() { TestDatabase::recreate(); }

    // Inserts a header without lines and returns its key. The connection is a parameter so that
    // each station thread can use its own; user 7 is the one the payment test later filters by.
    qint64 nota(Db::Connection& c, int usuario = 7) {
        EntradasStore::Nota n;
        n.data = QDate(2024, 5, 10);
        n.fornecedor = fornecedor;
        n.numeroNota = 123;
        n.usuario = usuario;
        return EntradasStore::insereNota(c, n);
    }
    // The total is passed in and not worked out from quantity and price, so a test states the
    // rounded amount itself: 2,5 times 3,33 is 8,325, given as 8,33. Without a date the line has
    // no expiry.
    static EntradasStore::Item item(qint64 produto, const char* quantidade, const char* valor, const char* total,
                                    QDate validade = {}) {
        EntradasStore::Item i;
        i.produto = produto;
        i.quantidade = dec(quantidade);
        i.valor = dec(valor);
        i.total = dec(total);
        i.validade = validade;
        return i;
    }
    Db::Row produto(qint64 cod) {
        return db.select(QStringLiteral("select * from produto where COD_PRO = :C"), {{"C", cod}}).rows.at(0);
    }
    Money estoque(qint64 cod) { return produto(cod)[u"QUANT_ESTOQ"].toMoney(); }
    Db::ResultSet itens(qint64 doc) {
        return db.select(QStringLiteral("select * from itens_entradas where COD_OUTRA = :D order by ORDEM"), {{"D", doc}});
    }
    Db::Row cabecalho(qint64 doc) {
        return db.select(QStringLiteral("select * from entradas where COD_OUTRA = :D"), {{"D", doc}}).rows.at(0);
    }
    // The table name is put into the text because SQL parameters can stand for values only, not
    // for names.
    int contagem(const QString& tabela) {
        return static_cast<int>(
            db.select(QStringLiteral("select count(*) as N from %1").arg(tabela)).rows.at(0)[u"N"].toInt());
    }
    // Runs `operacao` on its own connection while another station holds `produto`'s
    // row; once the operation has waited a moment on a product's row, its connection
    // is cut.
    void cortaDuranteEspera(qint64 produtoTravado, const std::function<void(Db::Connection&)>& operacao) {
        Db::Connection estacao(TestDatabase::settings());
        // The server's number for this connection has to be read now: later the connection is busy
        // waiting, and the other thread needs the number to cut it.
        const qint64 id = estacao.select(QStringLiteral("select CONNECTION_ID() as ID")).rows.at(0)[u"ID"].toInt();
        Db::Connection outra(TestDatabase::settings());
        outra.begin();
        // The row lock lasts only as long as the transaction begun above; without it the lock
        // would be gone as soon as the select ended.
        outra.select(QStringLiteral("select COD_PRO from produto where COD_PRO = :C for update"), {{"C", produtoTravado}});
        // The watcher needs a thread and a connection of its own, since this thread will be
        // blocked inside the operation.
        std::thread corte([id] {
            Db::Connection vigia(TestDatabase::settings());
            // Looks every 5 ms, up to 4000 times, so about 20 seconds at least. After that the
            // connection is cut anyway, which keeps a failing test from hanging.
            for (int i = 0; i < 4000; ++i) {
                // An update of the product table that has run for 50 ms is taken to be waiting for
                // the lock. Cutting only then makes sure the operation is already partway through
                // its steps.
                const Db::ResultSet r = vigia.select(
                    QStringLiteral("select count(*) as N from information_schema.PROCESSLIST where ID = :ID and "
                                   "INFO like 'UPDATE PRODUTO%' and TIME_MS >= 50"),
                    {{"ID", id}});
                if (r.rows.at(0)[u"N"].toInt() > 0)
                    break;
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            // Ending the connection makes the server roll back whatever transaction it had open,
            // and the waiting call returns with an error.
            vigia.execute(QStringLiteral("KILL :ID"), {{"ID", id}});
        });
        // `EXPECT` and not `ASSERT`: an early return would destroy a thread that has not been
        // joined, which ends the whole program, and would skip the rollback.
        EXPECT_THROW(operacao(estacao), Db::Error);
        corte.join();
        // Releases the product row, so that later steps of the test can change it.
        outra.rollback();
    }

    Db::Connection db{TestDatabase::settings()};
    int fornecedor = 0;
};

TEST_F(EntradasStoreTest, ThreeLinesRaiseTheStockAndSetCostAndRetailPrices) {
    // The last four texts are cost, margin, retail price and stock; `nullptr` for B leaves its
    // stock NULL.
    const qint64 a = insereProduto(db, {QStringLiteral("1"), QStringLiteral("A"), "9", "35", "12", "5"});
    const qint64 b = insereProduto(db, {QStringLiteral("2"), QStringLiteral("B"), "3", "50", "4,5", nullptr});
    const qint64 c = insereProduto(db, {QStringLiteral("3"), QStringLiteral("C"), "2", "0", "7,77", "2"});
    db.execute(QStringLiteral("update produto set DATA_VALIDADE = '2030-01-01' where COD_PRO = :C"), {{"C", b}});
    const qint64 doc = nota(db);
    // The returned value is the document's new total, so it grows line by line: 100, then 108,33,
    // then 110,55.
    EXPECT_EQ(EntradasStore::gravaItem(db, doc, item(a, "10", "10", "100", QDate(2025, 1, 31)), {}), dec("100"));
    EXPECT_EQ(EntradasStore::gravaItem(db, doc, item(b, "2,5", "3,33", "8,33"), {}), dec("108,33"));
    EXPECT_EQ(EntradasStore::gravaItem(db, doc, item(c, "1", "2,22", "2,22"), {}), dec("110,55"));

    struct Esperado {
        qint64 cod;
        const char *estoque, *custo, *margem, *varejo;
        QDate validade;
    };
    // A goes from 5 to 15 in stock, and its new cost of 10 with 35 % gives 13,5. B had no stock
    // and gets 2,5, and its 4,995 is rounded to 5. C has no margin, so its cost changes but the
    // price 7,77 stays.
    const Esperado esperados[] = {{a, "15", "10", "35", "13,5", QDate(2025, 1, 31)},
                                  {b, "2,5", "3,33", "50", "5", QDate()},
                                  {c, "3", "2,22", "0", "7,77", QDate()}};
    for (const Esperado& e : esperados) {
        SCOPED_TRACE(e.cod);
        const Db::Row p = produto(e.cod);
        EXPECT_EQ(p[u"QUANT_ESTOQ"].toMoney(), dec(e.estoque)) << "no stored stock receives the quantity";
        EXPECT_EQ(p[u"PRECO_PRAZO"].toMoney(), dec(e.custo));
        EXPECT_EQ(p[u"MARGEM_LUCRO"].toMoney(), dec(e.margem));
        EXPECT_EQ(p[u"PRECO_VAREJO"].toMoney(), dec(e.varejo));
        EXPECT_EQ(p[u"DATA_VALIDADE"].toDate(), e.validade) << "a line without a date empties the product's";
    }
    const Db::ResultSet linhas = itens(doc);
    ASSERT_EQ(linhas.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(linhas.rows[static_cast<size_t>(i)][u"ORDEM"].toInt(), i + 1);
        EXPECT_EQ(linhas.rows[static_cast<size_t>(i)][u"COD_EMP"].toInt(), 1);
    }
    EXPECT_TRUE(linhas.rows[1][u"DATA_VENCTO"].isNull());
    EXPECT_EQ(linhas.rows[1][u"ALIQ_ICMS"].toMoney(), Money());
    const Db::Row h = cabecalho(doc);
    EXPECT_EQ(h[u"TOTAL_OUTRA"].toMoney(), dec("110,55"));
    EXPECT_EQ(h[u"COD_USU"].toInt(), 7);
    EXPECT_EQ(h[u"CANCELADA"].toInt(), 0);
    EXPECT_EQ(h[u"COD_EMP"].toInt(), 1);
    EXPECT_EQ(h[u"DATA_VENCTO"].toDate(), QDate(1899, 12, 30)) << "an empty due date";
    // The total of a document without lines is zero, not NULL or an error.
    EXPECT_EQ(EntradasStore::totalNota(db, nota(db)), Money()) << "a document without lines";
}

TEST_F(EntradasStoreTest, EditedAndDeletedLinesAndDeletedDocumentsGiveTheStockBackExactly) {
    const qint64 a = insereProduto(db, {QStringLiteral("1"), QStringLiteral("A"), "1", "0", "2", "100"});
    const qint64 b = insereProduto(db, {QStringLiteral("2"), QStringLiteral("B"), "1", "0", "2", "100"});
    const qint64 d = insereProduto(db, {QStringLiteral("3"), QStringLiteral("D"), "1", "0", "2", "100"});
    const qint64 doc = nota(db);
    // After these three lines A stands at 111, B at 105 and the total is 16; the figures below
    // follow from there.
    EntradasStore::gravaItem(db, doc, item(a, "10", "1", "10"), {});
    EntradasStore::gravaItem(db, doc, item(b, "5", "1", "5"), {});
    EntradasStore::gravaItem(db, doc, item(a, "1", "1", "1"), {});
    const qint64 primeiro = itens(doc).rows[0][u"COD_ITEM"].toInt();

    // Passing a line's key edits that line. The old quantity is taken back before the new one
    // counts: 111 - 10 + 12 = 113, and the total becomes 12 + 5 + 1 = 18.
    EXPECT_EQ(EntradasStore::gravaItem(db, doc, item(a, "12", "1", "12"), primeiro), dec("18"));
    EXPECT_EQ(estoque(a), dec("113")) << "10 to 12 of the same product raises it by 2 in all";
    Db::ResultSet linhas = itens(doc);
    ASSERT_EQ(linhas.size(), 3);
    EXPECT_EQ(linhas.rows[2][u"COD_ITEM"].toInt(), primeiro) << "the edited line goes to the end";
    // The line keeps its key but gets the next free position, 4; its old position 1 is not used
    // again.
    EXPECT_EQ(linhas.rows[2][u"ORDEM"].toInt(), 4);

    // Now the same line changes product: A gives back 12 and falls to 101, B receives 12 and rises
    // to 117.
    EntradasStore::gravaItem(db, doc, item(b, "12", "1", "12"), primeiro);
    EXPECT_EQ(estoque(a), dec("101"));
    EXPECT_EQ(estoque(b), dec("117"));

    // The edited line has moved to the end, so the first one is now B's original line of 5.
    // Without it the total is 18 - 5 = 13.
    const qint64 deB = itens(doc).rows[0][u"COD_ITEM"].toInt();
    EXPECT_EQ(EntradasStore::excluiItem(db, doc, deB), dec("13"));
    EXPECT_EQ(estoque(b), dec("112"));
    // Deleting the line twice must fail and not take its 5 out of stock a second time.
    EXPECT_THROW(EntradasStore::excluiItem(db, doc, deB), Db::Error) << "the line is gone";
    EXPECT_EQ(estoque(b), dec("112"));
    EXPECT_EQ(cabecalho(doc)[u"TOTAL_OUTRA"].toMoney(), dec("13"));

    // A line of a product deleted since: its stock step is skipped, the line goes.
    EntradasStore::gravaItem(db, doc, item(d, "3", "1", "3"), {});
    db.execute(QStringLiteral("delete from produto where COD_PRO = :C"), {{"C", d}});
    // Returns the remaining lines: A loses 1 and B loses 12, which brings both back to the
    // starting 100.
    EntradasStore::excluiNota(db, doc);
    EXPECT_EQ(estoque(a), dec("100"));
    EXPECT_EQ(estoque(b), dec("100"));
    EXPECT_EQ(contagem(QStringLiteral("itens_entradas")), 0);
    EXPECT_EQ(contagem(QStringLiteral("entradas")), 0);
    EXPECT_THROW(EntradasStore::gravaItem(db, doc, item(a, "1", "1", "1"), {}), Db::Error) << "no document";
    // The refused line must not have raised the stock although its product exists.
    EXPECT_EQ(estoque(a), dec("100"));
}

TEST_F(EntradasStoreTest, ACutOffConnectionLeavesNothingHalfWritten) {
    const qint64 a = insereProduto(db, {QStringLiteral("1"), QStringLiteral("A"), "1", "50", "2", "10"});
    const qint64 b = insereProduto(db, {QStringLiteral("2"), QStringLiteral("B"), "1", "50", "2", "10"});
    const qint64 doc = nota(db);
    EntradasStore::gravaItem(db, doc, item(a, "4", "1", "4"), {});
    EntradasStore::gravaItem(db, doc, item(b, "6", "1", "6"), {});

    // A line save cut off after its line was written, while it waits for the product.
    cortaDuranteEspera(b, [&](Db::Connection& c) { EntradasStore::gravaItem(c, doc, item(b, "5", "2", "10"), {}); });
    EXPECT_EQ(itens(doc).size(), 2);
    EXPECT_EQ(estoque(b), dec("16"));
    EXPECT_EQ(produto(b)[u"PRECO_PRAZO"].toMoney(), dec("1"));
    EXPECT_EQ(cabecalho(doc)[u"TOTAL_OUTRA"].toMoney(), dec("10"));

    // A document delete cut off after the first product's stock went back.
    cortaDuranteEspera(b, [&](Db::Connection& c) { EntradasStore::excluiNota(c, doc); });
    // A's row was free, so its 4 had already been taken out; 14 shows that this step was undone
    // together with the rest.
    EXPECT_EQ(estoque(a), dec("14"));
    EXPECT_EQ(estoque(b), dec("16"));
    EXPECT_EQ(itens(doc).size(), 2);
    EXPECT_EQ(contagem(QStringLiteral("entradas")), 1);

    // Done again on a connection of its own, each takes effect once.
    Db::Connection estacao(TestDatabase::settings());
    // The lost attempts must leave no trace: 16 + 5 = 21, and the delete then takes back 6 and 5
    // from B and 4 from A, leaving 10 each.
    EntradasStore::gravaItem(estacao, doc, item(b, "5", "2", "10"), {});
    EXPECT_EQ(estoque(b), dec("21"));
    EntradasStore::excluiNota(estacao, doc);
    EXPECT_EQ(estoque(a), dec("10"));
    EXPECT_EQ(estoque(b), dec("10"));
    EXPECT_EQ(contagem(QStringLiteral("entradas")), 0);
}

TEST_F(EntradasStoreTest, StationsEnteringDocumentsAtOnceKeepTheirLinesApart) {
    const qint64 a = insereProduto(db, {QStringLiteral("1"), QStringLiteral("A"), "1", "0", "2", "0"});
    constexpr int kNotas = 15;
    // Both threads share only values that they read; each opens its own connection and alternates
    // headers and lines, so a key mixed up between stations would put lines in the wrong document.
    auto estacao = [&](int usuario) {
        Db::Connection c(TestDatabase::settings());
        for (int i = 0; i < kNotas; ++i) {
            const qint64 doc = nota(c, usuario);
            EntradasStore::gravaItem(c, doc, item(a, "1", "1", "1"), {});
            EntradasStore::gravaItem(c, doc, item(a, "2", "1", "2"), {});
        }
    };
    std::thread primeira(estacao, 1);
    std::thread segunda(estacao, 2);
    primeira.join();
    segunda.join();
    // The left join keeps documents that have no lines, so lost lines show as a count of 0. The
    // header total repeats on every joined row, hence `max` and not `sum`.
    const Db::ResultSet porNota = db.select(QStringLiteral(
        "select E.COD_OUTRA, E.COD_USU, count(I.COD_ITEM) as N, sum(I.QUANT_ITEM) as Q, max(E.TOTAL_OUTRA) as T "
        "from entradas E left join itens_entradas I on I.COD_OUTRA = E.COD_OUTRA group by E.COD_OUTRA, E.COD_USU"));
    ASSERT_EQ(porNota.size(), 2 * kNotas);
    for (const Db::Row& r : porNota.rows) {
        SCOPED_TRACE(r[u"COD_OUTRA"].toInt());
        EXPECT_EQ(r[u"N"].toInt(), 2) << "each document holds the two lines its own station entered";
        EXPECT_EQ(r[u"Q"].toMoney(), dec("3"));
        EXPECT_EQ(r[u"T"].toMoney(), dec("3"));
    }
    // Two stations with 15 documents of 3 units each give 90; an update lost between them would
    // leave less.
    EXPECT_EQ(estoque(a), dec("90"));
}

TEST_F(EntradasStoreTest, ADocumentIsPaidOnceAndTheTillCountsThatPayment) {
    const qint64 a = insereProduto(db, {QStringLiteral("1"), QStringLiteral("A"), "1", "0", "2", "0"});
    const qint64 doc = nota(db, 7);
    EntradasStore::gravaItem(db, doc, item(a, "10", "11", "110"), {});
    const qint64 outra = nota(db, 7); // never paid

    Db::Connection segunda(TestDatabase::settings());
    EXPECT_TRUE(EntradasStore::pagaNota(db, doc, QDate(2024, 5, 10)));
    // Asked through a second connection, so the first payment must already be visible to others,
    // not just to the connection that made it.
    EXPECT_FALSE(EntradasStore::pagaNota(segunda, doc, QDate(2024, 5, 10))) << "another station paying at once";
    EXPECT_FALSE(EntradasStore::pagaNota(db, doc, QDate(2024, 5, 11))) << "paying again the next day";
    // The refused attempt of the next day must not move the payment date.
    EXPECT_EQ(cabecalho(doc)[u"DATA_PGTO"].toDate(), QDate(2024, 5, 10));
    EXPECT_EQ(cabecalho(doc)[u"CANCELADA"].toInt(), 1);
    EXPECT_EQ(cabecalho(outra)[u"CANCELADA"].toInt(), 0);
    // A document that doesn't exist is an error, unlike one already paid, which only gives false.
    EXPECT_THROW(EntradasStore::pagaNota(db, 999999, QDate(2024, 5, 10)), Db::Error);

    // The till closing's "paid goods in" of the user, on each day.
    auto pagasNoDia = [](const char* dia) {
        Db::Connection caixa(TestDatabase::settings());
        // Sets the clock of this session, so `curdate()` returns the wanted day. A new connection
        // for each call keeps the shared one on real time.
        caixa.execute(QStringLiteral("SET timestamp = UNIX_TIMESTAMP(:D)"), {{"D", QString::fromLatin1(dia)}});
        return caixa
            .select(QStringLiteral("select sum(TOTAL_OUTRA) as total from entradas where DATA_PGTO = curdate() and "
                                   "CANCELADA = 1 and COD_USU = :COD"),
                    {{"COD", 7}})
            .rows.at(0)[u"total"];
    };
    EXPECT_EQ(pagasNoDia("2024-05-10 12:00:00").toMoney(), dec("110"));
    // With no matching rows `sum` gives NULL, not 0, so that is what is tested.
    EXPECT_TRUE(pagasNoDia("2024-05-11 12:00:00").isNull()) << "not counted again the next day";

    // The header saved again keeps it paid, and its total the sum of its lines.
    EntradasStore::Nota n;
    n.data = QDate(2024, 5, 9);
    n.fornecedor = fornecedor;
    n.numeroNota = 77;
    EntradasStore::alteraNota(db, doc, n);
    EXPECT_EQ(cabecalho(doc)[u"CANCELADA"].toInt(), 1);
    EXPECT_EQ(cabecalho(doc)[u"NUMERO_NOTA_FISCAL"].toInt(), 77);
    EXPECT_EQ(cabecalho(doc)[u"TOTAL_OUTRA"].toMoney(), dec("110"));
    EXPECT_EQ(cabecalho(doc)[u"COD_USU"].toInt(), 7) << "the creator stays";
    EXPECT_THROW(EntradasStore::alteraNota(db, 999999, n), Db::Error);
}

} // namespace
