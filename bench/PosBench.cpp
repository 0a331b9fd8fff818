// Benchmarks of the point of sale's hot paths, each beside its floor: the same
// statements through the bare client library. Needs a MariaDB server of ours on
// ORVIA_BENCH_PORT (bench.sh starts one); the databases are made and seeded here.

#include "BareClient.h"
#include "IniFile.h"
#include "DatabaseSetup.h"
#include "LookupWindow.h"
#include "Memory.h"
#include "NamedParameters.h"
#include "Passwords.h"
#include "SaleCart.h"
#include "SaleStore.h"
#include "Seed.h"
// Both programs have a product search of this name: each by its own folder.
#include "../backoffice/registrations/UFrmConsProduto.h"
#include "../pointofsale/UFrmConsProduto.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <random>

using namespace Pellion;

namespace {

unsigned g_port = 0;

// A seeded database and the server that holds it: this machine's on loopback, or the
// shop's server across the delaying link (network mode, as user root2).
struct Catalogue {
    QString db;
    int products;
    QString label;
    QString host = QStringLiteral("localhost");
    unsigned port = 0;
    QString user = QStringLiteral("root");
};

// The passwords of root and of the network account, from the settings file of the
// benchmark's installation (ORVIA_BENCH_SETTINGS).
QString passwordOf(const Catalogue& c) {
    const IniFile settings(qEnvironmentVariable("ORVIA_BENCH_SETTINGS"));
    return c.user == QLatin1String("root2") ? settings.readString(QStringLiteral("rede"), QStringLiteral("Senha"))
                                             : settings.readString(QStringLiteral("banco"), QStringLiteral("Senha"));
}

Db::ConnectionSettings settingsFor(const Catalogue& c, const QString& db) {
    Db::ConnectionSettings s;
    s.host = c.host;
    s.port = c.port ? c.port : g_port;
    s.user = c.user;
    s.password = passwordOf(c);
    s.database = db;
    return s;
}
Db::ConnectionSettings settingsFor(const Catalogue& c) { return settingsFor(c, c.db); }

std::vector<Catalogue>& catalogues() {
    static std::vector<Catalogue> all{{"bench_10k", 10000, "10k"}, {"bench_100k", 100000, "100k"},
                                      {"bench_1m", 1000000, "1m"}};
    return all;
}

// A database with no products (and no sales), for the back office's start.
const Catalogue kEmpty{"bench_vazio", 0, "vazio"};

// The catalogue across the network, when bench.sh made the link.
std::optional<Catalogue>& networkCatalogue() {
    static std::optional<Catalogue> net;
    return net;
}

std::string hostOf(const Catalogue& c) {
    return c.host == QLatin1String("localhost") ? std::string("127.0.0.1") : c.host.toStdString();
}

// Reads the whole catalogue once, so that the look-ups measure a server that has been
// selling for a while (its pages in memory), not its first minutes after a start.
void warm(const Catalogue& c) {
    Db::Connection db(settingsFor(c));
    db.select(QStringLiteral("select sum(QUANT_ESTOQ) as s from produto"));
    db.select(QStringLiteral("select count(*) as n from produto force index (idx_produto_barra) "
                             "where CODIGO_BARRA_PRO >= ''"));
}

void prepare(const Catalogue& c) {
    Db::Connection root(settingsFor(c, QString()));
    {
        if (DatabaseSetup::databaseExists(root, c.db)) {
            Db::Connection db(settingsFor(c));
            // Made by this version of the seed: its brands are there.
            if (db.select(QStringLiteral("select count(*) as n from produto")).rows[0][u"n"].toInt() == c.products &&
                db.select(QStringLiteral("select count(*) as n from marcas")).rows[0][u"n"].toInt() == 16) {
                // The network account may not change the schema: the server's root
                // seeded (and upgraded) the shop's catalogue.
                if (c.user != QLatin1String("root2"))
                    DatabaseSetup::upgradeDatabase(db);
                return;
            }
            DatabaseSetup::dropDatabase(root, c.db);
        }
        std::cerr << "Preparando " << c.db.toStdString() << " em " << hostOf(c) << " (" << c.products
                  << " produtos)..." << std::endl;
        DatabaseSetup::createDatabase(root, c.db);
        Db::Connection db(settingsFor(c));
        BenchSeed::Sizes sizes;
        sizes.products = c.products;
        BenchSeed::seed(db, sizes);
    }
}

using Clock = std::chrono::steady_clock;

// Median and 99th percentile of the timed iterations, in milliseconds.
void percentiles(benchmark::State& state, std::vector<double>& samples) {
    if (samples.empty())
        return;
    std::sort(samples.begin(), samples.end());
    auto at = [&](double q) { return samples[std::min(samples.size() - 1, static_cast<size_t>(q * samples.size()))]; };
    // With several threads each reports its own figures; the table shows their mean.
    state.counters["p50_ms"] = benchmark::Counter(at(0.50), benchmark::Counter::kAvgThreads);
    state.counters["p99_ms"] = benchmark::Counter(at(0.99), benchmark::Counter::kAvgThreads);
}

double msSince(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// --- barcode look-up: one look-up per character typed, then the quantity confirm ---

void ownLookup(benchmark::State& state, Catalogue c) {
    Db::Connection db(settingsFor(c));
    std::mt19937 rng(42);
    std::vector<double> samples;
    for (auto _ : state) {
        const QString barcode = BenchSeed::barcodeOf(static_cast<int>(rng() % c.products) + 1);
        const auto t0 = Clock::now();
        for (int i = 1; i <= barcode.size(); ++i)
            benchmark::DoNotOptimize(SaleStore::productsByBarcode(db, barcode.left(i)));
        benchmark::DoNotOptimize(SaleStore::productsByBarcode(db, barcode)); // Enter in the quantity
        samples.push_back(msSince(t0));
    }
    percentiles(state, samples);
}

void floorLookup(benchmark::State& state, Catalogue c) {
    BareConnection db(hostOf(c).c_str(), c.port ? c.port : g_port, c.db.toUtf8().constData(), c.user.toUtf8().constData(),
                      passwordOf(c).toUtf8().constData());
    BareStatement lookup(db, "select COD_PRO, CODIGO_BARRA_PRO, TP_PRODUTO, NOME_PRO, COD_UNI_SAI, PRECO_VAREJO, "
                             "PRECO_PROMOCAO, QUANT_ESTOQ, ATIVO_PRO, CONTROLA_ESTOQUE_PRO from produto "
                             "where CODIGO_BARRA_PRO = ? and ATIVO_PRO = 'S'");
    std::mt19937 rng(42);
    std::vector<double> samples;
    for (auto _ : state) {
        const std::string barcode = BenchSeed::barcodeOf(static_cast<int>(rng() % c.products) + 1).toStdString();
        const auto t0 = Clock::now();
        for (size_t i = 1; i <= barcode.size(); ++i) {
            lookup.text(0, barcode.substr(0, i));
            benchmark::DoNotOptimize(lookup.run());
        }
        lookup.text(0, barcode);
        benchmark::DoNotOptimize(lookup.run());
        samples.push_back(msSince(t0));
    }
    percentiles(state, samples);
}

// --- finishing a sale ---

const QDate kToday = QDate::currentDate();

// The client the finishes sell to on credit (client 2) has credit for every iteration,
// however many the run makes.
void creditForTheRun(Db::Connection& db) {
    db.execute(QStringLiteral("update cliente set LIMITE_CLI = 90000000000, LIMITE_DISPONIVEL = 90000000000 "
                              "where COD_CLI = 2"));
}

void ownFinish(benchmark::State& state, int lines, Catalogue c) {
    Db::Connection db(settingsFor(c));
    creditForTheRun(db);
    std::mt19937 rng(7);
    std::vector<double> samples;
    for (auto _ : state) {
        state.PauseTiming();
        SaleCart cart;
        for (int i = 0; i < lines; ++i) {
            const int n = static_cast<int>(rng() % c.products) + 1;
            cart.add(n, QStringLiteral("PRODUTO"), BenchSeed::barcodeOf(n), Money::fromInt(1), Money::fromInt(5),
                     Money::fromInt(5));
        }
        SaleStore::SaleClosing sale;
        sale.saleNumber = SaleStore::PegaCodVenda(db, kToday, QTime::currentTime());
        sale.customer = 2;
        sale.paymentCode = 2;
        sale.total = cart.total();
        sale.date = kToday;
        sale.time = QTime::currentTime();
        sale.daysToReceive = 1;
        sale.lowerCredit = true;
        state.ResumeTiming();
        const auto t0 = Clock::now();
        SaleStore::FinnalizaVenda(db, sale, cart);
        samples.push_back(msSince(t0));
    }
    percentiles(state, samples);
}

void floorFinish(benchmark::State& state, int lines, Catalogue c) {
    BareConnection db(hostOf(c).c_str(), c.port ? c.port : g_port, c.db.toUtf8().constData(), c.user.toUtf8().constData(),
                      passwordOf(c).toUtf8().constData());
    Db::Connection claims(settingsFor(c));
    creditForTheRun(claims);
    BareStatement update(db, "UPDATE VENDAS SET COD_VENDEDOR = ?, TAXACARTAO = ?, COD_CLIENTE = ?, DESCONTO = ?, "
                             "COD_FPGTO = ?, TOTAL = ?, DATA = ?, HORA = ?, OBS = ?, DIAS_RECEBER = ?, TROCO = ? "
                             "WHERE VENDAS.COD_VENDAS = ? AND VENDAS.COD_FPGTO = 0");
    BareStatement product(db, "select * from produto where cod_pro = ?");
    BareStatement stock(db, "select COD_PRO, CODIGO_BARRA_PRO, TP_PRODUTO, NOME_PRO, COD_UNI_SAI, PRECO_VAREJO, "
                            "PRECO_PROMOCAO, QUANT_ESTOQ, ATIVO_PRO, CONTROLA_ESTOQUE_PRO from produto where COD_PRO = ?");
    BareStatement lower(db, "UPDATE produto SET QUANT_ESTOQ = QUANT_ESTOQ - ? WHERE (COD_PRO = ?)");
    BareStatement insert(db, "INSERT INTO ITENS_VENDA(COD_VENDA,COD_PRO,COD_EMP,ORDEM,QUANT_ITEM,VALOR_ITEM, LUCRO, "
                             "NOME_PRO, CODIGO_BARRA_PRO, PRECO_VAREJO, PRECO_PROMOCAO) "
                             "VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    BareStatement credit(db, "update cliente set LIMITE_DISPONIVEL = coalesce(LIMITE_DISPONIVEL, LIMITE_CLI, 0) - ? "
                             "where COD_CLI = ?");
    std::mt19937 rng(7);
    std::vector<double> samples;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<int> codes;
        for (int i = 0; i < lines; ++i)
            codes.push_back(static_cast<int>(rng() % c.products) + 1);
        const qint64 number = SaleStore::PegaCodVenda(claims, kToday, QTime::currentTime());
        const std::string today = kToday.toString(Qt::ISODate).toStdString();
        state.ResumeTiming();
        const auto t0 = Clock::now();
        db.query("START TRANSACTION");
        update.integer(0, 1);
        update.text(1, "0.0000", MYSQL_TYPE_NEWDECIMAL);
        update.integer(2, 2);
        update.text(3, "0.0000", MYSQL_TYPE_NEWDECIMAL);
        update.integer(4, 2);
        update.text(5, std::to_string(5 * lines) + ".0000", MYSQL_TYPE_NEWDECIMAL);
        update.text(6, today);
        update.text(7, "10:00:00");
        update.text(8, "");
        update.integer(9, 1);
        update.text(10, "0.0000", MYSQL_TYPE_NEWDECIMAL);
        update.integer(11, number);
        update.run();
        for (int code : codes) {
            product.integer(0, code);
            product.run();
            stock.text(0, std::to_string(code));
            stock.run();
            if (code % 3 != 0) {
                lower.text(0, "1.0000", MYSQL_TYPE_NEWDECIMAL);
                lower.text(1, std::to_string(code));
                lower.run();
            }
            insert.integer(0, number);
            insert.text(1, std::to_string(code));
            insert.integer(2, 1);
            insert.integer(3, 0);
            insert.text(4, "1.0000", MYSQL_TYPE_NEWDECIMAL);
            insert.text(5, "5.0000", MYSQL_TYPE_NEWDECIMAL);
            insert.text(6, "1.0000", MYSQL_TYPE_NEWDECIMAL);
            insert.text(7, "PRODUTO");
            insert.text(8, "7890000000001");
            insert.text(9, "5.0000", MYSQL_TYPE_NEWDECIMAL);
            insert.text(10, "0.0000", MYSQL_TYPE_NEWDECIMAL);
            insert.run();
        }
        credit.text(0, std::to_string(5 * lines) + ".0000", MYSQL_TYPE_NEWDECIMAL);
        credit.integer(1, 2);
        credit.run();
        if (mysql_commit(db.handle()) != 0)
            throw std::runtime_error("commit");
        samples.push_back(msSince(t0));
    }
    percentiles(state, samples);
}

// --- claiming a sale number, by one station or by eight at once ---

void ownClaim(benchmark::State& state) {
    Db::Connection db(settingsFor(catalogues().front()));
    std::vector<double> samples;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(SaleStore::PegaCodVenda(db, kToday, QTime::currentTime()));
        samples.push_back(msSince(t0));
    }
    percentiles(state, samples);
}

