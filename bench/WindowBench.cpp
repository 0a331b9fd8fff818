// Benchmarks of the back office's windows as a shop that has grown meets them: the
// product window, the stock inventory, the profit, commission and quantity-sold
// reports, on a million products and a year of sales (bench_1m, seeded by bench_pos
// or here). Each window is driven as the user drives it, offscreen, and timed from
// the key or click to its first screen (a report: its first page drawn); beside it
// stands its floor, the same statements through the bare client library with every
// row fetched, and the memory the window took above the program's size before it.
// Needs a MariaDB server of ours on ORVIA_BENCH_PORT (bench.sh starts one).

#include "BareClient.h"
#include "Comissao.h"
#include "ConsultasEstoque.h"
#include "ConsultasVendas.h"
#include "DatabaseSetup.h"
#include "DbWait.h"
#include "LucrosU.h"
#include "Memory.h"
#include "MessageBoxes.h"
#include "NamedParameters.h"
#include "Paths.h"
#include "Report.h"
#include "ReportDocument.h"
#include "ReportOutput.h"
#include "Seed.h"
#include "UFrmConsProduto.h"
#include "UFrmConsultaEstoque.h"
#include "UFrmProdutos.h"
#include "UFrmRelVendas.h"
#include "Udm.h"
#include "VendasStore.h"
#include "WaitDialog.h"

#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

using namespace Kordane;

