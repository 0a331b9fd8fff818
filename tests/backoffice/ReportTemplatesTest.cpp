// Every shipped template against the queries its windows bind: each dataset it names
// is one the window binds, and each field it prints is a column of that query, so a
// renamed column cannot silently print blanks.
//
// The table holds, per template and window, the datasets by their user names and the
// statement each is bound to. A window that is built replaces its statement here by the
// one its code runs (its constant or its store's statement).
#include "BackofficeTestSupport.h"
#include "Clock.h"
#include "ConsultasEstoque.h"
#include "ConsultasMovimento.h"
#include "ConsultasVendas.h"
#include "NamedParameters.h"
#include "Report.h"
#include "ReportDocument.h"
#include "ReportTemplate.h"
#include "ReportTestSupport.h"
#include "UFrmRelClientes.h"
#include "UFrmRelClientesG.h"
#include "UFrmRelForn.h"
#include "UFrmRelMarcas.h"
#include "UFrmRelProduto.h"
#include "UFrmRelSecaoGrupo.h"
#include "UFrmRelVendedores.h"
#include "SangriasStore.h"
#include "FechamentoCaixa.h"
#include "HistoricoFechamentoU.h"
#include "UFechamento.h"
#include "UFrmVisualizaRelatorio.h"
#include "Udm.h"
#include "VendasStore.h"

#include <QDir>
#include <QLabel>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Kordane;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// One dataset as a window supplies it: the name the template refers to and the statement whose
// columns must cover the fields printed from it.
struct BoundDataset {
    QString name;
    // Text only, so a statement that needs a window object to build it can outlive that object.
    QString sql; // named parameters are given NULL: the columns are what matters
};

// One window's use of one template. A file printed from two windows has two entries, because each
// window may bind a different statement under the same dataset name; RelFechamento.fr3 takes Caixa
// from two sources this way.
struct TemplateUse {
    QString file;
    QString window;
    std::vector<BoundDataset> datasets;
};