void floorClaim(benchmark::State& state) {
    BareConnection db("127.0.0.1", g_port, catalogues().front().db.toUtf8().constData(), "root",
                      passwordOf(catalogues().front()).toUtf8().constData());
    BareStatement highest(db, "select cod_vendas,(cod_vendas + 1) as novoIdVenda from vendas order by COD_VENDAS desc limit 1");
    BareStatement insert(db, "INSERT INTO VENDAS(COD_VENDAS,COD_VENDEDOR,COD_CLIENTE,COD_FPGTO,TOTAL,DATA,HORA) "
                             "VALUES(?,?,?,?,?,?,?)");
    const std::string today = kToday.toString(Qt::ISODate).toStdString();
    std::vector<double> samples;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (;;) {
            highest.run();
            insert.integer(0, std::stoll(highest.firstValue().empty() ? "0" : highest.firstValue()) + 1);
            insert.integer(1, 1);
            insert.integer(2, 0);
            insert.integer(3, 0);
            insert.text(4, "0.0000", MYSQL_TYPE_NEWDECIMAL);
            insert.text(5, today);
            insert.text(6, "10:00:00");
            if (insert.tryRun())
                break;
            if (insert.errorCode() != 1062)
                throw std::runtime_error("claim");
        }
        samples.push_back(msSince(t0));
    }
    percentiles(state, samples);
}