namespace {

// The windows, the floors and the seeding all take the database name from here, so both sides of a
// ratio read the same rows.
const QString kBanco = QStringLiteral("bench_1m");

Db::ConnectionSettings settings(const QString& database) { return BenchSeed::settings(database); }

// The million products and their year of sales, made here when bench_pos has not.
void prepare() {
    // This connection names no database, because the one wanted may not exist yet.
    Db::Connection server(settings(QString()));
    if (DatabaseSetup::databaseExists(server, kBanco)) {
        Db::Connection db(settings(kBanco));
        // An existing database is kept at exactly 1000000 products; one with 10000, for instance,
        // is dropped below and seeded from nothing.
        if (db.select(QStringLiteral("select count(*) as n from produto")).rows[0][u"n"].toInt() == 1000000) {
            DatabaseSetup::upgradeDatabase(db);
            return;
        }
        DatabaseSetup::dropDatabase(server, kBanco);
    }
    std::cerr << "Preparando " << kBanco.toStdString() << " (1000000 produtos)..." << std::endl;
    DatabaseSetup::createDatabase(server, kBanco);
    Db::Connection db(settings(kBanco));
    // Apart from the products the sizes keep their defaults: 2000 clients and 300 days of 300
    // sales, so 90000 sales of 1 to 30 lines each.
    BenchSeed::Sizes sizes;
    sizes.products = 1000000;
    BenchSeed::seed(db, sizes);
}

using Clock = std::chrono::steady_clock;
// The steady clock does not jump when the system time is adjusted, and the result keeps fractions
// of a millisecond.
double msSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

using BenchMemory::resetPeak;
using BenchMemory::statusMb;

// Takes its vector by value, as sorting must not reorder the caller's timings. An even count gives
// the upper of the two middle values: 1, 2, 3, 4 gives index 2, so 3. No timings gives 0, which
// report() checks before it divides.
double median(std::vector<double> v) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// One measure: the median time of its runs and the largest memory a run took above
// the size before it.
struct Measure {
    // One entry a run, in the order they ran.
    std::vector<double> ms;
    // Starting at 0, it stays there if no run rises above its idle size.
    double peakMb = 0;
};

// Runs the work the given number of times, with the clock around the work alone. Events that the
// work posts are timed just when the work itself calls processEvents(); otherwise they are left
// for the next run's untimed drain.
Measure measure(int runs, const std::function<void()>& work) {
    Measure m;
    for (int i = 0; i < runs; ++i) {
        // Drains what the previous run or the set-up left in the event queue, which would
        // otherwise be charged to this run if its work processes events.
        QCoreApplication::processEvents();
        // VmHWM is a high-water mark, so it has to be reset before the run or an older, higher
        // peak would be counted. With 200 MB resident here and a peak of 260 MB during the work,
        // the run took 60 MB.
        resetPeak();
        const double idle = statusMb("VmRSS");
        const auto t0 = Clock::now();
        work();
        // The time is stored before the memory is read, so reading the memory figures is not
        // timed.
        m.ms.push_back(msSince(t0));
        // Keeps the worst run, unlike the times, which are reduced to their median.
        m.peakMb = std::max(m.peakMb, statusMb("VmHWM") - idle);
    }
    return m;
}

// The floor: statements through the bare client, every row fetched, parameters bound
// as the program binds them (dates and texts as text, whole numbers as integers).
struct Statement {
    QString sql;
    Db::Params params;
};

// Connects, parses and binds before measure() starts, so the timed part is nothing but the run()
// calls. The result therefore leaves out the cost of connecting, which a window working on an open
// connection does not pay either.
Measure floorOf(int runs, const std::vector<Statement>& statements) {
    const Db::ConnectionSettings s = settings(kBanco);
    // The address is numeric because the MariaDB client library takes "localhost" to mean the Unix
    // socket and would then ignore the port.
    BareConnection db("127.0.0.1", s.port, kBanco.toUtf8().constData(), "root", s.password.toUtf8().constData());
    std::vector<std::unique_ptr<BareStatement>> prepared;
    for (const Statement& st : statements) {
        const Db::ParsedStatement parsed = Db::parseNamedParameters(st.sql);
        auto bare = std::make_unique<BareStatement>(db, parsed.sql.toUtf8().constData());
        // The parser replaces names by positions: entry i of parameterNames is the name whose
        // value is bound at position i.
        for (qsizetype i = 0; i < parsed.parameterNames.size(); ++i) {
            // A name with no value in the statement's parameters is bound as empty text, not as
            // null.
            const Db::Value* v = st.params.find(parsed.parameterNames[i]);
            // Integers stay integers, dates go as ISO text such as 2025-03-09, and the remaining
            // types go as their text form.
            if (v && v->type() == Db::Type::Integer)
                bare->integer(static_cast<size_t>(i), v->toInt());
            else if (v && v->type() == Db::Type::Date)
                bare->text(static_cast<size_t>(i), v->toDate().toString(Qt::ISODate).toStdString());
            else
                bare->text(static_cast<size_t>(i), v ? v->toString().toStdString() : std::string());
        }
        prepared.push_back(std::move(bare));
    }
    // One run executes the whole list in order, so its time is the sum of the statements: the
    // seven that show a product count as one measure.
    return measure(runs, [&] {
        for (auto& st : prepared)
            st->run();
    });
}

// Answers every question with its default and keeps no message.
class SilentBoxes : public MessageBoxes {
public:
    // Messages are dropped unless ORVIA_BENCH_MENSAGENS is set, which helps to find out why a
    // window did not do what a measure expected.
    void show(Icon, const QString&, const QString& text) override {
        if (qEnvironmentVariableIsSet("ORVIA_BENCH_MENSAGENS"))
            std::cerr << "[mensagem] " << text.toStdString() << std::endl;
    }
    // Returning at once matters here: a modal question in an offscreen run would wait for a click
    // that nobody can make.
    Answer ask(Icon, const QString&, const QString&, Buttons, Answer defaultAnswer) override { return defaultAnswer; }
};

// In place of the preview window: the report's first page is drawn as the preview
// draws it, and the document kept.
class FirstPage : public ReportViewer {
public:
    // Runs inside the click that asked for the report, so the layout and drawing of the first page
    // fall within the caller's timing.
    void show(QWidget*, std::shared_ptr<ReportDocument> document, ReportExports) override {
        document->layoutUntil(2);
        // A report without pages has no page 0 to draw.
        if (document->pageCount() > 0)
            renderReportPage(*document, 0, 96);
        // Shared ownership keeps the document alive after show() returns, so inventario() can
        // write the same one to PDF. The next report replaces it.
        last = std::move(document);
    }
    bool print(QWidget*, std::shared_ptr<ReportDocument>) override { return false; }
    std::shared_ptr<ReportDocument> last;
};

struct Line {
    std::string name;
    Measure own;
    Measure floor;
    bool hasFloor = true;
};
std::vector<Line> g_lines;

void report(const std::string& name, const Measure& own, const Measure* floor) {
    Line l{name, own, floor ? *floor : Measure{}, floor != nullptr};
    g_lines.push_back(l);
    std::printf("%-46s %9.1f ms %8.1f MB", name.c_str(), median(own.ms), own.peakMb);
    if (floor)
        std::printf("   chão %9.1f ms %8.1f MB   razão %5.2f", median(floor->ms), floor->peakMb,
                    median(floor->ms) > 0 ? median(own.ms) / median(floor->ms) : 0.0);
    std::printf("\n");
    std::fflush(stdout);
}

// Copies the shipped templates where the windows look for them.
void installTemplates() {
    const QDir dir(QStringLiteral(ORVIA_REPORT_TEMPLATES));
    for (const QFileInfo& f : dir.entryInfoList({QStringLiteral("*.fr3")}, QDir::Files))
        for (const QString& pasta : {Paths::installDir(), Paths::programDir()}) {
            QDir().mkpath(pasta);
            const QString alvo = pasta + QLatin1Char('/') + f.fileName();
            // QFile::copy() refuses to overwrite, so an older copy of the template has to go
            // first.
            QFile::remove(alvo);
            QFile::copy(f.filePath(), alvo);
        }
}

QDate today() { return QDate::currentDate(); }

// --- the product window

void produtos(TDmDados& dm) {
    std::printf("\nJanela de produtos (1 milhão de produtos):\n");
    resetPeak();
    const double idle = statusMb("VmRSS");
    // Declared outside the timed lambda so that the window opened there lives on for the measures
    // that follow.
    std::unique_ptr<TFrmProdutos> janela;
    // A single run, as it times building the window, showing it and handling the events this
    // leaves pending.
    const Measure aberta = measure(1, [&] {
        janela = std::make_unique<TFrmProdutos>(dm);
        janela->show();
        QCoreApplication::processEvents();
    });
    TFrmProdutos& f = *janela;
    // The code of the product on display, which the floors for saving and editing use as their
    // key.
    const QString primeiro = f.Edit1->text();
    // Its floor: the first product and the names of its codes, as the window shows it.
    const std::vector<Statement> mostra{
        {QStringLiteral("SET STATEMENT join_cache_level=0 FOR ") + TDmDados::kQProd +
             QStringLiteral(" ORDER BY P.COD_PRO LIMIT 2"),
         {}},
        {QStringLiteral("select * from MARCAS where CODIGO = :cod"), {{QStringLiteral("cod"), 1}}},
        {QStringLiteral("select * from SECAO where COD_SEC = :cod"), {{QStringLiteral("cod"), 1}}},
        {QStringLiteral("select * from SECAO_GRUPO where COD_GRUPO = :cod and COD_SEC = :s"),
         {{QStringLiteral("cod"), 1}, {QStringLiteral("s"), 1}}},
        {QStringLiteral("select * from SECAO_GRUPO_SUBGRUPO where COD_SUBGRUPO = :cod and COD_SEC = :s and "
                        "COD_GRUPO = :g"),
         {{QStringLiteral("cod"), 1}, {QStringLiteral("s"), 1}, {QStringLiteral("g"), 1}}},
        {QStringLiteral("select * from UNIDADE_MEDIDA where CODIGO = :cod"), {{QStringLiteral("cod"), 1}}},
        {QStringLiteral("select * from UNIDADE_MEDIDA where CODIGO = :cod"), {{QStringLiteral("cod"), 1}}},
    };
    const Measure chaoMostra = floorOf(5, mostra);
    report("aberta (mostra o 1º produto)", aberta, &chaoMostra);

    const Measure gravar = measure(5, [&] {
        f.BtnAlterarClick();
        f.BtnGravarClick();
    });
    // Its floor: the product's update and the first product shown again.
    std::vector<Statement> grava{{QStringLiteral("update produto set NOME_PRO = NOME_PRO, PRECO_VAREJO = PRECO_VAREJO "
                                                 "where COD_PRO = :C"),
                                  {{QStringLiteral("C"), primeiro.toInt()}}}};
    // The floor of a save is eight statements: the update, which sets columns to their own values,
    // and the seven that show the first product again.
    grava.insert(grava.end(), mostra.begin(), mostra.end());
    const Measure chaoGrava = floorOf(5, grava);
    report("F5 e F3 (grava e mostra o 1º de novo)", gravar, &chaoGrava);

    // Each run ends with a cancel, so the next one starts from a window that is not editing. The
    // floor is one row read by its key.
    const Measure alterar = measure(5, [&] {
        f.BtnAlterarClick();
        f.BtnCancelarClick();
    });
    const Measure chaoLinha =
        floorOf(5, {{QStringLiteral("select * from produto where COD_PRO = :C"), {{QStringLiteral("C"), primeiro.toInt()}}}});
    report("F5 (alterar) e F4", alterar, &chaoLinha);

    // Moving through the search's rows: each row the search moves to is shown.
    dm.QProd.close();
    // Opened afresh so that the moves below start from the first record.
    dm.QProd.open();
    int linha = 0;
    const Measure move = measure(20, [&] {
        // The counter goes up before it is used, so the 20 runs visit records 1 to 20 and no run
        // shows the row of the one before. The move has to come first, as the next line hands over
        // the current record.
        dm.QProd.setRecNo(++linha);
        f.AcompanhaLinha(TFrmConsProduto::Produtos, &dm.QProd.current(), false);
    });
    report("a consulta passa ao produto seguinte", move, &chaoMostra);
    janela.reset();
    QCoreApplication::processEvents();
    std::printf("  memória da janela, no máximo: %.1f MB acima do programa sem ela\n", statusMb("VmHWM") - idle);
}

// --- the stock inventory

void inventario(TDmDados& dm, FirstPage& viewer, QTemporaryDir& out) {
    std::printf("\nInventário de estoque do catálogo inteiro (RelProdutosInventario.fr3):\n");
    // An empty filter, so the floor fetches the inventory of the whole catalogue.
    const auto consulta = consultaEstoque(RelatorioEstoque::Inventario, FiltroProdutos{});
    const Measure chao = floorOf(3, {{consulta->sql, consulta->params}});
    TFrmConsultaEstoque f(dm);
    const Measure primeira = measure(3, [&] {
        // click() calls the connected slots before it returns, so FirstPage has drawn the page by
        // then. Closing the dataset and dropping the document belong to the run too, so each run
        // begins without the rows and pages of the last.
        f.BtnVis->click();
        dm.Q_Produtos_inventario.close();
        viewer.last.reset();
    });
    report("1ª página da prévia", primeira, &chao);

    if (qEnvironmentVariableIsSet("ORVIA_BENCH_SEM_PDF"))
        return;
    // The last timed run dropped its document, so the report is asked for once more, untimed, to
    // have one to write.
    f.BtnVis->click();
    std::shared_ptr<ReportDocument> doc = viewer.last;
    // As the preview's PDF button writes it, with its progress window.
    const Measure pdf = measure(1, [&] {
        ReportProgressWindow progresso(nullptr, QStringLiteral("Gerando o PDF"));
        writeReportPdf(*doc, out.filePath(QStringLiteral("inventario.pdf")), progresso.progress());
    });
    // The count is read after the PDF is written, since the first-page viewer had asked for no
    // more than layoutUntil(2).
    std::printf("  (%d páginas)\n", doc->pageCount());
    report("inteiro em PDF", pdf, nullptr);
    // The viewer and the local pointer both own the document; its memory is freed when the second
    // lets go.
    viewer.last.reset();
    doc.reset();
    dm.Q_Produtos_inventario.close();
}

// --- profit, commission, quantity sold

void lucros(TDmDados& dm) {
    std::printf("\nRelatório de lucros (grade e contagem):\n");
    for (const auto& [nome, inicio] : {std::pair<std::string, QDate>{"o ano", today().addDays(-365)},
                                       std::pair<std::string, QDate>{"um mês", today().addDays(-30)}}) {
        // Both ranges end today. Sales are seeded over 300 days up to the day of seeding, so on a
        // database made today the 365-day range covers them all and the 30-day one about a tenth.
        const Statement s{sqlLucros(), {{QStringLiteral("INICIO"), inicio}, {QStringLiteral("FIM"), today()}}};
        const Measure chao = floorOf(3, {s});
        TfrmLucros f(dm);
        f.show();
        // Set before measuring, so whatever this change makes the window do is not timed.
        f.dt1->setDate(inicio);
        auto roda = [&] {
            {
                // A date edit signals only a real change of date. Moving it to yesterday with its
                // signals blocked makes the step to today a change in each run; without it the
                // second run would set today over today and measure nothing.
                const QSignalBlocker b(f.dt2);
                f.dt2->setDate(today().addDays(-1));
            }
            f.dt2->setDate(today());
        };
        const Measure own = measure(3, roda);
        report("lucros, " + nome + " (1ª tela)", own, &chao);
        const Measure inteira = measure(3, [&] {
            roda();
            // The grid takes further rows while events are processed, so the loop turns the event
            // loop until the model has none left to fetch.
            while (f.Q_Lucros->canFetchMore())
                QCoreApplication::processEvents();
        });
        report("lucros, " + nome + " (a lista inteira e a contagem)", inteira, &chao);
    }
}

void comissao(TDmDados& dm) {
    std::printf("\nComissão do vendedor 1 (grade e total):\n");
    // Seller 1 has the longest list: the seed gives this seller four sales in ten.
    const Db::Params vendedor{{QStringLiteral("VENDEDOR"), 1}};
    // Two statements to a run, the list and its total, because typing the code makes the window
    // show both.
    const Measure chaoTudo = floorOf(3, {{sqlComissao(false), vendedor}, {sqlTotalComissao(false), vendedor}});
    TfrmComissao f(dm);
    f.show();
    const Measure digitado = measure(3, [&] {
        {
            // The field signals only when its text changes, so it is emptied silently first;
            // otherwise typing "1" over "1" in the second run would start no search.
            const QSignalBlocker b(f.EdtCodcLI);
            f.EdtCodcLI->clear();
        }
        f.EdtCodcLI->setText(QStringLiteral("1"));
    });
    report("comissão, código digitado (todas as datas)", digitado, &chaoTudo);
    const Measure inteira = measure(3, [&] {
        {
            const QSignalBlocker b(f.EdtCodcLI);
            f.EdtCodcLI->clear();
        }
        f.EdtCodcLI->setText(QStringLiteral("1"));
        while (f.Comissao->canFetchMore())
            QCoreApplication::processEvents();
    });
    report("comissão, todas as datas (a lista inteira)", inteira, &chaoTudo);
    // A copy, so the seller's parameter stays and the two dates are added to it.
    Db::Params ano = vendedor;
    ano.set(QStringLiteral("INICIO"), today().addDays(-365));
    ano.set(QStringLiteral("FIM"), today());
    const Measure chaoAno = floorOf(3, {{sqlComissao(true), ano}, {sqlTotalComissao(true), ano}});
    // The code field still holds "1" from the runs above, so the dated search is for the same
    // seller as its floor. This first change of date is outside the timing.
    f.dtInicio->setDate(today().addDays(-365));
    const Measure doAno = measure(3, [&] {
        {
            // Yesterday is set without a signal, so that setting today counts as a change in each
            // run.
            const QSignalBlocker b(f.dtFim);
            f.dtFim->setDate(today().addDays(-1));
        }
        f.dtFim->setDate(today());
    });
    report("comissão, o ano", doAno, &chaoAno);
}

void produtosVendidos(TDmDados& dm, FirstPage& viewer) {
    std::printf("\nProdutos vendidos (RelProdutosVendidos.fr3):\n");
    for (const auto& [nome, inicio] : {std::pair<std::string, QDate>{"o ano", today().addDays(-365)},
                                       std::pair<std::string, QDate>{"um mês", today().addDays(-30)}}) {
        const VendasStore::Consulta c = VendasStore::consultaQtdVendida(inicio, today(), std::nullopt);
        // The year is run once and the month three times, for the floor and for the window alike,
        // so both medians rest on equal numbers of runs.
        const Measure chao = floorOf(nome == "o ano" ? 1 : 3, {{c.sql, c.params}});
        TFrmRelVendas f(dm, 1);
        f.show();
        f.EdtDataIni->setDate(inicio);
        f.EdtDataFin->setDate(today());
        const Measure own = measure(nome == "o ano" ? 1 : 3, [&] {
            f.Button2->click();
            // Dropping the document inside the run charges its release to the measure and leaves
            // none for the next run.
            viewer.last.reset();
        });
        report("produtos vendidos, " + nome + " (1ª página)", own, &chao);
    }
}

} // namespace

