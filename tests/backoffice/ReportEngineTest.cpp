// The report engine on small fixtures: formats, expressions, pages and bands, sums,
// the company header, empty lists, dataset names, template errors, PDF, CSV, printing
// and the preview window.
#include "BackofficeTestSupport.h"
#include "Clock.h"
#include "ProcessLauncher.h"
#include "RecordingLauncher.h"
#include "Report.h"
#include "ReportData.h"
#include "ReportDocument.h"
#include "ReportFormats.h"
#include "ReportOutput.h"
#include "ReportTemplate.h"
#include "ReportTestSupport.h"
#include "ScriptedMessageBoxes.h"
#include "UFrmVisualizaRelatorio.h"
#include "WaitDialog.h"
#include "DbWait.h"

#include <QComboBox>
#include <QDir>
#include <QPrinter>
#include <QPushButton>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Kordane;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// Rows made in the test: column names, then one list of values per row.
Db::ResultSet table(const QStringList& columns, const std::vector<std::vector<Db::Value>>& values)
{
    // The rows share one column list through the shared pointer, so a field name is looked up in
    // the same place whichever row is read. With an empty list of values the result still has its
    // columns, which is what the empty list tests bind.
    Db::ResultSet rs;
    rs.columns = std::make_shared<Db::Columns>(columns);
    for (const auto& v : values)
        rs.rows.emplace_back(rs.columns, v);
    return rs;
}

// The parse result is dereferenced without a check, so the argument has to be a valid decimal
// literal with a point, such as "1234.5". The comma appears later, when the value is formatted for
// the report.
Money m(const char* decimal)
{
    return *Money::fromDecimalString(decimal);
}

// A Monday afternoon with one-digit minutes and seconds. The expected "14:05 hs" and "21 de
// dezembro de 2026" come from this value, so changing it means changing those strings too.
const QDateTime kNow(QDate(2026, 12, 21), QTime(14, 5, 9));

// A template from its bands, on A4 portrait with 10 mm margins.
QByteArray templateXml(const QString& body, const QString& page = QStringLiteral(R"(<page size="A4" margins="10"/>)"))
{
    // The text is encoded as UTF-8 to agree with the XML declaration, since the bands hold
    // accented Portuguese. The default page leaves 190 x 277 mm inside the margins, and the page
    // break arithmetic of the tests starts from those two numbers.
    return (QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?><orvia-report version="1" name="Teste">)") + page
            + body + QStringLiteral("</orvia-report>"))
        .toUtf8();
}

// Datasets are bound into `data` first and then read by the documents built on it. GoogleTest
// makes a new fixture object for each test, so names bound in one test are not found in the next.
class ReportEngineTest : public ::testing::Test {
protected:
    void SetUp() override { setClock(&clock); }
    // The global clock holds a pointer to a member of this fixture, so it has to be taken back
    // before the fixture is destroyed. Otherwise the next reader of the clock would follow a
    // dangling pointer.
    void TearDown() override { setClock(nullptr); }

    // An empty `page` selects the default page of templateXml. The document gets the shared
    // dataset map itself, not a copy of it, and the same fixed time as the clock. A template error
    // is thrown from here, during the parse, before a document exists.
    std::shared_ptr<ReportDocument> document(const QString& body, const QString& page = QString())
    {
        const QByteArray xml = page.isEmpty() ? templateXml(body) : templateXml(body, page);
        return std::make_shared<ReportDocument>(ReportTemplate::parse(xml, QStringLiteral("/tmp/Teste.fr3")), data,
                                                kNow);
    }
    // Builds a new document on each call, so a test can change the data between two calls and
    // compare the results. No layout is asked for first: reading the text is enough to get the
    // bands.
    QString text(const QString& body)
    {
        return reportDocumentText(*document(body));
    }
    // The name is kept exactly as given, and its letter case matters when a template refers to it.
    // The rows are moved in, so the report owns them and no database is involved.
    void bind(const QString& name, Db::ResultSet rows) { data->add(name, std::make_shared<ResultRows>(std::move(rows))); }

    FixedClock clock{kNow};
    std::shared_ptr<ReportDatasets> data = std::make_shared<ReportDatasets>();
    RaizDeTeste raiz;
};

TEST(ReportFormats, NumbersDatesAndTimes)
{
    // `value` goes in, `format` is the pattern from the template and `expected` is the printed
    // text. An empty format means the default form for the type of the value.
    struct Case {
        Db::Value value;
        const char* format;
        const char* expected;
    };
    const QDate date(2026, 12, 21);
    // The less obvious rules: halves round away from zero (0.125 gives 0,13 and -0.125 gives
    // -0,13). A comma in the integer part turns on grouping. A second section after ";" formats
    // negatives and supplies its own sign, so -3 gives (3,00). Null prints empty, and text passes
    // through a number format unchanged. In dates, spaces inside and outside the quotes both
    // count. "mm" means minutes after "hh" and month elsewhere, and midnight and noon both show as
    // 12 on the am/pm clock.
    const Case cases[] = {
        {Db::Value(m("1234.5")), "###0.00", "1234,50"},
        {Db::Value(m("1234.5")), ",#0.00", "1.234,50"},
        {Db::Value(m("1234567.891")), "#,##0.000", "1.234.567,891"},
        {Db::Value(m("1234.5")), "%2.2f", "1234,50"},
        {Db::Value(m("-5")), "%2.2f", "-5,00"},
        {Db::Value(m("0.125")), "###0.00", "0,13"},
        {Db::Value(m("-0.125")), "###0.00", "-0,13"},
        {Db::Value(m("2.5")), "0.##", "2,5"},
        {Db::Value(m("2")), "0.##", "2"},
        {Db::Value(m("1234.5")), "\"R$ \"#,##0.00", "R$ 1.234,50"},
        {Db::Value(m("-3")), "0.00;(0.00)", "(3,00)"},
        {Db::Value(7), "%d", "7"},
        {Db::Value(m("1234.5")), "%2.2n", "1.234,50"},
        {Db::Value(m("12.5")), "", "12,5"},
        {Db::Value(m("12.0000")), "", "12"},
        {Db::Value(2.25), "", "2,25"},
        {Db::Value(42), "", "42"},
        {Db::Value(), "###0.00", ""},
        {Db::Value(QStringLiteral("texto")), "###0.00", "texto"},
        {Db::Value(date), "", "21/12/2026"},
        {Db::Value(date), "dd/mm/yyyy", "21/12/2026"},
        {Db::Value(date), "dd 'de' mmmm 'de' yyyy", "21 de dezembro de 2026"},
        {Db::Value(date), "dd mmmm yyyy", "21 dezembro 2026"},
        {Db::Value(date), "dddd ' de ' dd ' de ' mmmm ' de ' yyyy", "segunda-feira  de  21  de  dezembro  de  2026"},
        {Db::Value(date), "dd 'de' mmmm 'de'  yyyy", "21 de dezembro de  2026"},
        {Db::Value(QDate(2026, 3, 1)), "d/m/yy ddd mmm", "1/3/26 dom mar"},
        {Db::Value(QTime(14, 5, 9)), "hh:mm am/pm", "02:05 pm"},
        {Db::Value(QTime(0, 30)), "hh:mm am/pm", "12:30 am"},
        {Db::Value(QTime(12, 0)), "hh:mm am/pm", "12:00 pm"},
        {Db::Value(QTime(14, 5, 9)), "hh:nn:ss", "14:05:09"},
        {Db::Value(QTime(14, 5, 9)), "", "14:05:09"},
    };
    // The failure message shows the value in its default form next to the format, because the
    // table rows have no names of their own.
    for (const Case& c : cases)
        EXPECT_EQ(reportText(c.value, QString::fromUtf8(c.format)), QString::fromUtf8(c.expected))
            << c.format << " on " << reportText(c.value).toStdString();
}