// --- lists that can be long: the look-ups and the search dialogs ---

using BenchMemory::resetPeak;
using BenchMemory::statusMb;

struct ListCase {
    std::string name;
    Db::PagedStatement statement;
    Db::Params params;
    // The floor's statement when it is not the list's own (a word search's floor is the
    // bare scan of the names, as the server plans it without the index the list walks).
    QString floorSql = {};
};

// What each list shows first, as its window builds it.
std::vector<ListCase> listCases() {
    using Pellion::LookupWindow::everyRow;
    const QString nome = QStringLiteral("NOME"), ativo = QStringLiteral("ATIVO");
    const QString raro = QStringLiteral("%") + QString::fromLatin1(BenchSeed::kRareWord) + QStringLiteral("%");
    const QString comum = QStringLiteral("%") + QString::fromLatin1(BenchSeed::kCommonWord) + QStringLiteral("%");
    // The F3 look-up's word search as the server would read it without the name's index.
    const QString f3Scan = Pellion::LookupWindow::nameSearch(Pellion::TFrmConsProduto::sqlBase(),
                                                             QStringLiteral("P.ATIVO_PRO"), QStringLiteral("P.NOME_PRO"),
                                                             QStringLiteral("P.COD_PRO"), true, false)
                               .text;
    Kordane::PedidoConsulta porNome; // "NOME", empty text, "Ativos", "Decrescente": the dialog's first choices
    porNome.modo = 1;
    porNome.ativo = 0;
    porNome.ordem = 1;
    const Kordane::ConsultaMontada nomes = Kordane::MontaConsulta(Kordane::TFrmConsProduto::Descricao(), porNome);
    Kordane::PedidoConsulta palavra = porNome; // "PALAVRA CHAVE" with the rare word
    palavra.modo = 3;
    palavra.texto = QString::fromLatin1(BenchSeed::kRareWord);
    const Kordane::ConsultaMontada palavras = Kordane::MontaConsulta(Kordane::TFrmConsProduto::Descricao(), palavra);
    Kordane::PedidoConsulta palavraComum = palavra; // "PALAVRA CHAVE" with the word of one name in a hundred
    palavraComum.texto = QString::fromLatin1(BenchSeed::kCommonWord);
    const Kordane::ConsultaMontada comuns = Kordane::MontaConsulta(Kordane::TFrmConsProduto::Descricao(), palavraComum);
    // The back office's search as the server would read it without the name's index.
    Kordane::DescricaoConsulta semIndice = Kordane::TFrmConsProduto::Descricao();
    semIndice.tabelaDoNome.clear();
    const QString buscaScan = Kordane::MontaConsulta(semIndice, palavra).sql;
    const auto f3 = Pellion::TFrmConsProduto::sqlPesquisa(QStringLiteral("S"), false);
    return {
        {"f3-open", everyRow(Pellion::TFrmConsProduto::sqlBase(), QStringLiteral("P.COD_PRO")), {}},
        {"f3-word-1pct", f3, {{ativo, "S"}, {nome, comum}}, f3Scan},
        {"f3-word-20", f3, {{ativo, "S"}, {nome, raro}}, f3Scan},
        {"f3-word-most", f3, {{ativo, "S"}, {nome, "%A%"}}, f3Scan},
        {"search-name", nomes.paginada, nomes.params},
        {"search-word-1pct", comuns.paginada, comuns.params, buscaScan},
        {"search-word-20", palavras.paginada, palavras.params, buscaScan},
    };
}