// Builds the table by asking the stores, forms and query builders for their statements, so a
// changed query is checked without editing a copy here. It has 21 entries for 19 files, as the
// inventory and the closing report are each used by two windows. A new template or a new window
// printing one needs its entry here.
std::vector<TemplateUse> uses()
{
    TDmDados dm; // the data module's own statements, where it holds them
    const QString empresa = dm.tb_empresa.sql();
    // The same statement under two spellings. The test looks names up in a map keyed by QString,
    // which is case-sensitive, so each entry must carry the spelling used for its window.
    const BoundDataset Empresa{QStringLiteral("Empresa"), empresa};
    const BoundDataset empresaMinuscula{QStringLiteral("empresa"), empresa};
    // The list windows' statements with the name filter on, so that it is checked too.
    auto lista = [](const DescricaoLista& d) { return MontaLista(d, {1, true, QStringLiteral("A")}).sql; };
    // One filter object feeds both the header and the item statement of the entries window,
    // narrowed by supplier and by open payment instead of taking everything.
    ConsultasMovimento::FiltroEntradas entradas;
    entradas.todosFornecedores = false;
    entradas.pagamento = ConsultasMovimento::EmAberto;
    ConsultasMovimento::FiltroSaidas saidas;
    saidas.todosClientes = false;
    const TfrmFechamento fechamento(dm, 0); // the till row's statement as the window opens it
    // The dates, ids and names passed below are placeholders, such as a null QDate or the id 1.
    // Only the statement text is kept, and its parameters are given NULL when it is run.
    return {
        {QStringLiteral("RelProdutosInventario.fr3"), QStringLiteral("TFrmConsultaEstoque"),
         {empresaMinuscula,
          {QStringLiteral("Produtos"), consultaEstoque(RelatorioEstoque::Inventario, FiltroProdutos())->sql}}},
        {QStringLiteral("RelProdutosInventario.fr3"), QStringLiteral("TProdVencimento"),
         {empresaMinuscula,
          {QStringLiteral("Produtos"), consultaVencimento(QDate()).sql}}},
        {QStringLiteral("RelMinimo.fr3"), QStringLiteral("TFrmConsultaEstoque"),
         {{QStringLiteral("Produtos"), consultaEstoque(RelatorioEstoque::AbaixoDoMinimo, FiltroProdutos())->sql}}},
        {QStringLiteral("RelEntradas.fr3"), QStringLiteral("TFrmRelEntradas"),
         {Empresa, {QStringLiteral("Entradas"), ConsultasMovimento::entradas(entradas).sql}}},
        {QStringLiteral("RelEntradasItens.fr3"), QStringLiteral("TFrmRelEntradas"),
         {Empresa, {QStringLiteral("ItensEntradas"), ConsultasMovimento::itensEntradas(entradas).sql}}},
        {QStringLiteral("RelSaidas.fr3"), QStringLiteral("TFrmRelOutrasSaidas"),
         {Empresa,
          {QStringLiteral("Saidas"), ConsultasMovimento::saidas(saidas).sql},
          {QStringLiteral("Itens"), ConsultasMovimento::sqlItensSaida()},
          {QStringLiteral("Total"), ConsultasMovimento::totalSaidas(saidas).sql}}},
        {QStringLiteral("RelFechamento.fr3"), QStringLiteral("TfrmFechamento"),
         {{QStringLiteral("Caixa"), fechamento.zqrCaixa.sql()},
          Empresa,
          {QStringLiteral("ResulmoVendas"), FechamentoCaixa::kVendasPorPagamentos}}},
        {QStringLiteral("RelFechamento.fr3"), QStringLiteral("TfrmHfechamento"),
         {{QStringLiteral("Caixa"), TfrmHfechamento::kFechamentos},
          Empresa,
          {QStringLiteral("ResulmoVendas"), FechamentoCaixa::kVendasPorPagamentos}}},
        {QStringLiteral("relSangrias.fr3"), QStringLiteral("TfrmListaSangria"),
         {{QStringLiteral("sangrias"), SangriasStore::kSangrias}}},
        {QStringLiteral("historicoVendas.fr3"), QStringLiteral("Tfrm_Historico"),
         {{QStringLiteral("vendas"),
           VendasStore::consultaHistorico(VendasStore::FiltroHistorico::Periodo, QDate(), QDate(), QString())->lista.sql}}},
        {QStringLiteral("RelVendas.fr3"), QStringLiteral("TFrmRelVendas"),
         {Empresa, {QStringLiteral("Vendas"), VendasStore::consultaRelVendas(QDate(), QDate(), 1, 1).sql}}},
        {QStringLiteral("RelProdutosVendidos.fr3"), QStringLiteral("TFrmRelVendas"),
         {Empresa, {QStringLiteral("ProdutosVendidos"), VendasStore::consultaQtdVendida(QDate(), QDate(), 1).sql}}},
        {QStringLiteral("RelComissao.fr3"), QStringLiteral("TfrmComissao"),
         {{QStringLiteral("Comissao"), sqlComissao(true)}, Empresa}},
        {QStringLiteral("relLucroVendas.fr3"), QStringLiteral("TfrmLucros"), {{QStringLiteral("Lucros"), sqlLucros()}}},
        {QStringLiteral("RelProdutos.fr3"), QStringLiteral("TFrmRelProduto"),
         {{QStringLiteral("Produtos"), lista(TFrmRelProduto::Descricao())}}},
        {QStringLiteral("RelFornecedores.fr3"), QStringLiteral("TFrmRelForn"),
         {empresaMinuscula, {QStringLiteral("Fornecedores"), lista(TFrmRelForn::Descricao())}}},
        {QStringLiteral("RelClientes.fr3"), QStringLiteral("TFrmRelClientes"),
         {{QStringLiteral("Clientes"), lista(TFrmRelClientes::Descricao())}, empresaMinuscula}},
        {QStringLiteral("vendedores.fr3"), QStringLiteral("TFrmRelVendedores"),
         {empresaMinuscula, {QStringLiteral("vendedores"), lista(TFrmRelVendedores::Descricao())}}},
        {QStringLiteral("RelClassifica.fr3"), QStringLiteral("TFrmRelClassifica"),
         {{QStringLiteral("Classifica"), lista(TFrmRelClassifica::Descricao())}, Empresa}},
        {QStringLiteral("RelSecao.fr3"), QStringLiteral("TFrmRelSecaoGrupo"),
         {Empresa, {QStringLiteral("Secao"), lista(TFrmRelSecaoGrupo::Descricao())}}},
        {QStringLiteral("RelMarcas.fr3"), QStringLiteral("TFrmRelMarcas"),
         {{QStringLiteral("Marcas"), lista(TFrmRelMarcas::Descricao())}, Empresa}},
    };
}

