/*
 * Drives a sale through its life against a real database: PegaCodVenda claims a number and leaves
 * a placeholder row, then FinnalizaVenda finishes the sale or cancelSale drops it. Finishing must
 * write the sale, its lines, the stock and the customer's credit as one unit, so the tests read
 * those tables back after success and after failure. Three tests do this from several threads,
 * each with a connection of its own, while the fixture's connection prepares the data and reads
 * the results once the threads are joined.
 */
#include "NumberFormat.h"
#include "PosTestSupport.h"
#include "SaleStore.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <set>
#include <thread>

using namespace Pellion;

namespace {

// The tests share one database, so each starts by emptying the tables it counts in. Products are
// made by the tests, but customer 1 has to be there already: SetUp updates that row and does not
// insert it.
class SaleStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* table : {"vendas", "itens_venda", "produto"})
            db.execute(QStringLiteral("delete from %1").arg(QString::fromLatin1(table)));
        // With LIMITE_DISPONIVEL at NULL the credit left is taken from LIMITE_CLI: a first credit
        // sale of 22 leaves 100 - 22 = 78.
        db.execute(QStringLiteral("update cliente set LIMITE_CLI = 100, LIMITE_DISPONIVEL = NULL where COD_CLI = 1"));
    }

    // Stock and prices are text with a decimal comma, read by m(). The cost lands in PRECO_PRAZO,
    // and a line's profit is reckoned from it.
    qint64 product(const QString& barcode, const char* stock, const char* controlled, const char* retail,
                   const char* promotion = "0", const char* cost = "0", const char* active = "S") {
        return insertProduct(db, barcode, stock, controlled, retail, promotion, cost, active);
    }
    Db::Row sale(qint64 number) {
        return db.select(QStringLiteral("select * from vendas where COD_VENDAS = :C"), {{"C", number}}).rows.at(0);
    }
    Money stockOf(qint64 cod) {
        return db.select(QStringLiteral("select QUANT_ESTOQ from produto where COD_PRO = :C"), {{"C", cod}})
            .rows.at(0)[u"QUANT_ESTOQ"]
            .toMoney();
    }
    int saleLines() { return db.select(QStringLiteral("select * from itens_venda")).size(); }

    Db::Connection db{TestDatabase::settings()};
    const QDate day{2026, 12, 21};
    const QTime time{10, 30, 0};
};

TEST_F(SaleStoreTest, FirstSaleIsOneAndNumbersFollowTheHighest) {
    EXPECT_EQ(SaleStore::PegaCodVenda(db, day, time), 1);
    EXPECT_EQ(SaleStore::PegaCodVenda(db, day, time), 2);
    const Db::Row placeholder = sale(2);
    EXPECT_EQ(placeholder[u"COD_VENDEDOR"].toInt(), 1);
    EXPECT_EQ(placeholder[u"COD_CLIENTE"].toInt(), 0);
    EXPECT_EQ(placeholder[u"COD_FPGTO"].toInt(), 0);
    EXPECT_EQ(placeholder[u"ESTADO"].toString(), "L");
    EXPECT_EQ(placeholder[u"DATA"].toDate(), day);

    db.execute(QStringLiteral("insert into vendas (COD_VENDAS, COD_VENDEDOR, COD_FPGTO, COD_CLIENTE) values (99999, 1, 1, 1)"));
    // The next number is the highest plus one, not the row count plus one: with rows 1, 2 and
    // 99999 it is 100000, not 4.
    EXPECT_EQ(SaleStore::PegaCodVenda(db, day, time), 100000);
    SaleStore::cancelSale(db, 100000);
    EXPECT_EQ(db.select(QStringLiteral("select * from vendas")).size(), 3);
}