TEST_F(ReportEngineTest, ExpressionsOverOneRow)
{
    // One row is enough, since expressions outside the aggregates read the current row. VAZIO is
    // null to show how null behaves in arithmetic, and CANCELADA is a plain integer compared with
    // 1.
    bind(QStringLiteral("P"), table({QStringLiteral("PRECO_VAREJO"), QStringLiteral("PRECO_PRAZO"), QStringLiteral("QUANT"),
                                     QStringLiteral("NOME"), QStringLiteral("VAZIO"), QStringLiteral("CANCELADA")},
                                    {{m("10.50"), m("7.25"), m("3"), QStringLiteral("Café"), Db::Value(), 1}}));
    struct Case {
        const char* expression;
        const char* expected;
    };
    // Null counts as zero beside a number and as empty text beside a string. Division by zero
    // gives an empty result, and 7 / 2 keeps its fraction. A "+" with text on one side joins, so
    // QUANT is printed as 3. For example (10.50 - 7.25) * 3 = 9.75. An unknown dataset or field
    // gives empty text instead of an error, and a field name matches in either letter case. A
    // doubled quote inside a literal stands for one quote.
    const Case cases[] = {
        {"P.NOME", "Café"},
        {"P.\"nome\"", "Café"},
        {"(P.PRECO_VAREJO - P.PRECO_PRAZO) * P.QUANT", "9,75"},
        {"P.QUANT + 2", "5"},
        {"P.NOME + ' x ' + P.QUANT", "Café x 3"},
        {"P.VAZIO + 1", "1"},
        {"P.VAZIO + 'a'", "a"},
        {"P.QUANT / 0", ""},
        {"7 / 2", "3,5"},
        {"-P.QUANT", "-3"},
        {"Iif(P.CANCELADA = 1, 'NOTA PAGA', 'EM ABERTO')", "NOTA PAGA"},
        {"Iif(P.CANCELADA <> 1, 'NOTA PAGA', 'EM ABERTO')", "EM ABERTO"},
        {"Iif(P.QUANT > 2 and not (P.NOME = 'Chá'), 'sim', 'não')", "sim"},
        {"Iif(P.QUANT >= 4 or P.PRECO_VAREJO <= 10, 'sim', 'não')", "não"},
        {"FormatFloat(',#0.00', P.PRECO_VAREJO * 1000)", "10.500,00"},
        {"FormatDateTime('dd/mm/yyyy', Date)", "21/12/2026"},
        {"UpperCase(Trim('  ab '))", "AB"},
        {"Outro.NOME", ""},
        {"P.NAO_EXISTE", ""},
        {"'it''s'", "it's"},
    };
    // The expressions are evaluated without a document: the scope supplies the datasets through a
    // plain pointer, and `now` is where Date gets its value. The scope must not outlive `data`.
    ReportScope scope;
    scope.data = data.get();
    scope.now = kNow;
    for (const Case& c : cases) {
        const auto e = ReportExpression::parse(QString::fromUtf8(c.expression));
        EXPECT_EQ(reportText(e->evaluate(scope)), QString::fromUtf8(c.expected)) << c.expression;
    }
    // These fail at the parse, before data is looked at: a missing field name, an unknown
    // function, an unclosed parenthesis or string, a dangling operator, an aggregate over a
    // constant, a wrong argument count and a bare name. Compare "P.NAO_EXISTE" above, which parses
    // and merely evaluates to empty.
    for (const char* bad : {"P.", "Soma(P.QUANT)", "(1 + 2", "'aberto", "1 +", "Sum(1)", "Iif(1, 2)", "Nome"})
        EXPECT_THROW(ReportExpression::parse(QString::fromUtf8(bad)), ReportSyntaxError) << bad;
}

TEST_F(ReportEngineTest, BandsInOrderWithSumsAndCounts)
{
    // The totals add up to 50 + 100 + 0.5 = 150.5, printed as 150,50 in the summary. The codes
    // equal the line numbers, so each row starts with the same number twice.
    bind(QStringLiteral("vendas"), table({QStringLiteral("cod_vendas"), QStringLiteral("total")},
                                         {{1, m("50")}, {2, m("100")}, {3, m("0.5")}}));
    // An item without `x` starts at the left edge of its band. A format applies to the bracketed
    // expressions and leaves the text around them alone, as in "R$ [Sum(vendas.total)]" and
    // "[Time] hs".
    const QString body = QStringLiteral(R"(
      <band kind="title" height="10"><text w="100">RELATÓRIO DE VENDAS</text>
        <text x="100" w="90" format="dd 'de' mmmm 'de' yyyy">[Date]</text></band>
      <band kind="page-header" height="5"><text w="50">Cabeçalho</text></band>
      <band kind="column-header" height="5"><text w="20">Código</text><text x="20" w="30">Total</text></band>
      <data dataset="vendas">
        <band kind="header" height="5"><text w="50">início</text></band>
        <band kind="row" height="5"><text w="20">[Line]: [vendas."cod_vendas"]</text>
          <text x="20" w="30" format="###0.00">[vendas.total]</text></band>
        <band kind="footer" height="5"><text w="50">[Count(vendas)] vendas</text></band>
      </data>
      <band kind="summary" height="8"><text w="50">Total Geral</text>
        <text x="50" w="40" format="###0.00">R$ [Sum(vendas.total)]</text></band>
      <band kind="page-footer" height="5"><text w="40" format="hh:mm">[Time] hs</text>
        <text x="100" w="90">Página [Page] de [Pages]</text></band>)");
    // On the first page the title comes before the page header, although both are at the top. The
    // summary follows the last data band, and the page footer closes the page. [Pages] needs the
    // final page count, so its text depends on the whole report having been laid out.
    EXPECT_EQ(text(body), QStringLiteral("p1 title: RELATÓRIO DE VENDAS | 21 de dezembro de 2026\n"
                                         "p1 page-header: Cabeçalho\n"
                                         "p1 column-header: Código | Total\n"
                                         "p1 header: início\n"
                                         "p1 row: 1: 1 | 50,00\n"
                                         "p1 row: 2: 2 | 100,00\n"
                                         "p1 row: 3: 3 | 0,50\n"
                                         "p1 footer: 3 vendas\n"
                                         "p1 summary: Total Geral | R$ 150,50\n"
                                         "p1 page-footer: 14:05 hs | Página 1 de 1"));
}