// The statement run with every parameter NULL: its rows (often none) and its columns.
Db::ResultSet columnsOf(Db::Connection& db, const QString& sql)
{
    // The names are parsed out of the statement itself, so a query that gains a parameter needs no
    // change here. The statement still goes to the real database, which means a misspelled table
    // or column fails as well.
    Db::Params params;
    for (const QString& name : Db::parseNamedParameters(sql).parameterNames)
        params.set(name, Db::Value());
    return db.select(sql, params);
}

// For each entry of the table, runs the statements, compares the template's datasets and fields
// with the results, then lays out and draws the report. Afterwards the folder of shipped files is
// compared with the files visited, so the table cannot fall behind it.
TEST(ReportTemplates, EveryFieldIsAColumnOfTheQueryItsWindowBinds)
{
    RaizDeTeste raiz;
    Db::Connection db(TestDatabase::settings());
    // Gathers the file names visited, for the check against the folder after the loop.
    QStringList covered;
    for (const TemplateUse& use : uses()) {
        // Names the template and window in every failure below, since the same assertions run for
        // all entries.
        SCOPED_TRACE((use.file + QStringLiteral(" in ") + use.window).toStdString());
        const ReportTemplate t = ReportTemplate::load(shippedTemplate(use.file));
        covered << use.file;
        std::map<QString, Db::ResultSet> bound;
        Report report;
        for (const BoundDataset& d : use.datasets) {
            Db::ResultSet rs;
            // A statement that fails to run ends the whole test here, because without its columns
            // the field checks below would mean nothing. The message carries the full SQL.
            ASSERT_NO_THROW(rs = columnsOf(db, d.sql)) << d.name.toStdString() << ": " << d.sql.toStdString();
            // Kept by name for the column checks, while the report gets the same result for the
            // layout.
            bound[d.name] = rs;
            report.bind(d.name, rs);
        }
        // Checked in one direction only: a dataset that is bound but not used by the template
        // passes.
        for (const QString& name : t.datasets())
            EXPECT_TRUE(bound.count(name)) << "dataset not bound by the window: " << name.toStdString();
        for (const ReportFieldRef& f : t.fields()) {
            const auto it = bound.find(f.dataset);
            // There are no columns to look in for an unbound dataset. Skipping it avoids one
            // failure per field and a dereference of the end iterator.
            if (it == bound.end())
                continue;
            // A negative index means that the query returns no such column.
            EXPECT_GE(it->second.columns->indexOf(f.field), 0)
                << "no column " << f.field.toStdString() << " in " << f.dataset.toStdString();
        }
        // Laid out and drawn on the (mostly empty) data without a failure.
        auto doc = report.prepare(shippedTemplate(use.file));
        // Layout comes first because the page count used by the loop is the result of it. Asking
        // for the items of each page then runs the drawing side too.
        doc->layoutAll();
        for (int p = 0; p < doc->pageCount(); ++p)
            doc->pageItems(p);
    }
    const QStringList shipped = QDir(QStringLiteral(ORVIA_REPORT_TEMPLATES)).entryList({QStringLiteral("*.fr3")}, QDir::Files);
    // The fixed count catches a file that vanishes from the folder, which the loop below could not
    // notice. Adding or removing a template means changing this number, the table in uses() and
    // the page table of the next test.
    EXPECT_EQ(shipped.size(), 19);
    for (const QString& file : shipped)
        EXPECT_TRUE(covered.contains(file)) << "template no window uses: " << file.toStdString();
}