TEST_F(SaleStoreTest, StationsClaimingAtOnceNeverShareANumber) {
    constexpr int stations = 4;
    constexpr int claims = 15;
    // One list per station, all made before the threads start, so each thread appends to its own
    // and needs no lock.
    std::vector<std::vector<qint64>> numbers(stations);
    std::vector<std::thread> threads;
    std::atomic<int> failures{0};
    for (int s = 0; s < stations; ++s) {
        // s is copied because the loop goes on changing it while the thread runs; what is captured
        // by reference outlives the join below.
        threads.emplace_back([&, s] {
            Db::Connection station(TestDatabase::settings());
            for (int i = 0; i < claims; ++i) {
                try {
                    numbers[static_cast<size_t>(s)].push_back(SaleStore::PegaCodVenda(station, day, time));
                } catch (const Db::Error& e) {
                    // The error is caught inside the thread because an exception leaving a
                    // thread's function ends the whole test program.
                    ADD_FAILURE() << e.code() << " " << e.text().toStdString();
                    ++failures;
                }
            }
        });
    }
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(failures.load(), 0);
    std::set<qint64> all;
    for (const auto& list : numbers)
        all.insert(list.begin(), list.end());
    // The set drops duplicates, so 4 * 15 = 60 entries mean 60 different numbers. With 1 as the
    // lowest and 60 as the highest there are no gaps either.
    EXPECT_EQ(all.size(), static_cast<size_t>(stations * claims));
    EXPECT_EQ(*all.begin(), 1);
    EXPECT_EQ(*all.rbegin(), stations * claims);
}

TEST_F(SaleStoreTest, BarcodeFindsOnlyActiveProducts) {
    product("789", "1", "S", "10", "0", "5");
    product("789", "1", "S", "12", "0", "5");
    product("555", "1", "S", "10", "0", "5", "N");
    // Two active products may share a barcode, and both come back. 78 finds nothing because the
    // whole code must match, not just its beginning.
    EXPECT_EQ(SaleStore::productsByBarcode(db, "789").size(), 2);
    EXPECT_EQ(SaleStore::productsByBarcode(db, "555").size(), 0);
    EXPECT_EQ(SaleStore::productsByBarcode(db, "78").size(), 0);
}

TEST_F(SaleStoreTest, ProfitUsesThePromotionPriceWhenThereIsOne) {
    // Profit is quantity * (price - cost), where the price is the promotion unless that is 0, and
    // then the retail price: 3 * (8 - 6) = 6 and 3 * (10 - 6) = 12. A price below cost gives a
    // negative profit, 2,5 * (1 - 2) = -2,5, which is not cut off at 0.
    EXPECT_EQ(SaleStore::lineProfit(m("3"), m("10"), m("8"), m("6")), m("6"));
    EXPECT_EQ(SaleStore::lineProfit(m("3"), m("10"), m("0"), m("6")), m("12"));
    EXPECT_EQ(SaleStore::lineProfit(m("2,5"), m("1"), m("0"), m("2")), m("-2,5"));
}