int main(int argc, char** argv) {
    // The platform has to be chosen before QApplication is built; a value already in the
    // environment wins, for example to watch the windows on a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Declared before the application and the windows, so it is destroyed, and its directory
    // removed, after them.
    QTemporaryDir raiz;
    qputenv("TAVORY_ROOT", raiz.path().toLocal8Bit());
    QApplication app(argc, argv);
    // An unset or non-numeric port reads as 0, and the program ends before it connects to any
    // server.
    if (qEnvironmentVariableIntValue("ORVIA_BENCH_PORT") == 0) {
        std::cerr << "ORVIA_BENCH_PORT não definido (use ./bench.sh)" << std::endl;
        return 2;
    }
    prepare();
    installTemplates();
    // Registered by address, as is the viewer below: both are locals of main and must outlive
    // every window that may call them.
    SilentBoxes boxes;
    setMessageBoxes(&boxes);
    // As the back office waits for a slow statement.
    Db::setWaiter(waitWithDialog);
    FirstPage viewer;
    setReportViewer(&viewer);
    QTemporaryDir out;

    TDmDados dm;
    dm.conexaoA.setSettings(settings(kBanco));
    // A warm server: the catalogue and the sales read once.
    dm.conexaoA.select(QStringLiteral("select sum(QUANT_ESTOQ) as s from produto"));
    dm.conexaoA.select(QStringLiteral("select sum(VALOR_ITEM) as s from itens_venda"));

    const QString only = qEnvironmentVariable("ORVIA_BENCH_JANELAS");
    // The list is separated by commas and matched exactly: "lucros,vendidos" runs those two
    // sections, while an empty or unset variable runs them all.
    auto wanted = [&](const char* name) { return only.isEmpty() || only.split(u',').contains(QLatin1String(name)); };
    if (wanted("produtos"))
        produtos(dm);
    if (wanted("inventario"))
        inventario(dm, viewer, out);
    if (wanted("lucros"))
        lucros(dm);
    if (wanted("comissao"))
        comissao(dm);
    if (wanted("vendidos"))
        produtosVendidos(dm, viewer);
    // Unregisters the two locals before they are destroyed at the end of main, so no global
    // pointer is left to a dead object.
    setReportViewer(nullptr);
    setMessageBoxes(nullptr);
    return 0;
}
