// Benchmarks of the report engine: an inventory of 10 and 100 thousand products (the
// stock inventory's statement and template) rendered to PDF and to CSV, in rows per
// second, beside the time to fetch the same rows (the floor), and the time the preview
// takes to show its first page. Then the registration list of the same products (the
// product list window's statement and template, its rows read by the report as the
// window binds them) to PDF, and its first page. Needs a MariaDB server of ours on ORVIA_BENCH_PORT
// (bench.sh starts one); the databases are made and seeded here.

#include "ConsultasEstoque.h"
#include "DatabaseSetup.h"
#include "DbQuery.h"
#include "Report.h"
#include "ReportDocument.h"
#include "ReportOutput.h"
#include "Seed.h"
#include "UFrmRelProduto.h"

#include <QApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <iostream>
#include <vector>

using namespace Kordane;

namespace {

Db::ConnectionSettings settings(const QString& database)
{
    return BenchSeed::settings(database);
}

// Products in stock with a brand, section, group, subgroup and unit, as a shop's.
void prepare(const QString& name, int products)
{
    Db::Connection server(settings(QString()));
    if (DatabaseSetup::databaseExists(server, name)) {
        Db::Connection db(settings(name));
        if (db.select(QStringLiteral("select count(*) as n from produto")).rows[0][u"n"].toInt() == products)
            return;
        DatabaseSetup::dropDatabase(server, name);
    }
    std::cerr << "Preparando " << name.toStdString() << " (" << products << " produtos)..." << std::endl;
    DatabaseSetup::createDatabase(server, name);
    Db::Connection db(settings(name));
    db.executeScript(QStringLiteral(
        "insert into secao_grupo (COD_SEC, COD_GRUPO, DESCRICAO) values (1, 1, 'MERCEARIA');"
        "insert into secao_grupo_subgrupo (COD_SEC, COD_GRUPO, COD_SUBGRUPO, DESCRICAO) values (1, 1, 1, 'GRAOS');"));
    db.execute(QStringLiteral(
        "insert into produto (CODIGO_BARRA_PRO, TP_PRODUTO, ESTOQUE_MINIMO, NOME_PRO, DESC_CUPOM, COD_MARC, COD_SEC, "
        "COD_GRUP, COD_SGRUP, COD_UNI_ENT, COD_UNI_SAI, PRECO_VAREJO, PRECO_PROMOCAO, PRECO_PRAZO, QUANT_ESTOQ, "
        "DATA_VALIDADE, CONTROLA_ESTOQUE_PRO, ATIVO_PRO) "
        "select concat('789', lpad(seq, 10, '0')), 'REVENDA', 5, "
        "concat('PRODUTO ', seq, ' ', elt(1 + seq % 5, 'ARROZ', 'FEIJÃO', 'CAFÉ', 'LEITE', 'PÃO')), "
        "concat('PROD ', seq), 1, 1, 1, 1, 1, 1, 1 + (seq % 97) + 0.99, if(seq % 10 = 0, 0.5 + (seq % 97), 0), "
        "0.6 + (seq % 97) * 0.7, 1 + seq % 300, date_add('2027-01-01', interval seq % 700 day), 'S', 'S' "
        "from seq_1_to_%1")
                   .arg(products));
    db.select(QStringLiteral("analyze table produto"));
}

using Clock = std::chrono::steady_clock;

// The median of `runs` timings of `work`, in milliseconds.
double median(int runs, const std::function<void()>& work)
{
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        const auto t0 = Clock::now();
        work();
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

// The product list of the registration reports, as "&Visualizar" runs it: the
// statement bound for the report to read (order "Nome"), the whole list to PDF and
// the preview's first page, beside the time to fetch the rows.
void listaDeProdutos(const std::vector<int>& sizes, QTemporaryDir& out)
{
    const QString templatePath = QStringLiteral(ORVIA_REPORT_TEMPLATES "/RelProdutos.fr3");
    const ListaMontada lista = MontaLista(TFrmRelProduto::Descricao(), PedidoLista{1, false, {}});
    std::printf("\nLista de produtos do cadastro (RelProdutos.fr3), mediana de cada medida:\n");
    std::printf("%-8s %7s %11s %11s %10s %12s\n", "produtos", "páginas", "busca ms", "PDF ms", "PDF lin/s",
                "1ª pág. ms");
    for (const int products : sizes) {
        const QString name = QStringLiteral("bench_rel_%1k").arg(products / 1000);
        prepare(name, products);
        Db::Connection db(settings(name));
        Db::Query query(db, lista.sql);
        query.open(); // a warm server
        const int runs = products > 10000 ? 3 : 5;
        const double fetch = median(runs, [&] { query.open(); });
        int pages = 0;
        const double pdf = median(runs, [&] {
            Report report;
            report.bindStatement(QStringLiteral("Produtos"), db, lista.sql, lista.params);
            auto doc = report.prepare(templatePath);
            writeReportPdf(*doc, out.filePath(QStringLiteral("produtos.pdf")));
            pages = doc->pageCount();
        });
        const double firstPage = median(runs, [&] {
            Report report;
            report.bindStatement(QStringLiteral("Produtos"), db, lista.sql, lista.params);
            auto doc = report.prepare(templatePath);
            doc->layoutUntil(2);
            renderReportPage(*doc, 0, 96);
        });
        std::printf("%-8d %7d %11.1f %11.1f %10.0f %12.1f\n", products, pages, fetch, pdf, products / (pdf / 1000),
                    firstPage);
        std::fflush(stdout);
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (qEnvironmentVariableIntValue("ORVIA_BENCH_PORT") == 0) {
        std::cerr << "ORVIA_BENCH_PORT não definido (use ./bench.sh)" << std::endl;
        return 2;
    }
    const QString templatePath = QStringLiteral(ORVIA_REPORT_TEMPLATES "/RelProdutosInventario.fr3");
    const QString sql = sqlProdutosInventario() + QStringLiteral(" AND PRODUTO.QUANT_ESTOQ > 0 ORDER BY PRODUTO.COD_PRO");
    QTemporaryDir out;

    std::printf("\nRelatório de inventário (RelProdutosInventario.fr3), mediana de cada medida:\n");
    std::printf("%-8s %7s %11s %11s %10s %11s %10s %12s %12s\n", "produtos", "páginas", "busca ms", "PDF ms",
                "PDF lin/s", "CSV ms", "CSV lin/s", "1ª pág. ms", "1ª pág. ms*");
    for (const int products : {10000, 100000}) {
        const QString name = QStringLiteral("bench_rel_%1k").arg(products / 1000);
        prepare(name, products);
        Db::Connection db(settings(name));
        Db::Query query(db, sql);
        query.open(); // a warm server: the catalogue read once
        const int runs = products > 10000 ? 3 : 5;

        // The floor: the rows fetched, as the window fetches them before the report.
        const double fetch = median(runs, [&] { query.open(); });
        int pages = 0;
        qint64 pdfBytes = 0;
        const double pdf = median(runs, [&] {
            query.open();
            Report report;
            report.bind(QStringLiteral("Produtos"), query);
            auto doc = report.prepare(templatePath);
            writeReportPdf(*doc, out.filePath(QStringLiteral("inventario.pdf")));
            pages = doc->pageCount();
            pdfBytes = QFileInfo(out.filePath(QStringLiteral("inventario.pdf"))).size();
        });
        const double csv = median(runs, [&] {
            query.open();
            Report report;
            report.bind(QStringLiteral("Produtos"), query);
            report.exportCsv(templatePath, out.filePath(QStringLiteral("inventario.csv")));
        });
        // The preview's first page, drawn on the screen at 100 %: after the window's
        // full fetch, and with the rows fetched by the report as the pages need them (*).
        const double firstPage = median(runs, [&] {
            query.open();
            Report report;
            report.bind(QStringLiteral("Produtos"), query);
            auto doc = report.prepare(templatePath);
            doc->layoutUntil(2);
            renderReportPage(*doc, 0, 96);
        });
        const double firstPageStreamed = median(runs, [&] {
            Report report;
            report.bindStatement(QStringLiteral("Produtos"), db, sql);
            auto doc = report.prepare(templatePath);
            doc->layoutUntil(2);
            renderReportPage(*doc, 0, 96);
        });
        std::printf("%-8d %7d %11.1f %11.1f %10.0f %11.1f %10.0f %12.1f %12.1f\n", products, pages, fetch, pdf,
                    products / (pdf / 1000), csv, products / (csv / 1000), firstPage, firstPageStreamed);
        std::printf("         (PDF de %.1f MB)\n", static_cast<double>(pdfBytes) / 1e6);
        std::fflush(stdout);
    }
    // ORVIA_BENCH_LISTA_PRODUTOS: other sizes of the product list (while developing).
    std::vector<int> sizes{10000, 100000};
    if (const QString only = qEnvironmentVariable("ORVIA_BENCH_LISTA_PRODUTOS"); !only.isEmpty()) {
        sizes.clear();
        for (const QString& n : only.split(QLatin1Char(',')))
            sizes.push_back(n.toInt());
    }
    listaDeProdutos(sizes, out);
    return 0;
}