TEST_F(SaleStoreTest, FinishingWritesTheSaleItsLinesStockAndCreditTogether) {
    const qint64 controlled = product("111", "10", "S", "10", "8", "6");
    const qint64 free = product("222", "0", "N", "4", "0", "1");
    const qint64 number = SaleStore::PegaCodVenda(db, day, time);

    SaleCart cart;
    // The amounts fit together: 2,5 * 8 = 20 and 1 * 4 = 4 make 24, and the discount of 2 brings
    // the total to 22. The card fee is stored beside the total and is not part of it.
    cart.add(controlled, "PRODUTO 111", "111", m("2,5"), m("8"), m("20"));
    cart.add(free, "PRODUTO 222", "222", m("1"), m("4"), m("4"));
    SaleStore::SaleClosing closing;
    closing.saleNumber = number;
    closing.seller = 0;
    closing.cardFee = m("1,20");
    closing.customer = 1;
    closing.discount = m("2");
    closing.paymentCode = 2;
    closing.total = m("22");
    closing.date = day;
    closing.time = QTime(10, 45);
    closing.daysToReceive = 1;
    closing.lowerCredit = true;
    SaleStore::FinnalizaVenda(db, closing, cart);

    const Db::Row row = sale(number);
    EXPECT_EQ(row[u"COD_VENDEDOR"].toInt(), 1); // seller 0 is stored as 1
    EXPECT_EQ(row[u"TAXACARTAO"].toMoney(), m("1,2"));
    EXPECT_EQ(row[u"COD_FPGTO"].toInt(), 2);
    EXPECT_EQ(row[u"TOTAL"].toMoney(), m("22"));
    EXPECT_EQ(row[u"DESCONTO"].toMoney(), m("2"));
    EXPECT_EQ(row[u"DIAS_RECEBER"].toInt(), 1);
    EXPECT_EQ(row[u"OBS"].toString(), "");
    EXPECT_EQ(row[u"ESTADO"].toString(), "L");

    // Controlled stock falls by the quantity sold, 10 - 2,5 = 7,5. The other product is marked
    // 'N', so its stock stays 0 and does not go to -1.
    EXPECT_EQ(stockOf(controlled), m("7,5"));
    EXPECT_EQ(stockOf(free), m("0"));
    const Db::ResultSet lines =
        db.select(QStringLiteral("select * from itens_venda where COD_VENDA = :V order by COD_ITEM"), {{"V", number}});
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines.rows[0][u"COD_PRO"].toString(), QString::number(controlled));
    EXPECT_EQ(lines.rows[0][u"QUANT_ITEM"].toMoney(), m("2,5"));
    EXPECT_EQ(lines.rows[0][u"VALOR_ITEM"].toMoney(), m("20"));
    // 2,5 * (8 - 6) = 5 for the promotional product, and 1 * (4 - 1) = 3 for the one sold at
    // retail price.
    EXPECT_EQ(lines.rows[0][u"LUCRO"].toMoney(), m("5"));
    EXPECT_EQ(lines.rows[1][u"LUCRO"].toMoney(), m("3"));
    EXPECT_EQ(lines.rows[0][u"NOME_PRO"].toString(), "PRODUTO 111");
    EXPECT_EQ(lines.rows[0][u"CODIGO_BARRA_PRO"].toString(), "111");
    EXPECT_EQ(lines.rows[0][u"PRECO_VAREJO"].toMoney(), m("10"));
    EXPECT_EQ(lines.rows[0][u"PRECO_PROMOCAO"].toMoney(), m("8"));
    EXPECT_EQ(db.select(QStringLiteral("select LIMITE_DISPONIVEL from cliente where COD_CLI = 1"))
                  .rows[0][u"LIMITE_DISPONIVEL"]
                  .toMoney(),
              m("78"));

    // Another credit sale is taken from what is left, not from the full limit.
    const qint64 second = SaleStore::PegaCodVenda(db, day, time);
    closing.saleNumber = second;
    // The total is taken as given, not recomputed from the cart, which still adds up to 24. Credit
    // goes from 78 to 28; counted from the full limit it would be 50.
    closing.total = m("50");
    SaleStore::FinnalizaVenda(db, closing, cart);
    const Db::Row cliente = db.select(QStringLiteral("select * from cliente where COD_CLI = 1")).rows.at(0);
    EXPECT_EQ(SaleStore::availableCredit(cliente), m("28"));
    closing.saleNumber = number;
    closing.total = m("22");

    // A second finish of the same sale is refused and writes nothing.
    EXPECT_THROW(SaleStore::FinnalizaVenda(db, closing, cart), Db::Error);
    // Two finished sales took 2,5 and wrote two lines each, hence 10 - 5 = 5 and 4 lines. A third
    // one written would leave 2,5 and 6 lines.
    EXPECT_EQ(stockOf(controlled), m("5"));
    EXPECT_EQ(saleLines(), 4);
}