TEST_F(ReportEngineTest, RowsBreakPagesUnderTheRepeatedHeaders)
{
    // 60 rows of 5 mm under a 20 mm title, with a 10 mm page header, a 5 mm column
    // header and a 10 mm page footer: page 1 holds (297 - 20 - 10 - 20 - 10 - 5) / 5 =
    // 46 rows, page 2 (297 - 20 - 10 - 10 - 5) / 5 = 50, so 14 go to page 2 with the
    // summary after them.
    std::vector<std::vector<Db::Value>> rows;
    for (int i = 1; i <= 60; ++i)
        rows.push_back({i});
    bind(QStringLiteral("L"), table({QStringLiteral("N")}, rows));
    auto doc = document(QStringLiteral(R"(
      <band kind="title" height="20"><text w="50">Título</text></band>
      <band kind="page-header" height="10"><text w="50">Cabeçalho</text></band>
      <band kind="column-header" height="5"><text w="50">Número</text></band>
      <data dataset="L"><band kind="row" height="5"><text w="50">[L.N]</text></band></data>
      <band kind="summary" height="5"><text w="50">fim</text></band>
      <band kind="page-footer" height="10"><text w="50">Página [Page]</text></band>)"));
    // Pages are made on demand, so the count is final only after the full layout.
    doc->layoutAll();
    ASSERT_EQ(doc->pageCount(), 2);
    const QStringList lines = reportDocumentText(*doc).split(QLatin1Char('\n'));
    EXPECT_EQ(lines.filter(QStringLiteral("p1 row:")).size(), 46);
    EXPECT_EQ(lines.filter(QStringLiteral("p2 row:")).size(), 14);
    // The page holds rows 1 to 46, so 47 is the first one carried over. The filters above check
    // how many rows moved, and this line checks that none was lost or repeated at the break.
    EXPECT_TRUE(lines.contains(QStringLiteral("p2 row: 47")));
    // The filter matches the band kind "title" anywhere in a line. A single match shows that the
    // title is not repeated on page 2, unlike the page and column headers checked next.
    EXPECT_EQ(lines.filter(QStringLiteral("title")), QStringList{QStringLiteral("p1 title: Título")});
    EXPECT_TRUE(lines.contains(QStringLiteral("p2 page-header: Cabeçalho")));
    EXPECT_TRUE(lines.contains(QStringLiteral("p2 column-header: Número")));
    EXPECT_TRUE(lines.contains(QStringLiteral("p2 summary: fim")));
    EXPECT_TRUE(lines.contains(QStringLiteral("p2 page-footer: Página 2")));
    // Nothing lies over the page footer.
    for (int p = 0; p < doc->pageCount(); ++p) {
        for (const ReportPlacedItem& it : doc->pageItems(p)) {
            if (it.bandKind != ReportBandKind::PageFooter) {
                // Item rectangles are measured from the top of the sheet, margin included. The
                // limit is 297 less the 10 mm margin and the 10 mm footer, which is 277 mm, and
                // the small tolerance absorbs floating point rounding.
                EXPECT_LE(it.rect.bottom(), 297 - 10 - 10 + 1e-6);
            }
        }
    }
}

// Rows side by side in columns (a sheet of labels), the footer after the last line,
// and barcodes of a type the template names; a column count or a type that does not
// exist makes the template invalid.
TEST_F(ReportEngineTest, RowsInColumnsWithBarcodes)
{
    // Four rows over three columns leave the second line incomplete, which is the case that
    // decides where the footer goes.
    bind(QStringLiteral("P"), table({QStringLiteral("C")}, {{QStringLiteral("A1")}, {QStringLiteral("B2")},
                                                            {QStringLiteral("C3")}, {QStringLiteral("D4")}}));
    auto doc = document(QStringLiteral(R"(
      <data dataset="P" columns="3">
        <band kind="row" height="20" frame="all"><text w="30" h="5">[P.C]</text>
          <barcode y="5" w="40" h="15" type="bcCode128B">[P.C]</barcode></band>
        <band kind="footer" height="5"><text w="50">[Count(P)] etiquetas</text></band>
      </data>)"));
    doc->layoutAll();
    const auto& bands = doc->bandsOf(0);
    // Four row bands and the footer. The rows that share a line are still separate bands.
    ASSERT_EQ(bands.size(), 5u);
    // The printable width is divided evenly: 190 / 3 is about 63.33 mm for each column.
    const double cell = 190.0 / 3;
    // Band positions mix two origins: `left` counts from the left margin, so it starts at 0, while
    // `top` counts from the sheet's edge, so it starts at 10. The fourth row wraps to the first
    // column at 10 + 20 = 30, and the footer starts under that incomplete line, at 50.
    const double left[] = {0, cell, 2 * cell, 0, 0};
    const double top[] = {10, 10, 10, 30, 50};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_NEAR(bands[i].left, left[i], 1e-9) << i;
        EXPECT_NEAR(bands[i].top, top[i], 1e-9) << i;
    }
    EXPECT_NEAR(bands[1].width, cell, 1e-9);
    // The value -1 marks a band that is not confined to a column.
    EXPECT_EQ(bands[4].width, -1) << "the footer spans the page";
    int barcodes = 0;
    for (const ReportPlacedItem& it : doc->pageItems(0)) {
        if (it.kind == ReportItem::Kind::Barcode) {
            ++barcodes;
            EXPECT_EQ(it.item->barcodeType, BarcodeType::Code128B);
        }
        // `instance` ties an item to the band it was printed by, and 1 is the second row, the one
        // in the middle column. Item rectangles do include the left margin, hence 10 + 63.33 for
        // both its text and its barcode.
        if (it.instance == 1) {
            EXPECT_NEAR(it.rect.left(), 10 + cell, 1e-9);
        }
    }
    EXPECT_EQ(barcodes, 4);
    // The text form has the code of each row once: the barcode with the same content adds nothing
    // to it.
    EXPECT_EQ(reportDocumentText(*doc), QStringLiteral("p1 row: A1\np1 row: B2\np1 row: C3\np1 row: D4\n"
                                                       "p1 footer: 4 etiquetas"));

    // A zero or fractional column count and an unknown barcode type are refused while the template
    // is parsed, so the exception comes out of document() and no layout has to be asked for.
    for (const char* ruim : {R"(<data dataset="P" columns="0"><band kind="row" height="5"/></data>)",
                             R"(<data dataset="P" columns="2.5"><band kind="row" height="5"/></data>)",
                             R"(<band kind="title" height="5"><barcode type="bcNada">x</barcode></band>)"})
        EXPECT_THROW(document(QString::fromLatin1(ruim)), ReportTemplateError) << ruim;
}

TEST_F(ReportEngineTest, GroupsWithTheirOwnSumsAndBandsShownByCondition)
{
    // A group ends when the value of the `group-by` field changes from one row to the next, and
    // the rows arrive already ordered by DOC. The two groups are 7 with 1 + 2 and 9 with 10.
    bind(QStringLiteral("I"), table({QStringLiteral("DOC"), QStringLiteral("VALOR")},
                                    {{7, m("1")}, {7, m("2")}, {9, m("10")}}));
    bind(QStringLiteral("S"), table({QStringLiteral("X")}, {{1}}));
    // The header of a group shows the count and sum of its rows before they are printed, so the
    // group has to be known to its end by then. Hiding a row does not take it out of the totals:
    // the row worth 2 is not printed, yet group 7 still gives 2 items and 3. The summary
    // disappears because S has one row, and a footer whose single text is hidden leaves no line.
    // The &lt;&gt; is "<>" escaped for XML.
    EXPECT_EQ(text(QStringLiteral(R"(
      <data dataset="I" group-by="I.DOC">
        <band kind="group-header" height="5"><text w="90">Nota [I.DOC]: [Count(I)] itens, [Sum(I.VALOR)]</text></band>
        <band kind="row" height="5" visible-if="I.VALOR &lt;&gt; 2"><text w="50">[I.VALOR]</text></band>
        <band kind="group-footer" height="5"><text w="50">subtotal [Sum(I.VALOR)]</text></band>
      </data>
      <band kind="summary" height="5" visible-if="Count(S) &lt;&gt; 1"><text w="50">Total Geral</text></band>
      <band kind="page-footer" height="5"><text w="50" visible-if="Page = 2">nunca</text></band>)")),
              QStringLiteral("p1 group-header: Nota 7: 2 itens, 3\n"
                             "p1 row: 1\n"
                             "p1 group-footer: subtotal 3\n"
                             "p1 group-header: Nota 9: 1 itens, 10\n"
                             "p1 row: 10\n"
                             "p1 group-footer: subtotal 10"));
}

TEST_F(ReportEngineTest, CompanyHeaderFromTheCompanyTableAndItsCurrentRow)
{
    Db::Connection db(TestDatabase::settings());
    db.execute(QStringLiteral("delete from empresa"));
    db.execute(QStringLiteral("insert into empresa (COD_EMP, RAZAO_EMP, FANTASIA_EMP, TEL_EMP) values "
                              "(1, 'Mercado São João Ltda', 'MERCADINHO SÃO JOÃO', '1133334444'), "
                              "(2, 'Outra', 'OUTRA LOJA', '')"));
    // The order matters: the report prints fields from the query's current row, which after open()
    // is the first one, so COD_EMP 1 has to come first.
    Db::Query empresa(db, QStringLiteral("select * from empresa order by COD_EMP"));
    empresa.open();
    // The adapter reads through the open query instead of taking a snapshot, which is why moving
    // the query below changes what the next document prints.
    data->add(QStringLiteral("Empresa"), std::make_shared<QueryRows>(empresa));
    const QString body = QStringLiteral(R"(
      <band kind="title" height="5"><text w="190">[Empresa."FANTASIA_EMP"] - [Empresa.TEL_EMP]</text></band>
      <band kind="summary" height="5"><text w="190">[empresa.FANTASIA_EMP]</text></band>)");
    // The summary refers to "empresa" while the dataset is bound as "Empresa". The names differ in
    // case, so it prints empty.
    EXPECT_EQ(text(body), QStringLiteral("p1 title: MERCADINHO SÃO JOÃO - 1133334444\np1 summary: "));
    // Record numbers count from zero, so 1 is the second company. Its phone is an empty string,
    // which leaves the separator with nothing after it.
    empresa.setRecNo(1);
    EXPECT_EQ(text(body), QStringLiteral("p1 title: OUTRA LOJA - \np1 summary: "));
    // No company row: the header prints empty, without an error.
    db.execute(QStringLiteral("delete from empresa"));
    // The query is opened again so that it sees the table without rows.
    empresa.open();
    EXPECT_EQ(text(body), QStringLiteral("p1 title:  - \np1 summary: "));
    // The company table was emptied and refilled here, so the test database is rebuilt before
    // other tests use it. The checks above are EXPECTs, which do not leave the function when they
    // fail, so this line is still reached after a failed comparison.
    TestDatabase::recreate();
}

TEST_F(ReportEngineTest, EmptyListsPrintTheirTitlesOrNothing)
{
    // The columns are there but no rows, so "vendas.total" is still a known field and the sum has
    // something to refer to.
    bind(QStringLiteral("vendas"), table({QStringLiteral("total")}, {}));
    const QString bands = QStringLiteral(R"(
      <band kind="title" height="10"><text w="100">RELATÓRIO DE VENDAS</text></band>
      <band kind="column-header" height="5"><text w="30">Total</text></band>
      <data dataset="vendas">
        <band kind="header" height="5"><text w="50">início</text></band>
        <band kind="row" height="5"><text w="50">[vendas.total]</text></band>
      </data>
      <band kind="summary" height="5"><text w="50" format="###0.00">[Sum(vendas.total)] [Count(vendas)]</text></band>)");
    // The title and column header print without rows, while the header inside the data block does
    // not. Sum and Count over nothing are both 0, and both take the format of their text, hence
    // "0,00 0,00".
    EXPECT_EQ(text(bands), QStringLiteral("p1 title: RELATÓRIO DE VENDAS\np1 column-header: Total\n"
                                          "p1 summary: 0,00 0,00"));
    // With this option the same bands give no page at all, so the title is dropped too and the CSV
    // is empty.
    auto none = document(QStringLiteral(R"(<options print-if-empty="false"/>)") + bands);
    none->layoutAll();
    EXPECT_TRUE(none->isEmpty());
    EXPECT_EQ(none->pageCount(), 0);
    EXPECT_TRUE(reportCsv(*none).isEmpty());
}

TEST_F(ReportEngineTest, DatasetsAreFoundByTheirNamesAsBound)
{
    bind(QStringLiteral("empresa"), table({QStringLiteral("FANTASIA_EMP")}, {{QStringLiteral("LOJA")}}));
    bind(QStringLiteral("Marcas"), table({QStringLiteral("DESCRICAO")}, {{QStringLiteral("GERAL")}}));
    // Dataset names are matched with their letter case and field names without it. "Empresa" finds
    // nothing beside the bound "empresa", and the block over "marcas" prints no row. The block
    // over "Marcas" prints its row even though the field is written in small letters.
    EXPECT_EQ(text(QStringLiteral(R"(
      <band kind="title" height="5"><text w="60">[empresa.FANTASIA_EMP]/[Empresa.FANTASIA_EMP]</text></band>
      <data dataset="marcas"><band kind="row" height="5"><text w="60">[marcas.DESCRICAO]</text></band></data>
      <data dataset="Marcas"><band kind="row" height="5"><text w="60">[Marcas.descricao]</text></band></data>)")),
              QStringLiteral("p1 title: LOJA/\np1 row: GERAL"));
}

TEST_F(ReportEngineTest, DataIsPrintedAsTextInPdfAndCsv)
{
    // The first row holds what could be misread on the way out: markup and an entity for the PDF,
    // and a semicolon, quotes and a line break for the CSV.
    bind(QStringLiteral("Lucros"),
         table({QStringLiteral("NOME_CLI"), QStringLiteral("total"), QStringLiteral("obs")},
               {{QStringLiteral("<b>Conceição</b> &amp; Ção"), m("1234.5"), QStringLiteral("a;b \"c\"\nd")},
                {QStringLiteral("São João"), m("10"), QStringLiteral("N° 5")}}));
    auto doc = document(QStringLiteral(R"(
      <band kind="title" height="10"><text w="190" font-size="14" bold="1">RELATÓRIO LUCRO DE VENDAS</text></band>
      <data dataset="Lucros"><band kind="row" height="6">
        <text w="90">[Lucros.NOME_CLI]</text><text x="90" w="40" align="right" format=",#0.00">[Lucros.total]</text>
        <text x="140" w="50">[Lucros.obs]</text></band></data>
      <band kind="summary" height="6"><text w="90">Total Lucro</text>
        <text x="90" w="40" align="right" format=",#0.00">[Sum(Lucros.total)]</text></band>)"),
                        QStringLiteral(R"(<page size="A4" orientation="landscape" margins="10"/>)"));
    int pages = 0;
    // The text is read back from the generated PDF, so the checks cover what was really written.
    // Tags and "&amp;" must appear literally, not as bold text or a lone "&".
    const QString pdf = reportPdfText(*doc, &pages);
    EXPECT_EQ(pages, 1);
    EXPECT_THAT(pdf.toStdString(), HasSubstr("RELATÓRIO LUCRO DE VENDAS"));
    EXPECT_THAT(pdf.toStdString(), HasSubstr("<b>Conceição</b> &amp; Ção"));
    EXPECT_THAT(pdf.toStdString(), HasSubstr("1.234,50"));
    EXPECT_THAT(pdf.toStdString(), HasSubstr("Total Lucro"));
    // The sum of both rows, 1234.5 + 10, with the format of the summary item.
    EXPECT_THAT(pdf.toStdString(), HasSubstr("1.244,50"));

    // The CSV has the data rows without title or summary, and the numbers keep the template's
    // format. A field with a semicolon or quotes is wrapped in quotes with inner quotes doubled,
    // and its line break becomes a space. The name is quoted as well because "&amp;" contains a
    // semicolon.
    const QByteArray csv = reportCsv(*doc);
    // Code page 850: ç 0x87, ã 0xC6, Ç 0x80, ° 0xF8.
    EXPECT_EQ(csv, QByteArray("\"<b>Concei\x87\xC6o</b> &amp; \x80\xC6o\";1.234,50;\"a;b \"\"c\"\" d\"\r\n"
                              "S\xC6o Jo\xC6o;10,00;N\xF8 5\r\n"));
    // A character that the code page lacks becomes "?" and the rest of the text is kept.
    EXPECT_EQ(toCodePage850(QStringLiteral("ç€x")), QByteArray("\x87?x"));
}

TEST_F(ReportEngineTest, LongListFromAStatementIsFetchedAsPagesNeedIt)
{
    Db::Connection db(TestDatabase::settings());
    Report report;
    // The rows come from a sequence table of MariaDB, so the test needs no data of its own. The
    // named parameter limits it to 20000 rows, far more than two pages need.
    report.bindStatement(QStringLiteral("N"), db,
                         QStringLiteral("select seq as i from seq_1_to_100000 where seq <= :ATE"),
                         {{QStringLiteral("ATE"), 20000}});
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Lista.fr3"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(templateXml(QStringLiteral(R"(
      <data dataset="N"><band kind="row" height="5"><text w="50">[N.i]</text></band></data>
      <band kind="summary" height="5"><text w="50">[Count(N)] [Sum(N.i)]</text></band>
      <band kind="page-footer" height="5"><text w="50">Página [Page]</text></band>)")));
    // The write is buffered, so the file is closed before the report reads it from disk.
    f.close();
    auto doc = report.prepare(file);
    // Stops the layout after two pages, with the statement still unfinished. That is why the
    // document must not yet report itself complete.
    doc->layoutUntil(2);
    EXPECT_EQ(doc->pageCount(), 2);
    EXPECT_FALSE(doc->complete());
    EXPECT_THAT(reportDocumentText(*doc).toStdString(), HasSubstr("p1 row: 1\n"));
    // The statement's own connection leaves the caller's free meanwhile.
    EXPECT_EQ(db.select(QStringLiteral("select 1 as x")).rows.size(), 1);
    doc->layoutAll();
    // A page holds (297 - 20 - 5) / 5 = 54 rows. 370 full pages take 19980 of them, and the last
    // 20 go on page 371 with the summary.
    EXPECT_EQ(doc->pageCount(), 20000 / 54 + 1);
    const QString all = reportDocumentText(*doc);
    // 20000 * 20001 / 2 = 200010000, which shows that the sum covered the rows fetched later as
    // well as those of the first pages.
    EXPECT_THAT(all.toStdString(), HasSubstr("summary: 20000 200010000"));
}

// A long output tells how far it has got and can be stopped: a stopped PDF leaves the
// file already under the chosen name as it was, and no other file; a stopped print
// aborts its job.
TEST_F(ReportEngineTest, ALongOutputShowsItsProgressAndCanBeStopped)
{
    std::vector<std::vector<Db::Value>> rows;
    for (int i = 1; i <= 3000; ++i)
        rows.push_back({i});
    bind(QStringLiteral("L"), table({QStringLiteral("N")}, rows));
    auto doc = document(QStringLiteral(R"(<data dataset="L"><band kind="row" height="5"><text w="50">linha [L.N]</text></band></data>)"));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("relatorio.pdf"));
    QFile antigo(file);
    ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
    antigo.write("o relatório de ontem");
    antigo.close();

    std::vector<std::pair<int, int>> vistos;
    // A negative total means the pages are still being laid out and their number is unknown. The
    // callback lets that phase run and refuses once 20 pages are written, so the stop falls in the
    // middle of the writing.
    auto paraNaVigesima = [&](int paginas, int total) { // stopped with 20 pages written
        vistos.emplace_back(paginas, total);
        return total < 0 || paginas < 20;
    };
    EXPECT_FALSE(writeReportPdf(*doc, file, paraNaVigesima));
    // Nothing is reported after the refusal, so the last call seen is the one that returned false.
    EXPECT_EQ(vistos.back().first, 20);
    ASSERT_TRUE(antigo.open(QIODevice::ReadOnly));
    EXPECT_EQ(antigo.readAll(), QByteArray("o relatório de ontem"));
    antigo.close();
    // Hidden files are listed too, so that a temporary file left beside the chosen name would be
    // noticed.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("relatorio.pdf")});

    vistos.clear();
    ASSERT_TRUE(writeReportPdf(*doc, file, [&](int paginas, int total) {
        vistos.emplace_back(paginas, total);
        return true;
    }));
    const int paginas = doc->pageCount();
    EXPECT_GT(paginas, 50);
    EXPECT_EQ(pdfPageCount(file), paginas);
    ASSERT_FALSE(vistos.empty());
    EXPECT_EQ(vistos.back().second, paginas) << "the pages written, of all of them";
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("relatorio.pdf")});

    // The printer writes to a PDF file, so the print path runs without a real printer. The
    // callback stops it at the same point as the export above.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("impresso.pdf")));
    EXPECT_FALSE(printReportPages(*doc, printer, [](int feitas, int total) { return total < 0 || feitas < 20; }));

    // The progress window comes once the work has gone on for a moment; "Parar" there
    // stops it.
    ReportProgressWindow janela(nullptr, QStringLiteral("Gerando o PDF"));
    auto progresso = janela.progress();
    // The first call starts the work but must not open a window, so that a short output does not
    // flash a dialog.
    EXPECT_TRUE(progresso(0, -1));
    EXPECT_FALSE(QApplication::activeModalWidget()) << "not at once";
    // Waits with the event loop running until just past the delay. By the next report of progress
    // the dialog has to be up.
    QTest::qWait(kWaitDialogDelayMs + 50);
    EXPECT_TRUE(progresso(12, -1));
    auto* dialogo = qobject_cast<WaitDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialogo, nullptr);
    EXPECT_EQ(dialogo->LblTexto->text(), QStringLiteral("Montando as páginas do relatório..."));
    // With the total unknown the detail is a plain count of pages. Once the total is known it
    // names the page in progress, so one page done of 56 reads "Página 2 de 56".
    EXPECT_EQ(dialogo->LblDetalhe->text(), QStringLiteral("12 páginas"));
    EXPECT_TRUE(progresso(1, 56));
    EXPECT_EQ(dialogo->LblTexto->text(), QStringLiteral("Gerando o PDF..."));
    EXPECT_EQ(dialogo->LblDetalhe->text(), QStringLiteral("Página 2 de 56"));
    // The click does not interrupt anything by itself: the next call of the callback returns
    // false, and the work ends there.
    QTest::mouseClick(dialogo->BtnParar, Qt::LeftButton);
    EXPECT_FALSE(progresso(2, 56));
}