// Pins paper, orientation, margins and the empty-report setting of the 19 templates, as read by
// ReportTemplate, and checks that their items fit the width.
TEST(ReportTemplates, ShippedTemplatesFollowTheirPages)
{
    // Expected page setup. Margins are symmetric, so left also stands for the right margin and top
    // for the bottom one.
    struct Page {
        const char* file;
        bool letter, landscape;
        double left, top;
        bool printIfEmpty;
    };
    const Page pages[] = {
        {"RelProdutosInventario.fr3", true, true, 5, 10, true}, {"RelMinimo.fr3", true, true, 5, 10, true},
        {"RelEntradas.fr3", false, false, 10, 10, true},        {"RelEntradasItens.fr3", false, true, 10, 10, true},
        {"RelSaidas.fr3", false, false, 10, 10, true},          {"RelFechamento.fr3", false, false, 10, 10, true},
        {"relSangrias.fr3", false, false, 10, 10, true},        {"historicoVendas.fr3", false, true, 10, 10, false},
        {"RelVendas.fr3", false, false, 10, 10, true},          {"RelProdutosVendidos.fr3", false, true, 10, 10, true},
        {"RelComissao.fr3", false, true, 10, 10, true},         {"relLucroVendas.fr3", false, true, 10, 10, false},
        {"RelProdutos.fr3", true, true, 5, 10, true},           {"RelFornecedores.fr3", true, false, 10, 10, true},
        {"RelClientes.fr3", true, false, 10, 10, true},         {"vendedores.fr3", true, false, 10, 10, true},
        {"RelClassifica.fr3", false, false, 10, 10, true},      {"RelSecao.fr3", false, false, 10, 10, true},
        {"RelMarcas.fr3", false, false, 10, 10, true},
    };
    for (const Page& p : pages) {
        SCOPED_TRACE(p.file);
        const ReportTemplate t = ReportTemplate::load(shippedTemplate(QString::fromUtf8(p.file)));
        EXPECT_EQ(t.letter, p.letter);
        EXPECT_EQ(t.landscape, p.landscape);
        EXPECT_EQ(t.marginLeft, p.left);
        EXPECT_EQ(t.marginRight, p.left);
        EXPECT_EQ(t.marginTop, p.top);
        EXPECT_EQ(t.marginBottom, p.top);
        EXPECT_EQ(t.printIfEmpty, p.printIfEmpty);
        // Nothing reaches past the right margin.
        const double width = t.pageWidth() - t.marginLeft - t.marginRight;
        // Item positions are compared with the width between the margins, so x counts from the
        // left margin. With margins of 5 on both sides, an item may end at most at the page width
        // less 10; the 0.01 absorbs rounding in the stored positions.
        for (const ReportBand& b : t.bands)
            for (const ReportItem& it : b.items)
                EXPECT_LE(it.x + it.w, width + 0.01) << "line " << it.fileLine;
    }
}