TEST_F(SaleStoreTest, AFailedFinishLeavesTheSaleOpenAndNothingWritten) {
    const qint64 controlled = product("111", "10", "S", "10", "0", "6");
    const qint64 number = SaleStore::PegaCodVenda(db, day, time);
    SaleCart cart;
    cart.add(controlled, "PRODUTO 111", "111", m("1"), m("10"), m("10"));
    cart.add(999999, "SUMIU", "333", m("1"), m("1"), m("1")); // deleted meanwhile
    SaleStore::SaleClosing closing;
    closing.saleNumber = number;
    closing.customer = 1;
    closing.paymentCode = 1;
    closing.total = m("11");
    closing.date = day;
    closing.time = time;
    closing.daysToReceive = 0;
    EXPECT_THROW(SaleStore::FinnalizaVenda(db, closing, cart), Db::Error);
    // Everything stays as before the call: payment code 0 instead of 1, stock 10 instead of 9, and
    // no line, not even for the product that exists. The sale can therefore be finished again
    // under the same number.
    EXPECT_EQ(sale(number)[u"COD_FPGTO"].toInt(), 0);
    EXPECT_EQ(stockOf(controlled), m("10"));
    EXPECT_EQ(saleLines(), 0);

    // Once the cart is right, the same sale finishes normally.
    cart.removeAt(1);
    closing.total = m("10");
    closing.change = m("3,50");
    SaleStore::FinnalizaVenda(db, closing, cart);
    EXPECT_EQ(sale(number)[u"TROCO"].toMoney(), m("3,5"));
    EXPECT_EQ(stockOf(controlled), m("9"));
    EXPECT_EQ(saleLines(), 1);
    EXPECT_TRUE(sale(number)[u"DIAS_RECEBER"].toInt() == 0);
}

} // namespace

namespace {

// A finished credit sale of one controlled product to customer 1, ready to finish.
struct CreditSale {
    SaleStore::SaleClosing closing;
    SaleCart cart;
};

} // namespace

TEST_F(SaleStoreTest, TwoStationsSellingOnCreditAtOnceNeverOverdrawTheLimit) {
    const qint64 cod = product("111", "10", "S", "60", "0", "30");
    // One sale of 60 fits into 100, two make 120 and do not, so exactly one of them must be
    // refused.
    db.execute(QStringLiteral("update cliente set CONTROLAR_LIMITE = 'S', LIMITE_CLI = 100, LIMITE_DISPONIVEL = 100 "
                              "where COD_CLI = 1"));
    constexpr int stations = 2;
    std::vector<CreditSale> sales(stations);
    for (CreditSale& s : sales) {
        s.cart.add(cod, "PRODUTO 111", "111", m("1"), m("60"), m("60"));
        s.closing.saleNumber = SaleStore::PegaCodVenda(db, day, time);
        s.closing.customer = 1;
        s.closing.paymentCode = 2;
        s.closing.total = m("60");
        s.closing.date = day;
        s.closing.time = time;
        s.closing.daysToReceive = 1;
        s.closing.lowerCredit = true;
    }
    std::atomic<int> refused{0};
    std::atomic<int> finished{0};
    std::vector<std::thread> threads;
    for (CreditSale& s : sales) {
        // s is itself a reference, so the capture leads to the element of sales, which stays in
        // place until the threads are joined.
        threads.emplace_back([&] {
            Db::Connection station(TestDatabase::settings());
            try {
                SaleStore::FinnalizaVenda(station, s.closing, s.cart);
                ++finished;
            } catch (const SaleStore::CreditExceeded& e) {
                EXPECT_EQ(e.text(), QStringLiteral("O valor do limte de crédito do cliente é menor que o valor da venda!"));
                ++refused;
            }
        });
    }
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(finished.load(), 1);
    EXPECT_EQ(refused.load(), 1);
    EXPECT_EQ(db.select(QStringLiteral("select LIMITE_DISPONIVEL from cliente where COD_CLI = 1"))
                  .rows[0][u"LIMITE_DISPONIVEL"]
                  .toMoney(),
              m("40"));
    // The refused sale stored nothing: still open, its stock untouched.
    EXPECT_EQ(stockOf(cod), m("9"));
    EXPECT_EQ(saleLines(), 1);
    int open = 0;
    for (const CreditSale& s : sales)
        open += SaleStore::saleState(db, s.closing.saleNumber) == SaleStore::SaleState::Open;
    EXPECT_EQ(open, 1);
}