// A report whose statement the user stopped while waiting for its first rows shows no
// preview.
TEST_F(ReportEngineTest, AStatementStoppedWhileWaitingShowsNoPreview)
{
    Db::Connection db(TestDatabase::settings());
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Lista.fr3"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(templateXml(QStringLiteral(R"(<data dataset="N"><band kind="row" height="5"><text w="50">[N.i]</text></band></data>)")));
    f.close();
    RecordingReports reports;
    int esperas = 0;
    // The waiter is called when a statement keeps the user waiting. Throwing Stopped from it plays
    // the user's stop, and the exception has to pass through preview() to the caller instead of
    // turning into a message or an empty window.
    Db::setWaiter([&](const Db::SlowStatement&) {
        ++esperas;
        throw Db::Stopped();
    });
    Report report;
    report.bindStatement(QStringLiteral("N"), db, QStringLiteral("select seq as i from seq_1_to_100"));
    EXPECT_THROW(report.preview(nullptr, file), Db::Stopped);
    // The waiter is global and holds a reference to a local variable, so it is removed before the
    // function ends. Left in place it would also stop the slow statements of later tests.
    Db::setWaiter({});
    EXPECT_EQ(esperas, 1);
    // No preview was recorded, so the stop came before a window was shown.
    EXPECT_TRUE(reports.runs.empty());
}

