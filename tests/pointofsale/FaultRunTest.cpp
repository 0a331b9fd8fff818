// The fault run: eight stations finish sales of the same products, in carts of their
// own order, on a server of the run's own that is killed and started again several
// times under them. Whatever the stations were doing when the server went, the
// stock is exact, no sale is stored by half, no stored sale is lost or deleted, and
// no deadlock reaches a station. Bounded: a few cycles of a couple of seconds.
#include "DatabaseSetup.h"
#include "NumberFormat.h"
#include "PrivateServer.h"
#include "SaleStore.h"

#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <thread>

using namespace Pellion;

namespace {

constexpr int kStations = 8;
constexpr int kKills = 3;
constexpr int kProducts = 6;
constexpr int kStock = 100000;

struct Ledger {
    std::mutex lock;
    std::map<qint64, Money> stored; // sale number -> total, as the stations know them
    std::set<qint64> cancelled;
};

class Station {
public:
    Station(int id, const Db::ConnectionSettings& settings, const std::vector<qint64>& products, Ledger& ledger,
            std::atomic<bool>& stop)
        : db_(settings), random_(static_cast<unsigned>(id) * 7919u + 1u), products_(products), ledger_(ledger),
          stop_(stop) {}

    std::atomic<int> deadlocks{0};
    std::atomic<int> finished{0};
    std::string unexpected;

    void run() {
        while (!stop_) {
            qint64 number = 0;
            try {
                number = SaleStore::PegaCodVenda(db_, today(), QTime(10, 0));
            } catch (const Db::Error& e) {
                note(e);
                pause();
                continue;
            }
            const SaleCart cart = someCart();
            SaleStore::SaleClosing closing;
            closing.saleNumber = number;
            closing.customer = 1;
            closing.paymentCode = 1;
            closing.total = cart.total();
            closing.date = today();
            closing.time = QTime(10, 0);
            closing.daysToReceive = 0;
            if (std::uniform_int_distribution<int>(0, 9)(random_) == 0)
                cancel(number);
            else
                finish(closing, cart);
        }
    }

private:
    static QDate today() { return QDate(2026, 12, 21); }
    void pause() { QThread::msleep(20); }
    void note(const Db::Error& e) {
        if (e.deadlock())
            ++deadlocks;
    }

    SaleCart someCart() {
        std::vector<qint64> order = products_;
        std::shuffle(order.begin(), order.end(), random_);
        order.resize(static_cast<size_t>(std::uniform_int_distribution<int>(1, kProducts)(random_)));
        SaleCart cart;
        for (qint64 cod : order) {
            const Money qtd = Money::fromInt(std::uniform_int_distribution<int>(1, 3)(random_));
            cart.add(cod, QStringLiteral("P"), QString::number(cod), qtd, Money::fromInt(2), VendeItem(qtd, Money::fromInt(2)));
        }
        return cart;
    }

    // What the database holds of the sale, asked until the server answers.
    std::optional<SaleStore::SaleState> state(qint64 number) {
        while (!stop_) {
            try {
                return SaleStore::saleState(db_, number);
            } catch (const Db::Error&) {
                pause();
            }
        }
        return std::nullopt;
    }

    // As the sales screen does: a finish that fails is judged by what is stored, and
    // finished again while the sale is still open.
    void finish(const SaleStore::SaleClosing& closing, const SaleCart& cart) {
        while (!stop_) {
            try {
                SaleStore::FinnalizaVenda(db_, closing, cart);
                record(closing);
                return;
            } catch (const Db::Error& e) {
                note(e);
            }
            const std::optional<SaleStore::SaleState> s = state(closing.saleNumber);
            if (s == SaleStore::SaleState::Finished) {
                record(closing);
                return;
            }
            if (s != SaleStore::SaleState::Open) {
                if (s)
                    unexpected = "a sale being finished vanished";
                return;
            }
            pause();
        }
    }

    void cancel(qint64 number) {
        while (!stop_) {
            try {
                if (SaleStore::cancelSale(db_, number)) {
                    std::lock_guard<std::mutex> g(ledger_.lock);
                    ledger_.cancelled.insert(number);
                    return;
                }
            } catch (const Db::Error& e) {
                note(e);
            }
            // Not deleted, or no answer: gone already (a lost answer) or still there.
            const std::optional<SaleStore::SaleState> s = state(number);
            if (s == SaleStore::SaleState::Missing) {
                std::lock_guard<std::mutex> g(ledger_.lock);
                ledger_.cancelled.insert(number);
                return;
            }
            if (s == SaleStore::SaleState::Finished) {
                unexpected = "a cancelled sale was stored";
                return;
            }
            pause();
        }
    }

    void record(const SaleStore::SaleClosing& closing) {
        ++finished;
        std::lock_guard<std::mutex> g(ledger_.lock);
        ledger_.stored[closing.saleNumber] = closing.total;
    }