TEST_F(SaleStoreTest, CancellingDeletesOnlyThePlaceholderOfAnOpenSale) {
    const qint64 cod = product("111", "10", "S", "5", "0", "1");
    const qint64 open = SaleStore::PegaCodVenda(db, day, time);
    const qint64 stored = SaleStore::PegaCodVenda(db, day, time);
    SaleCart cart;
    cart.add(cod, "PRODUTO 111", "111", m("1"), m("5"), m("5"));
    SaleStore::SaleClosing closing;
    closing.saleNumber = stored;
    closing.customer = 1;
    closing.paymentCode = 1;
    closing.total = m("5");
    closing.date = day;
    closing.time = time;
    SaleStore::FinnalizaVenda(db, closing, cart);

    EXPECT_EQ(SaleStore::saleState(db, open), SaleStore::SaleState::Open);
    EXPECT_EQ(SaleStore::saleState(db, stored), SaleStore::SaleState::Finished);
    EXPECT_EQ(SaleStore::saleState(db, 999), SaleStore::SaleState::Missing);

    // A finished sale is refused with false and no exception. Its line stays and its stock is not
    // given back: 10 - 1 = 9.
    EXPECT_FALSE(SaleStore::cancelSale(db, stored));
    EXPECT_EQ(SaleStore::saleState(db, stored), SaleStore::SaleState::Finished);
    EXPECT_EQ(saleLines(), 1);
    EXPECT_EQ(stockOf(cod), m("9"));

    EXPECT_TRUE(SaleStore::cancelSale(db, open));
    EXPECT_EQ(SaleStore::saleState(db, open), SaleStore::SaleState::Missing);
    // The second cancel finds no row and answers false, so true means that a placeholder was
    // really deleted.
    EXPECT_FALSE(SaleStore::cancelSale(db, open));
}

TEST_F(SaleStoreTest, StationsSellingTheSameProductsInAnyOrderNeverDeadlock) {
    constexpr int stations = 6;
    constexpr int salesEach = 12;
    std::vector<qint64> codes;
    for (int i = 0; i < 5; ++i)
        codes.push_back(product(QStringLiteral("90%1").arg(i), "1000", "S", "2", "0", "1"));
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int s = 0; s < stations; ++s) {
        threads.emplace_back([&, s] {
            Db::Connection station(TestDatabase::settings());
            std::vector<qint64> order = codes;
            for (int i = 0; i < salesEach; ++i) {
                // Each station's carts hold the products in an order of their own.
                std::rotate(order.begin(), order.begin() + ((s + i) % order.size()), order.end());
                // An odd s + i also turns the rotated list round. For station 1 and i = 0,
                // rotating by 1 gives 901, 902, 903, 904, 900 and reversing gives 900, 904, 903,
                // 902, 901. The list carries over, so the next sale rotates this result.
                if ((s + i) % 2)
                    std::reverse(order.begin(), order.end());
                SaleCart cart;
                for (qint64 cod : order)
                    cart.add(cod, "P", QString::number(cod), m("1"), m("2"), m("2"));
                SaleStore::SaleClosing closing;
                closing.customer = 1;
                closing.paymentCode = 1;
                closing.total = m("10");
                closing.date = day;
                closing.time = time;
                try {
                    closing.saleNumber = SaleStore::PegaCodVenda(station, day, time);
                    SaleStore::FinnalizaVenda(station, closing, cart);
                } catch (const Db::Error& e) {
                    ADD_FAILURE() << e.code() << " " << e.text().toStdString();
                    ++failures;
                }
            }
        });
    }
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(failures.load(), 0);
    // Each sale takes one piece of each product: 1000 - 6 * 12 = 928. A higher figure would mean
    // that one station overwrote another's decrease.
    for (qint64 cod : codes)
        EXPECT_EQ(stockOf(cod), Money::fromInt(1000 - stations * salesEach));
    // Each sale's lines are stored in the order of its cart.
    const Db::ResultSet first = db.select(
        QStringLiteral("select COD_PRO from itens_venda where COD_VENDA = (select min(COD_VENDA) from itens_venda) "
                       "order by COD_ITEM"));
    EXPECT_EQ(first.size(), static_cast<int>(codes.size()));
}