TEST_F(ReportEngineTest, TemplateErrorsAreToldAndNothingRuns)
{
    ScriptedMessageBoxes boxes;
    RecordingReports reports;
    Report report;
    const QString folder = Paths::installDir();
    // The file is closed when the lambda returns, so the content is on disk before a report opens
    // it.
    auto write = [&](const QString& name, const QByteArray& content) {
        QFile f(folder + QLatin1Char('/') + name);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    };
    // Well-formed XML with another root element is reported as an unsupported format, not as an
    // invalid template.
    write(QStringLiteral("Outro.fr3"), "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TfrxReport Version=\"5.0\">"
                                       "<TfrxReportPage/></TfrxReport>");
    // The length is given because the content starts with a zero byte, where a plain string would
    // end. It is 3 control bytes and 7 letters.
    write(QStringLiteral("Binario.fr3"), QByteArray("\x00\x01\x02rubbish", 10));
    write(QStringLiteral("Quebrado.fr3"), "<orvia-report version=\"1\">\n  <band kind=\"title\" height=\"5\">\n"
                                          "    <text w=\"10\">aberto</band>\n</orvia-report>");
    write(QStringLiteral("Atributo.fr3"), "<orvia-report version=\"1\">\n<band kind=\"title\" heigth=\"5\"/>\n</orvia-report>");
    write(QStringLiteral("Expressao.fr3"), "<orvia-report version=\"1\">\n<band kind=\"title\" height=\"5\">\n"
                                           "  <text w=\"10\">[Soma(x.y)]</text></band></orvia-report>");
    write(QStringLiteral("Versao.fr3"), "<orvia-report version=\"2\"/>");
    struct Case {
        const char* file;
        QString message;
    };
    // Two kinds of message: a file that is not a template of this version is "não suportado",
    // without a position, while one that is but has an error is "inválido", with line and column.
    // The column is where the reader stood: 30 is the end of the wrong closing tag, and 15 is the
    // end of the opening tag of the text whose expression is bad, not the place inside the
    // expression.
    const Case cases[] = {
        {"Falta.fr3", QStringLiteral("Modelo de relatório não encontrado: ") + folder + QStringLiteral("/Falta.fr3")},
        {"Outro.fr3", QStringLiteral("Modelo de relatório em formato não suportado: Outro.fr3")},
        {"Binario.fr3", QStringLiteral("Modelo de relatório em formato não suportado: Binario.fr3")},
        {"Versao.fr3", QStringLiteral("Modelo de relatório em formato não suportado: Versao.fr3")},
        {"Quebrado.fr3", QStringLiteral("Modelo de relatório inválido: Quebrado.fr3 (linha 3, coluna 30)")},
        {"Atributo.fr3", QStringLiteral("Modelo de relatório inválido: Atributo.fr3 (linha 2, coluna 31)")},
        {"Expressao.fr3", QStringLiteral("Modelo de relatório inválido: Expressao.fr3 (linha 3, coluna 15)")},
    };
    for (const Case& c : cases) {
        // The boxes are cleared for each file, so the comparison below sees exactly two: one from
        // the preview and one from the print, with the same text.
        boxes.clear();
        const QString path = templateInInstallFolder(QString::fromUtf8(c.file));
        EXPECT_FALSE(report.preview(nullptr, path)) << c.file;
        EXPECT_FALSE(report.print(nullptr, path)) << c.file;
        EXPECT_EQ(boxes.texts(), QStringList({c.message, c.message})) << c.file;
        EXPECT_EQ(boxes.shown().front().icon, MessageBoxes::Icon::Error);
    }
    EXPECT_TRUE(reports.runs.empty());
}