// Runs one report from database rows to PDF text and then to the preview window, with three known
// products so that the printed totals can be worked out by hand.
TEST(ReportTemplates, InventoryOfTheShopsProductsAsTheUserSeesIt)
{
    RaizDeTeste raiz;
    // The report is loaded from the program folder below, so the templates must be copied there
    // first.
    installShippedTemplates();
    // A fixed moment makes the printed date and time predictable. Only the address is handed to
    // setClock, so the clock must be taken out again before this local object ends.
    FixedClock clock(QDateTime(QDate(2026, 12, 21), QTime(14, 5)));
    setClock(&clock);
    Db::Connection db(TestDatabase::settings());
    // Replaces the products and sections with known rows. Product 1 has an expiry date and whole
    // stock, product 2 a fractional stock and accented name, and product 3 no stock, which the
    // query must leave out.
    db.executeScript(QStringLiteral(
        "delete from produto; delete from secao_grupo; delete from secao_grupo_subgrupo;"
        "update empresa set FANTASIA_EMP = 'MERCADINHO SÃO JOÃO';"
        "insert into secao_grupo (COD_SEC, COD_GRUPO, DESCRICAO) values (1, 1, 'BEBIDAS');"
        "insert into secao_grupo_subgrupo (COD_SEC, COD_GRUPO, COD_SUBGRUPO, DESCRICAO) values (1, 1, 1, 'REFRIGERANTES');"
        "insert into produto (COD_PRO, CODIGO_BARRA_PRO, TP_PRODUTO, NOME_PRO, DESC_CUPOM, COD_MARC, COD_SEC, COD_GRUP,"
        " COD_SGRUP, COD_UNI_ENT, COD_UNI_SAI, PRECO_VAREJO, PRECO_PROMOCAO, PRECO_PRAZO, QUANT_ESTOQ, ESTOQUE_MINIMO,"
        " DATA_VALIDADE, CONTROLA_ESTOQUE_PRO, ATIVO_PRO) values"
        " (1, '7891000100103', 'REVENDA', 'REFRIGERANTE COLA 2L', 'REFRI COLA', 1, 1, 1, 1, 1, 1, 9.90, 8.99, 6.50,"
        "  120, 24, '2027-03-01', 'S', 'S'),"
        " (2, '7891000200200', 'REVENDA', 'ÁGUA MINERAL 500ML', 'AGUA', 1, 1, 1, 1, 1, 1, 2.50, 0, 1.10, 480.5, 100,"
        "  NULL, 'S', 'S'),"
        " (3, '7891000300307', 'REVENDA', 'SUCO DE UVA 1L', 'SUCO', 1, 1, 1, 1, 1, 1, 7.00, 0, 4.00, 0, 10, NULL, 'S', 'S')"));
    TDmDados dm;
    Db::Query empresa(db, dm.tb_empresa.sql());
    empresa.open();
    // The condition is appended with AND, so the base statement has to end inside a WHERE clause.
    // The ordering fixes the sequence of the rows.
    Db::Query produtos(db, sqlProdutosInventario() + QStringLiteral(" AND PRODUTO.QUANT_ESTOQ > 0 ORDER BY PRODUTO.COD_PRO"));
    produtos.open();

    Report report;
    report.bind(QStringLiteral("empresa"), empresa);
    report.bind(QStringLiteral("Produtos"), produtos);
    {
        // While this object lives, previews are recorded instead of shown. The block ends it
        // before the real preview window is built further down.
        RecordingReports reports;
        ASSERT_TRUE(report.preview(nullptr, templateInProgramFolder(QStringLiteral("RelProdutosInventario.fr3")),
                                   ReportExport::Pdf));
        // Exactly one preview is expected, and the next line reads element 0, so the test stops
        // here otherwise.
        ASSERT_EQ(reports.runs.size(), 1u);
        // The text comes from a PDF really written and read back, so fonts, accents and number
        // formats are covered too.
        const std::string pdf = reports.runs[0].text().toStdString();
        EXPECT_THAT(pdf, HasSubstr("segunda-feira de 21 de dezembro de 2026"));
        EXPECT_THAT(pdf, HasSubstr("Lista de Produtos"));
        EXPECT_THAT(pdf, HasSubstr("7891000100103"));
        EXPECT_THAT(pdf, HasSubstr("ÁGUA MINERAL 500ML"));
        EXPECT_THAT(pdf, Not(HasSubstr("SUCO DE UVA"))); // no stock, not in the inventory
        EXPECT_THAT(pdf, HasSubstr("01/03/2027"));
        EXPECT_THAT(pdf, HasSubstr("1.188,00")); // 9,90 x 120 in products
        // Total stock of the two products listed, 120 + 480,5, with the decimal comma.
        EXPECT_THAT(pdf, HasSubstr("600,5 unid."));
        // The unit values are retail price less PRECO_PRAZO: 9,90 - 6,50 = 3,40 and 2,50 - 1,10 =
        // 1,40, giving 408,00 + 672,70.
        EXPECT_THAT(pdf, HasSubstr("R$: 1.080,70")); // 3,40 x 120 + 1,40 x 480,5
        // That is 1.188,00 + 1.201,25, taken at the retail price; the promotion price of 8,99
        // plays no part.
        EXPECT_THAT(pdf, HasSubstr("R$: 2.389,25")); // 9,90 x 120 + 2,50 x 480,5
        EXPECT_THAT(pdf, HasSubstr("02:05 pm"));
    }

    // The preview as the user sees it, at the two screen sizes of the shop.
    auto doc = report.prepare(templateInProgramFolder(QStringLiteral("RelProdutosInventario.fr3")));
    for (const QSize size : {QSize(1024, 768), QSize(1366, 768)}) {
        TFrmVisualizaRelatorio f(doc, ReportExport::Pdf);
        f.resize(size);
        f.show();
        // Lets the pending show, resize and paint events run, so the grab sees the window laid out
        // at its new size.
        QApplication::processEvents();
        const QImage shot = f.grab().toImage();
        ASSERT_FALSE(f.Pagina->pixmap().isNull());
        // Letter paper on its side is 279.4 mm wide, or 11 inches, so at 96 dots per inch the page
        // image is 1056 pixels wide at both window sizes.
        EXPECT_EQ(f.Pagina->pixmap().width(), qRound(279.4 / 25.4 * f.logicalDpiX()));
        // Pictures are written only when the variable names a folder; an ordinary run leaves no
        // files behind.
        if (const QString folder = qEnvironmentVariable("ORVIA_SCREENSHOTS"); !folder.isEmpty())
            shot.save(QStringLiteral("%1/visualizar-inventario-%2.png").arg(folder).arg(size.width()));
    }
    setClock(nullptr);
    // The script above deleted and changed shared rows, so the database is built anew for the
    // tests that follow.
    TestDatabase::recreate();
}

} // namespace