// The report statements of a year of sales, as their windows land: each runs through
// the program's own query and, as its floor, through the bare client, on the
// million-product catalogue. Add one line per statement, with its parameters.
std::vector<ListCase> reportStatements() {
    return {};
}

void reportPeak(benchmark::State& state, double peak, int rows) {
    state.counters["peak_mb"] = peak;
    state.counters["rows"] = rows;
}

// The first screen: the statement's first page, as the window opens it.
void ownList(benchmark::State& state, Catalogue c, ListCase lc) {
    Db::Connection db(settingsFor(c));
    std::vector<double> samples;
    double peak = 0;
    int rows = 0;
    for (auto _ : state) {
        const double idle = statusMb("VmRSS");
        resetPeak();
        const auto t0 = Clock::now();
        Db::Query q(db);
        if (lc.statement.empty())
            q.setSql(lc.statement.text);
        else
            q.setPaged(lc.statement);
        q.params() = lc.params;
        q.open();
        rows = q.recordCount();
        samples.push_back(msSince(t0));
        peak = std::max(peak, statusMb("VmHWM") - idle);
    }
    percentiles(state, samples);
    reportPeak(state, peak, rows);
}

// The floor: the whole statement through the bare client, every row fetched.
void floorList(benchmark::State& state, Catalogue c, ListCase lc) {
    BareConnection db(hostOf(c).c_str(), c.port ? c.port : g_port, c.db.toUtf8().constData(), c.user.toUtf8().constData(),
                      passwordOf(c).toUtf8().constData());
    const Db::ParsedStatement parsed =
        Db::parseNamedParameters(lc.floorSql.isEmpty() ? lc.statement.text : lc.floorSql);
    BareStatement statement(db, parsed.sql.toUtf8().constData());
    for (qsizetype i = 0; i < parsed.parameterNames.size(); ++i) {
        const Db::Value* v = lc.params.find(parsed.parameterNames[i]);
        if (v && v->type() == Db::Type::Integer)
            statement.integer(static_cast<size_t>(i), v->toInt());
        else
            statement.text(static_cast<size_t>(i), v ? v->toString().toStdString() : std::string());
    }
    std::vector<double> samples;
    double peak = 0;
    unsigned long long rows = 0;
    for (auto _ : state) {
        const double idle = statusMb("VmRSS");
        resetPeak();
        const auto t0 = Clock::now();
        rows = statement.run();
        samples.push_back(msSince(t0));
        peak = std::max(peak, statusMb("VmHWM") - idle);
    }
    percentiles(state, samples);
    reportPeak(state, peak, static_cast<int>(rows));
}