TEST_F(ReportEngineTest, EachClickReadsTheTemplateAgain)
{
    ScriptedMessageBoxes boxes;
    RecordingReports reports;
    Report report;
    // The rows are bound once and serve both runs; what changes between the clicks is the template
    // file.
    report.bind(QStringLiteral("Marcas"), table({QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO")},
                                                {{1, QStringLiteral("GERAL")}}));
    const QString path = templateInInstallFolder(QStringLiteral("RelMarcas.fr3"));
    // Replaces the whole file with a template under a new title. It returns nothing, as
    // ASSERT_TRUE requires of the function it is used in.
    auto write = [&](const QString& title) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(templateXml(QStringLiteral(R"(<band kind="title" height="5"><text w="90">%1</text></band>
          <data dataset="Marcas"><band kind="row" height="5"><text w="90">[Marcas.DESCRICAO]</text></band></data>)")
                                .arg(title)));
    };
    write(QStringLiteral("Lista de Marcas"));
    EXPECT_TRUE(report.preview(nullptr, path));
    write(QStringLiteral("Marcas da loja"));
    EXPECT_TRUE(report.print(nullptr, path));
    // With the file gone the preview fails, which shows that the earlier template is not kept in
    // memory and reused.
    QFile::remove(path);
    EXPECT_FALSE(report.preview(nullptr, path));
    // The failed third call adds no run, so the list holds the preview and the print in that
    // order.
    ASSERT_EQ(reports.runs.size(), 2u);
    EXPECT_EQ(reports.runs[0].bands(), QStringLiteral("p1 title: Lista de Marcas\np1 row: GERAL"));
    EXPECT_FALSE(reports.runs[0].printed);
    EXPECT_EQ(reports.runs[1].bands(), QStringLiteral("p1 title: Marcas da loja\np1 row: GERAL"));
    EXPECT_TRUE(reports.runs[1].printed);
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Modelo de relatório não encontrado: ") + path});
}