    Db::Connection db_;
    std::mt19937 random_;
    std::vector<qint64> products_;
    Ledger& ledger_;
    std::atomic<bool>& stop_;
};

TEST(FaultRun, StationsSellingWhileTheServerIsKilledLoseNothingAndCountNothingTwice) {
    PrivateServer server(QStringLiteral("127.0.0.1"), 0, true);
    QString error;
    ASSERT_TRUE(server.start(&error)) << error.toStdString();
    Db::ConnectionSettings settings = server.rootSettings();
    {
        Db::Connection root(settings);
        DatabaseSetup::createDatabase(root, QStringLiteral("rovirozur"));
    }
    settings.database = QStringLiteral("rovirozur");
    settings.connectTimeoutSeconds = 2;
    settings.readTimeoutSeconds = 20;
    Db::Connection check(settings);
    std::vector<qint64> products;
    for (int i = 0; i < kProducts; ++i)
        products.push_back(static_cast<qint64>(
            check.execute(QStringLiteral("insert into produto (CODIGO_BARRA_PRO, TP_PRODUTO, NOME_PRO, DESC_CUPOM, "
                                         "COD_MARC, COD_SEC, COD_GRUP, COD_SGRUP, COD_UNI_ENT, COD_UNI_SAI, PRECO_VAREJO, "
                                         "PRECO_PROMOCAO, PRECO_PRAZO, QUANT_ESTOQ, CONTROLA_ESTOQUE_PRO, ATIVO_PRO) "
                                         "values (:B, '', 'P', 'P', 1, 1, 0, 0, 1, 1, 2, 0, 1, :Q, 'S', 'S')"),
                          {{"B", QStringLiteral("80%1").arg(i)}, {"Q", kStock}})
                .insertId));
    check.close();

    Ledger ledger;
    std::atomic<bool> stop{false};
    std::vector<std::unique_ptr<Station>> stations;
    std::vector<std::thread> threads;
    for (int i = 0; i < kStations; ++i) {
        stations.push_back(std::make_unique<Station>(i, settings, products, ledger, stop));
        threads.emplace_back([s = stations.back().get()] { s->run(); });
    }
    for (int kill = 0; kill < kKills; ++kill) {
        QThread::msleep(1200);
        server.kill();
        QThread::msleep(200);
        ASSERT_TRUE(server.start(&error)) << error.toStdString();
    }
    QThread::msleep(1000);
    stop = true;
    for (auto& t : threads)
        t.join();

    int deadlocks = 0;
    int finished = 0;
    for (const auto& s : stations) {
        EXPECT_EQ(s->unexpected, "");
        deadlocks += s->deadlocks;
        finished += s->finished;
    }
    EXPECT_EQ(deadlocks, 0) << "deadlocks reached the stations";
    EXPECT_GT(finished, 3 * kStations) << "the stations hardly sold";

    // Every sale the stations know as stored is there, whole; nothing else is stored.
    const Db::ResultSet sales =
        check.select(QStringLiteral("select v.COD_VENDAS, v.COD_FPGTO, v.TOTAL, count(i.COD_ITEM) as linhas, "
                                    "coalesce(sum(i.VALOR_ITEM), 0) as soma from vendas v left join itens_venda i "
                                    "on i.COD_VENDA = v.COD_VENDAS group by v.COD_VENDAS, v.COD_FPGTO, v.TOTAL"));
    std::map<qint64, Money> stored;
    for (const Db::Row& r : sales.rows) {
        const qint64 n = r[u"COD_VENDAS"].toInt();
        if (r[u"COD_FPGTO"].toInt() == 0) {
            EXPECT_EQ(r[u"linhas"].toInt(), 0) << "a placeholder with lines: sale " << n;
            continue;
        }
        EXPECT_GT(r[u"linhas"].toInt(), 0) << "a sale stored without its lines: " << n;
        EXPECT_EQ(r[u"soma"].toMoney(), r[u"TOTAL"].toMoney()) << "a sale stored by half: " << n;
        stored[n] = r[u"TOTAL"].toMoney();
    }
    EXPECT_EQ(stored, ledger.stored);
    // Cancels ran too (a cancelled number may be claimed again by the next sale).
    EXPECT_FALSE(ledger.cancelled.empty());

    // The stock is exactly what the stored lines took.
    for (qint64 cod : products) {
        const Db::Row r = check
                              .select(QStringLiteral("select p.QUANT_ESTOQ, (select coalesce(sum(QUANT_ITEM), 0) from "
                                                     "itens_venda where COD_PRO = p.COD_PRO) as vendido from produto p "
                                                     "where p.COD_PRO = :C"),
                                      {{"C", cod}})
                              .rows.at(0);
        EXPECT_EQ(r[u"QUANT_ESTOQ"].toMoney() + r[u"vendido"].toMoney(), Money::fromInt(kStock)) << "product " << cod;
    }
}

} // namespace