// Prints every pair of own code and floor as time and ratio once all have run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Plain text: the table goes to logs and files as well as to terminals.
    RatioReporter() : ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.run_type != Run::RT_Iteration)
                continue;
            Row row;
            row.mean = r.GetAdjustedRealTime();
            if (auto it = r.counters.find("p50_ms"); it != r.counters.end())
                row.p50 = it->second.value;
            if (auto it = r.counters.find("p99_ms"); it != r.counters.end())
                row.p99 = it->second.value;
            if (auto it = r.counters.find("peak_mb"); it != r.counters.end())
                row.peak = it->second.value;
            std::string name = r.benchmark_name();
            for (const char* noise : {"/iterations:", "/real_time", "/threads:"}) // keep the name as registered
                if (const auto at = name.find(noise); at != std::string::npos)
                    name.erase(at);
            rows_[name] = row;
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n%-28s %10s %10s %10s %10s %8s %9s %9s\n", "benchmark", "p50 ms", "p99 ms", "floor p50",
                    "floor p99", "ratio", "peak MB", "floor MB");
        for (const auto& [name, row] : rows_) {
            const auto at = name.find("/own/");
            if (at == std::string::npos)
                continue;
            std::string floorName = name;
            floorName.replace(at, 5, "/floor/");
            const auto f = rows_.find(floorName);
            if (f == rows_.end()) {
                std::printf("%-28s %10.3f %10.3f\n", name.c_str(), row.p50, row.p99);
                continue;
            }
            std::printf("%-28s %10.3f %10.3f %10.3f %10.3f %8.2f", name.c_str(), row.p50, row.p99, f->second.p50,
                        f->second.p99, f->second.p50 > 0 ? row.p50 / f->second.p50 : 0.0);
            if (row.peak >= 0)
                std::printf(" %9.1f %9.1f", row.peak, f->second.peak);
            std::printf("\n");
        }
        std::fflush(stdout);
    }