TEST_F(ReportEngineTest, PathRulesNameTheProgramOrTheInstallFolder)
{
    EXPECT_EQ(templateInInstallFolder(QStringLiteral("RelMarcas.fr3")), raiz.path() + QStringLiteral("/TavoryOrvia/RelMarcas.fr3"));
    EXPECT_EQ(templateInProgramFolder(QStringLiteral("RelMarcas.fr3")),
              QCoreApplication::applicationDirPath() + QStringLiteral("/RelMarcas.fr3"));
}

TEST_F(ReportEngineTest, PrintGoesThroughThePrintDialog)
{
    bind(QStringLiteral("L"), table({QStringLiteral("N")}, {{1}, {2}}));
    // The two rows of 140 mm do not fit together: 10 + 140 + 140 = 290 exceeds the 277 mm of a
    // page, so the second row makes page 2.
    auto doc = document(QStringLiteral(R"(
      <band kind="title" height="10"><text w="190">Impresso</text></band>
      <data dataset="L"><band kind="row" height="140"><text w="50">linha [L.N]</text></band></data>)"));
    RecordingReports dialogs; // answers the print dialog with a PDF file
    ASSERT_TRUE(printReport(nullptr, *doc));
    ASSERT_EQ(dialogs.printedFiles.size(), 1);
    EXPECT_EQ(pdfPageCount(dialogs.printedFiles[0]), 2);
    const QString printed = pdfText(dialogs.printedFiles[0]);
    EXPECT_THAT(printed.toStdString(), HasSubstr("Impresso"));
    EXPECT_THAT(printed.toStdString(), HasSubstr("linha 2"));
    // Cancelling the dialog counts as not printed: the result is false and no further file
    // appears.
    dialogs.cancelPrint = true;
    EXPECT_FALSE(printReport(nullptr, *doc));
    EXPECT_EQ(dialogs.printedFiles.size(), 1);
}

TEST_F(ReportEngineTest, PreviewNavigatesExportsAndPrints)
{
    std::vector<std::vector<Db::Value>> rows;
    // Pages hold (277 - 10 - 5) / 5 = 52 rows, then 54, and the last 14 go on page 3 with the
    // summary. Row 100 is therefore on page 2, where the search below has to land.
    for (int i = 1; i <= 120; ++i)
        rows.push_back({i, QStringLiteral("Cliente %1 Conceição").arg(i), m("2.5")});
    bind(QStringLiteral("vendas"), table({QStringLiteral("cod_vendas"), QStringLiteral("NOME_CLI"), QStringLiteral("total")}, rows));
    auto doc = document(QStringLiteral(R"(
      <band kind="title" height="10"><text w="190">RELATÓRIO DE VENDAS</text></band>
      <data dataset="vendas"><band kind="row" height="5">
        <text w="20">[vendas.cod_vendas]</text><text x="20" w="100">[vendas.NOME_CLI]</text>
        <text x="120" w="30" format="###0.00">[vendas.total]</text></band></data>
      <band kind="summary" height="6"><text w="50">Total Geral</text></band>
      <band kind="page-footer" height="5"><text w="50">Página [Page] de [Pages]</text></band>)"));
    RecordingReports dialogs;
    RecordingLauncher launcher;
    // The flags choose which export buttons the window offers. Both are given here.
    TFrmVisualizaRelatorio f(doc, ReportExport::Pdf | ReportExport::Csv);
    f.show();
    EXPECT_EQ(f.zoom(), 1.0);
    EXPECT_EQ(f.ComboZoom->currentText(), QStringLiteral("100%"));
    EXPECT_EQ(f.LblPaginas->text(), QStringLiteral("de 3"));
    EXPECT_FALSE(f.BtnAnterior->isEnabled());
    QTest::keyClick(&f, Qt::Key_PageDown);
    // currentPage() counts from zero while the page box shows numbers from one, so the second page
    // is 1 in one and 2 in the other.
    EXPECT_EQ(f.currentPage(), 1);
    EXPECT_EQ(f.EdtPagina->value(), 2);
    f.BtnUltima->click();
    EXPECT_EQ(f.currentPage(), 2);
    EXPECT_FALSE(f.BtnProxima->isEnabled());
    // Back to the first page, so that arriving at page 2 can be credited to the search. The search
    // ignores letter case: the rows have "Cliente".
    f.BtnPrimeira->click();
    f.EdtLocalizar->setText(QStringLiteral("cliente 100 "));
    f.BtnLocalizar->click();
    EXPECT_EQ(f.currentPage(), 1);

    f.BtnExportarPdf->click();
    f.BtnExportarCsv->click();
    // The two suggested names follow different rules: the PDF takes the name of the report, and
    // the CSV has a fixed name whatever the report is.
    EXPECT_EQ(dialogs.offeredNames, QStringList({QStringLiteral("Teste.pdf"), QStringLiteral("Relatorio de lucros.csv")}));
    const QString pdf = dialogs.folder() + QStringLiteral("/exportado.pdf");
    const QString csv = dialogs.folder() + QStringLiteral("/exportado.csv");
    EXPECT_EQ(pdfPageCount(pdf), 3);
    QFile csvFile(csv);
    ASSERT_TRUE(csvFile.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = csvFile.readAll().split('\n');
    // 120 rows that each end in a line break give 121 pieces, the last one empty. Splitting at
    // "\n" leaves the "\r" on the line compared next.
    EXPECT_EQ(lines.size(), 121);
    EXPECT_EQ(lines[0], QByteArray("1;Cliente 1 Concei\x87\xC6o;2,50\r"));
    // Two exports but one launch: the CSV is opened after it is saved, and the PDF is just
    // written.
    ASSERT_EQ(launcher.launched.size(), 1u);
    EXPECT_EQ(launcher.launched[0].program, QStringLiteral("xdg-open"));
    EXPECT_EQ(launcher.launched[0].arguments, QStringList{csv});

    f.BtnImprimir->click();
    ASSERT_EQ(dialogs.printedFiles.size(), 1);
    EXPECT_EQ(pdfPageCount(dialogs.printedFiles[0]), 3);
    dialogs.saveAs.clear(); // a cancelled save writes nothing
    f.BtnExportarCsv->click();
    // The count stays at 1, so a cancelled save does not open a file either.
    EXPECT_EQ(launcher.launched.size(), 1u);
}

TEST_F(ReportEngineTest, PreviewOffersOnlyTheWindowsExportsAndSaysWhenEmpty)
{
    bind(QStringLiteral("vendas"), table({QStringLiteral("total")}, {}));
    // Without rows and with this option the document has no pages, and the window has to explain
    // that instead of showing a blank area.
    auto doc = document(QStringLiteral(R"(<options print-if-empty="false"/>
      <band kind="title" height="10"><text w="190">RELATÓRIO DE VENDAS</text></band>
      <data dataset="vendas"><band kind="row" height="5"><text w="50">[vendas.total]</text></band></data>)"));
    TFrmVisualizaRelatorio f(doc, ReportExport::Pdf);
    // The window must be shown first, because isVisible() is false for the children of a hidden
    // window and the checks below would mean nothing.
    f.show();
    EXPECT_TRUE(f.LblVazio->isVisible());
    EXPECT_EQ(f.LblVazio->text(), QStringLiteral("Relatório vazio"));
    EXPECT_FALSE(f.Area->isVisible());
    EXPECT_FALSE(f.BtnImprimir->isEnabled());
    // The PDF button depends on the export flags and stays visible though the report is empty. The
    // CSV button is hidden because its flag was not given.
    EXPECT_TRUE(f.BtnExportarPdf->isVisible());
    EXPECT_FALSE(f.BtnExportarCsv->isVisible());
}

} // namespace