private:
    struct Row {
        double mean = 0, p50 = 0, p99 = 0, peak = -1;
    };
    std::map<std::string, Row> rows_;
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    g_port = qEnvironmentVariableIntValue("ORVIA_BENCH_PORT");
    if (g_port == 0) {
        std::cerr << "ORVIA_BENCH_PORT não definido (use ./bench.sh)" << std::endl;
        return 2;
    }
    // Only the seeding of one catalogue (bench.sh seeds the shop's server this way, as
    // its root, from inside the server's network namespace).
    if (const QString only = qEnvironmentVariable("ORVIA_BENCH_SEED_ONLY"); !only.isEmpty()) {
        for (const Catalogue& c : catalogues())
            if (c.db == only)
                prepare(c);
        return 0;
    }
    for (const Catalogue& c : catalogues())
        prepare(c);
    prepare(kEmpty);
    for (const Catalogue& c : catalogues())
        warm(c);
    if (const QString host = qEnvironmentVariable("ORVIA_BENCH_NET_HOST"); !host.isEmpty()) {
        Catalogue net{"bench_10k", 10000, "net-10k", host,
                      static_cast<unsigned>(qEnvironmentVariableIntValue("ORVIA_BENCH_NET_PORT")), "root2"};
        prepare(net);
        networkCatalogue() = net;
    }

    std::vector<Catalogue> lookups = catalogues();
    if (networkCatalogue())
        lookups.push_back(*networkCatalogue());
    // Across the delaying link every statement costs milliseconds: fixed counts keep
    // the run short.
    auto across = [](benchmark::internal::Benchmark* b, const Catalogue& c, int iterations) {
        if (c.host != QLatin1String("localhost"))
            b->Iterations(iterations);
    };
    for (const Catalogue& c : lookups) {
        const std::string size = c.label.toStdString();
        across(benchmark::RegisterBenchmark(("lookup/own/" + size).c_str(), ownLookup, c)->Unit(benchmark::kMillisecond), c, 300);
        across(benchmark::RegisterBenchmark(("lookup/floor/" + size).c_str(), floorLookup, c)->Unit(benchmark::kMillisecond), c, 300);
    }
    std::vector<std::pair<std::string, Catalogue>> finishes{{"", catalogues().front()}};
    if (networkCatalogue())
        finishes.emplace_back("net-", *networkCatalogue());
    for (const auto& [prefix, c] : finishes) {
        for (int lines : {1, 10, 50}) {
            const std::string name = prefix + std::to_string(lines) + "lines";
            const int iterations = lines == 1 ? 300 : lines == 10 ? 60 : 20;
            across(benchmark::RegisterBenchmark(("finish/own/" + name).c_str(), ownFinish, lines, c)
                       ->Unit(benchmark::kMillisecond), c, iterations);
            across(benchmark::RegisterBenchmark(("finish/floor/" + name).c_str(), floorFinish, lines, c)
                       ->Unit(benchmark::kMillisecond), c, iterations);
        }
    }
    for (int stations : {1, 8}) {
        const std::string suffix = std::to_string(stations) + "stations";
        benchmark::RegisterBenchmark(("claim/own/" + suffix).c_str(), ownClaim)
            ->Unit(benchmark::kMillisecond)->Threads(stations)->UseRealTime();
        benchmark::RegisterBenchmark(("claim/floor/" + suffix).c_str(), floorClaim)
            ->Unit(benchmark::kMillisecond)->Threads(stations)->UseRealTime();
    }

    // The long lists on the million products: few iterations, as a floor reads them all.
    const Catalogue& million = catalogues().back();
    std::vector<ListCase> lists = listCases();
    for (const ListCase& r : reportStatements())
        lists.push_back({"report-" + r.name, r.statement, r.params});
    for (const ListCase& lc : lists) {
        benchmark::RegisterBenchmark(("list/own/" + lc.name).c_str(), ownList, million, lc)
            ->Unit(benchmark::kMillisecond)->Iterations(5);
        benchmark::RegisterBenchmark(("list/floor/" + lc.name).c_str(), floorList, million, lc)
            ->Unit(benchmark::kMillisecond)->Iterations(3);
    }

    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
