// The barcode labels: which codes each type prints as they are, the sheet's grid,
// labels read back by a barcode reader, and the label window.
#include "BackofficeTestSupport.h"
#include "Barcode.h"
#include "CatalogoDeTeste.h"
#include "Clock.h"
#include "GrupoDeOpcoes.h"
#include "PainelFiltroProdutos.h"
#include "ReportData.h"
#include "ReportDocument.h"
#include "ReportOutput.h"
#include "ReportTestSupport.h"
#include "ScriptedMessageBoxes.h"
#include "UFrmRelCodBarras.h"
#include "UFrmRelProdutos.h"
#include "UPrincipal.h"
#include "Udm.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

using namespace Kordane;
using ::testing::HasSubstr;

namespace {

using B = BarcodeType;

// Each row goes through encodeBarcode. A null recusa means the code must encode, and any other
// text must appear inside the refusal. The EAN rows rest on the check digit: for 789123456789 the
// digits weighted 1 and 3 in turn add up to 135, and 5 more reach 140, so a code ending in 0 is
// refused with a message naming 5.
TEST(Barcode, EachTypeTakesOnlyWhatScansBackAsTable) {
    struct Caso {
        B tipo;
        const char* codigo;
        const char* recusa; // part of the reason; nullptr: accepted
        // Rows that leave this out still check it: their symbol must not be marked as GS1.
        bool gs1 = false;
    };
    const Caso casos[] = {
        {B::Ean13, "7891234567895", nullptr},
        {B::Ean13, "7891234567890", "o último dígito deveria ser 5"},
        {B::Ean13, "12345670", "o EAN-13 tem 13 dígitos, este código tem 8"},
        {B::Ean13, "789123456789A", "só tem dígitos"},
        {B::Ean8, "12345670", nullptr},
        {B::Ean8, "12345671", "o último dígito deveria ser 0"},
        {B::Ean8, "0001", "o EAN-8 tem 8 dígitos"},
        {B::Code39, "ABC-12 $/+%.", nullptr},
        {B::Code39, "ABC-12a", "o caractere \"a\" não existe no Code 39"},
        {B::Code39Extended, "ABC-12a", nullptr},
        {B::Code39Extended, "7891234567895", nullptr},
        {B::Code39Extended, "CAFÉ", "o caractere \"É\" não existe no Code 39 estendido"},
        {B::Code93, "abc", "o caractere \"a\" não existe no Code 93"},
        {B::Code93Extended, "abc", nullptr},
        {B::Code128A, "Abc 12", nullptr},
        {B::Code128B, "Abc 12", nullptr},
        {B::Code128B, "tab\there", "o caractere"},
        {B::CodaBar, "7891234567895", nullptr},
        {B::CodaBar, "A123-4B", nullptr},
        {B::CodaBar, "12AB", "o caractere \"A\" não existe no Codabar"},
        {B::Ean128A, "10ABC123", nullptr, true},       // batch ABC123
        {B::Ean128B, "3102001234", nullptr, true},     // net weight
        {B::Ean128B, "7891234567895", nullptr, false}, // no identifier: plain Code 128
        {B::Ean128A, "0107891234567", nullptr, false}, // (01) needs 14 digits
    };
    for (const Caso& c : casos) {
        // All rows share the same assertion lines, so the trace is what tells which code and type
        // failed.
        SCOPED_TRACE(std::string(c.codigo) + " " + barcodeTypeName(c.tipo).toStdString());
        // The accented letter is several bytes in the source text. Decoding it as UTF-8 makes it
        // one character, which the refusal can then name.
        const BarcodeEncoding e = encodeBarcode(c.tipo, QString::fromUtf8(c.codigo));
        if (c.recusa) {
            EXPECT_FALSE(e.ok());
            EXPECT_THAT(e.refusal.toStdString(), HasSubstr(c.recusa));
        } else {
            // The symbol is dereferenced just below, so a refusal has to end the test here instead
            // of being merely recorded.
            ASSERT_TRUE(e.ok()) << e.refusal.toStdString();
            EXPECT_EQ(e.symbol->gs1, c.gs1);
            // A rough lower bound that catches an empty or truncated symbol; the exact width
            // depends on the type and the code.
            EXPECT_GT(e.symbol->modules, 20);
            EXPECT_FALSE(e.symbol->bars.empty());
        }
    }
    // Walking the list of names covers a newly added type as well. It also requires each listed
    // name to convert back to a type, since the result is dereferenced unchecked.
    for (const QString& nome : barcodeTypeNames()) {
        const BarcodeEncoding vazio = encodeBarcode(*barcodeTypeFromName(nome), QString());
        EXPECT_FALSE(vazio.ok()) << nome.toStdString();
        // The whole text is compared, so an empty code must get this one message from every type
        // rather than, say, the EAN-13 complaint about the number of digits.
        EXPECT_EQ(vazio.refusal, QStringLiteral("o produto não tem código de barras"));
    }
}

// What a scanner set to read full ASCII Code 39 sends for zbar's plain reading.
QString code39FullAscii(const QString& s) {
    QString out;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        // A shift sign counts only with a character after it, so a sign at the very end of the
        // text is copied as it is.
        if (i + 1 < s.size() && QStringLiteral("$%/+").contains(c)) {
            // A character outside Latin-1 becomes 0 here, which falls in none of the ranges below.
            const char n = s[i + 1].toLatin1();
            char r = 0;
            // Each sign maps a run of letters onto a run of ASCII. For example "+A" gives 'a', so
            // "ABC-12+A" becomes "ABC-12a"; "/O" is 14 places after '!', which is '/' itself; "%K"
            // gives '['.
            if (c == u'+' && n >= 'A' && n <= 'Z')
                r = char(n - 'A' + 'a');
            else if (c == u'$' && n >= 'A' && n <= 'Z')
                r = char(n - 'A' + 1);
            else if (c == u'/' && n >= 'A' && n <= 'O')
                r = char(n - 'A' + '!');
            else if (c == u'/' && n == 'Z')
                r = ':';
            else if (c == u'%' && n >= 'F' && n <= 'J')
                r = char(n - 'F' + ';');
            else if (c == u'%' && n >= 'K' && n <= 'O')
                r = char(n - 'K' + '[');
            else if (c == u'%' && n >= 'P' && n <= 'T')
                r = char(n - 'P' + '{');
            else if (c == u'%' && n == 'V')
                r = '@';
            else if (c == u'%' && n == 'W')
                r = '`';
            // Zero means that the two characters form no known pair. The sign is then copied alone
            // and the next character is examined in its own turn.
            if (r) {
                out += QChar(r);
                // Skips the letter of the pair; the loop's own increment skips the sign.
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

Db::ResultSet produtos(const QStringList& codigos) {
    Db::ResultSet rs;
    // The rows share this one column list and hold their values by position, so the order here
    // must match the order in which the values are listed below.
    rs.columns = std::make_shared<Db::Columns>(
        QStringList{QStringLiteral("COD_PRO"), QStringLiteral("NOME_PRO"), QStringLiteral("CODIGO_BARRA_PRO")});
    // Product numbers start at 1 while rows start at 0: the second code belongs to PRODUTO 2.
    for (int i = 0; i < codigos.size(); ++i)
        rs.rows.emplace_back(rs.columns, std::vector<Db::Value>{i + 1, QStringLiteral("PRODUTO %1").arg(i + 1), codigos[i]});
    return rs;
}

// Builds the document from the window's own model, so the settings under test reach the layout,
// and lays out every page before returning, so callers can ask for pages and bands at once. It
// does not ask recusa first: a code that the window would refuse is laid out too.
std::shared_ptr<ReportDocument> folhaDe(const TFrmRelCodBarras& folha, const QStringList& codigos) {
    auto data = std::make_shared<ReportDatasets>();
    data->add(QStringLiteral("Produtos"), std::make_shared<ResultRows>(produtos(codigos)));
    // A fixed date and time keep the document the same from run to run.
    auto doc = std::make_shared<ReportDocument>(folha.modelo(), data, QDateTime(QDate(2026, 3, 10), QTime(9, 0)));
    doc->layoutAll();
    return doc;
}

// Runs the commands, a few at a time; their outputs in their order.
QStringList executa(const QList<QStringList>& comandos) {
    // Sized beforehand so that each output can be stored at its command's own index.
    QStringList saidas(comandos.size());
    constexpr int kAoMesmoTempo = 4;
    // The whole batch is started before any of it is waited for, and the next batch starts when
    // the slowest process has ended. Ten commands run as 4, 4 and 2.
    for (qsizetype i = 0; i < comandos.size(); i += kAoMesmoTempo) {
        std::vector<std::unique_ptr<QProcess>> lote;
        for (qsizetype j = i; j < std::min(comandos.size(), i + kAoMesmoTempo); ++j) {
            lote.push_back(std::make_unique<QProcess>());
            // The first string is the program and the rest are its arguments. No shell is
            // involved, so a path with spaces needs no quoting.
            lote.back()->start(comandos[j].front(), comandos[j].mid(1));
        }
        for (size_t j = 0; j < lote.size(); ++j) {
            // The result is not checked here. A program that fails or prints nothing leaves an
            // empty or partial output, which later shows up as a mismatch with the expected codes.
            lote[j]->waitForFinished(60000);
            saidas[i + qsizetype(j)] = QString::fromLatin1(lote[j]->readAllStandardOutput());
        }
    }
    return saidas;
}

// The codes a barcode reader found (zbarimg's output), as the point of sale receives them.
QStringList lidos(const QString& saida, B tipo) {
    // Codabar shows why both ends are tested below: "12-34" comes back as "A12-34A" and loses the
    // added letters, while "A40156B" ends in B and keeps its own.
    QStringList out;
    // Each code found is on a line of its own; skipping empty parts drops the one after the last
    // line break.
    for (const QString& linha : saida.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        QString lido = linha;
        if (tipo == B::Code39Extended)
            lido = code39FullAscii(lido);
        // Codabar's start and stop letters, added when the code had none.
        if (tipo == B::CodaBar && lido.startsWith(u'A') && lido.endsWith(u'A'))
            lido = lido.mid(1, lido.size() - 2);
        out << lido;
    }
    // The reader reports labels in the order it finds them, not in sheet order. Both sides of the
    // comparison are therefore sorted.
    out.sort();
    return out;
}

// With --raw each line is the data itself, without the name of the symbology in front; -q leaves
// out the summary messages.
QStringList zbarimg(const QString& png) { return {QStringLiteral("zbarimg"), QStringLiteral("-q"), QStringLiteral("--raw"), png}; }

// Every label the window accepts scans back as exactly the stored code, for every
// type and column count with the window's other settings as it opens: the sheet
// exported as PDF and rasterised at 203 dpi (a label printer) and at 300 dpi, and
// drawn straight onto the dots of a printer of each resolution. A label too narrow
// for bars that scan is refused, naming the narrowest setting that works, and that
// setting works.
TEST(Etiquetas, EveryLabelTheWindowAcceptsScansAt203And300Dpi) {
    // Checked first because a missing program would otherwise appear as hundreds of labels that do
    // not scan.
    for (const char* programa : {"zbarimg", "pdftoppm"})
        ASSERT_FALSE(QStandardPaths::findExecutable(QString::fromLatin1(programa)).isEmpty())
            << programa << " is missing: run scripts/install-deps.sh";
    QTemporaryDir pasta;
    struct Tipo {
        B tipo;
        QStringList codigos; // the longest a shop uses, and the type's own characters
    };
    const QString ean13 = QStringLiteral("7891234567895");
    const Tipo tipos[] = {
        {B::CodaBar, {ean13, QStringLiteral("A40156B"), QStringLiteral("12-34")}},
        {B::Code128A, {ean13, QStringLiteral("Abc 12")}},
        {B::Code128B, {ean13, QStringLiteral("x/y+z"), QStringLiteral("00012"), QStringLiteral("A1")}},
        {B::Code39, {ean13, QStringLiteral("ABC-12"), QStringLiteral("PAO 500G")}},
        {B::Code39Extended, {ean13, QStringLiteral("Cafe-500g"), QStringLiteral("12")}},
        {B::Code93, {ean13, QStringLiteral("XPTO-9"), QStringLiteral("12345")}},
        {B::Code93Extended, {ean13, QStringLiteral("arroz 5kg")}},
        {B::Ean128A, {ean13, QStringLiteral("10ABC123")}},
        {B::Ean128B, {QStringLiteral("3102001234"), QStringLiteral("Lote 7")}},
        {B::Ean13, {ean13, QStringLiteral("7896004000015")}},
        {B::Ean8, {QStringLiteral("12345670"), QStringLiteral("96385074")}},
    };
    // Captures the bar width setting and the number of columns that the refusal recommends. The
    // test follows that advice, so a change to the message's wording must be made here too.
    static const QRegularExpression sugestao(QStringLiteral("Tamanho do Cód. Barras (\\d+) ou mais, com até (\\d+) coluna"));
    struct Leitura {
        QString png;
        B tipo;
        QStringList esperados;
        std::string onde;
    };
    // The loops below only collect the work. The programs run after them, in batches, which is
    // much quicker than one at a time.
    std::vector<Leitura> leituras;
    QList<QStringList> rasterizacoes;
    int etiquetas = 0;
    for (const Tipo& t : tipos) {
        for (int colunas = 1; colunas <= 10; ++colunas) {
            SCOPED_TRACE(barcodeTypeName(t.tipo).toStdString() + ", " + std::to_string(colunas) + " coluna(s)");
            // A new object for each combination, so that everything but the type and the columns
            // keeps its default.
            TFrmRelCodBarras folha;
            folha.tipo = t.tipo;
            folha.colunas = colunas;
            QStringList aceitos;
            for (const QString& codigo : t.codigos) {
                // An empty reason means that the label is accepted.
                const QString motivo = folha.recusa(codigo);
                if (motivo.isEmpty()) {
                    aceitos << codigo;
                    continue;
                }
                // With one or two columns every code in the table has to be accepted; refusals are
                // allowed from three columns on.
                EXPECT_GT(colunas, 2) << "the sheet as the window opens prints " << codigo.toStdString();
                const QRegularExpressionMatch m = sugestao.match(motivo);
                ASSERT_TRUE(m.hasMatch()) << motivo.toStdString();
                // The copy takes on the two recommended settings and keeps the others, which shows
                // that the advice is enough by itself.
                TFrmRelCodBarras larga = folha;
                larga.larguraBarras = m.captured(1).toInt();
                larga.colunas = m.captured(2).toInt();
                // Recommending as many columns as were just refused, or more, would be no help.
                EXPECT_LT(larga.colunas, colunas);
                EXPECT_EQ(larga.recusa(codigo), QString()) << motivo.toStdString();
                // One step narrower must be refused again, which proves that the recommended width
                // is the minimum and not just one that works.
                larga.larguraBarras -= 1;
                EXPECT_NE(larga.recusa(codigo), QString()) << "the narrowest width that works";
            }
            // When every code is refused there is no sheet to draw for this combination.
            if (aceitos.isEmpty())
                continue;
            etiquetas += aceitos.size();
            auto doc = folhaDe(folha, aceitos);
            QStringList esperados = aceitos;
            // Sorted in the same way as the output of lidos, with which it is compared.
            esperados.sort();
            // Only the labels' part of the page: the reader takes less time over it.
            const double alturaMm = 10 + folha.alturaCelula() * ((aceitos.size() + colunas - 1) / colunas) + 2;
            // Type and column count go into the name so that no combination overwrites the files
            // of another.
            const QString nome = QStringLiteral("%1-%2").arg(barcodeTypeName(t.tipo)).arg(colunas);
            const QString pdf = pasta.filePath(nome + QStringLiteral(".pdf"));
            writeReportPdf(*doc, pdf);
            for (int dpi : {203, 300}) {
                // The crop has the full 210 mm paper width: 1678 dots at 203 dpi and 2480 at 300
                // dpi. Its height counts the lines of labels rounded up, so 3 labels in 2 columns
                // take (3 + 2 - 1) / 2 = 2 lines.
                const int largura = qRound(210 / 25.4 * dpi), altura = qRound(alturaMm / 25.4 * dpi);
                const QString base = pasta.filePath(QStringLiteral("%1-pdf-%2").arg(nome).arg(dpi));
                // Rasterises just the first page, so all the accepted codes of a type must fit on
                // it even in one column. A longer list of codes in the table has to respect that.
                rasterizacoes << QStringList{QStringLiteral("pdftoppm"), QStringLiteral("-r"), QString::number(dpi),
                                             QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                             QStringLiteral("1"), QStringLiteral("-W"), QString::number(largura),
                                             QStringLiteral("-H"), QString::number(altura), QStringLiteral("-png"),
                                             QStringLiteral("-singlefile"), pdf, base};
                // pdftoppm adds the extension itself and, with -singlefile, no page number, hence
                // the base name plus ".png".
                leituras.push_back({base + QStringLiteral(".png"), t.tipo, esperados,
                                    nome.toStdString() + " PDF at " + std::to_string(dpi) + " dpi"});
                const QString impressa = pasta.filePath(QStringLiteral("%1-impressora-%2.png").arg(nome).arg(dpi));
                // Pages count from 0 here, whereas pdftoppm counts from 1. The copy cuts out the
                // same area as the PDF picture, so both are read under equal conditions.
                ASSERT_TRUE(renderReportPage(*doc, 0, dpi).copy(0, 0, largura, altura).save(impressa));
                leituras.push_back({impressa, t.tipo, esperados,
                                    nome.toStdString() + " drawn on the dots of a " + std::to_string(dpi) + " dpi printer"});
            }
        }
    }
    // This has to finish before the readers start, because they open the pictures it writes.
    executa(rasterizacoes);
    QList<QStringList> leitores;
    for (const Leitura& l : leituras)
        leitores << zbarimg(l.png);
    const QStringList saidas = executa(leitores);
    // The outputs keep the order of the commands, so index i refers to the same picture in both
    // lists.
    for (size_t i = 0; i < leituras.size(); ++i)
        EXPECT_EQ(lidos(saidas[qsizetype(i)], leituras[i].tipo), leituras[i].esperados) << leituras[i].onde;
    // Without this, a window that refused nearly everything would pass. The table has 28 codes and
    // each is tried with 10 column counts, which makes 280 attempts.
    EXPECT_GT(etiquetas, 100);
}

// Labels side by side, line after line, page after page; the bars never wider than
// their label; the letter size on the name and on the code.
TEST(Etiquetas, SheetPlacesLabelsInColumnsAndLines) {
    TFrmRelCodBarras folha; // 2 columns, 16 points, 268 pixels
    // The 190 mm between the margins, shared by two columns.
    EXPECT_NEAR(folha.larguraCelula(), 95.0, 1e-9);
    // The setting is in pixels of 1/96 inch: 268 of them make about 70.9 mm, which fits a 95 mm
    // label, so nothing cuts it down.
    EXPECT_NEAR(folha.larguraDasBarras(), 268 * 25.4 / 96, 1e-9);
    // The printable height is 277 mm. The conversion to int drops a line that would fit only in
    // part.
    const int porPagina = 2 * int(277 / folha.alturaCelula());
    ASSERT_GE(porPagina, 10);
    QStringList codigos;
    // One label more than a page holds, so that the second page exists and has exactly one.
    for (int i = 0; i < porPagina + 1; ++i)
        codigos << QStringLiteral("COD%1").arg(i);
    auto doc = folhaDe(folha, codigos);
    ASSERT_EQ(doc->pageCount(), 2);
    const auto& primeira = doc->bandsOf(0);
    // Has to hold before the bands are indexed below.
    ASSERT_EQ(int(primeira.size()), porPagina);
    // A band's left is measured from the margin, while the item rectangles further down are
    // measured from the edge of the paper and include the 10 mm margin.
    EXPECT_EQ(primeira[0].left, 0);
    EXPECT_NEAR(primeira[1].left, 95.0, 1e-9);
    EXPECT_EQ(primeira[1].top, primeira[0].top);
    EXPECT_EQ(primeira[2].left, 0);
    EXPECT_NEAR(primeira[2].top - primeira[0].top, folha.alturaCelula(), 1e-3);
    ASSERT_EQ(doc->bandsOf(1).size(), 1u);
    // The row number runs on through the whole data instead of starting again on each page.
    EXPECT_EQ(doc->bandsOf(1)[0].row, porPagina);
    EXPECT_EQ(doc->bandsOf(1)[0].left, 0);

    // Each label: the name, then the code under the bars, both at the letter size.
    const std::vector<ReportPlacedItem> itens = doc->pageItems(0);
    int barras = 0;
    for (const ReportPlacedItem& it : itens) {
        // Looks at the second label alone. It stands in the right-hand column, where a wrong
        // offset would show.
        if (it.instance != 1)
            continue;
        // The second column runs from 105 mm to 200 mm on the paper; the tiny allowance absorbs
        // floating-point rounding.
        EXPECT_GE(it.rect.left(), 10 + 95 - 1e-9);
        EXPECT_LE(it.rect.right(), 10 + 190 + 1e-9);
        if (it.kind == ReportItem::Kind::Barcode) {
            ++barras;
            EXPECT_EQ(it.text, QStringLiteral("COD1"));
        } else if (!it.text.isEmpty()) {
            EXPECT_EQ(it.item->font.size, 16);
        }
    }
    // Makes sure that the loop did meet a barcode, and just one, in this label.
    EXPECT_EQ(barras, 1);
    EXPECT_THAT(reportDocumentText(*doc).toStdString(), HasSubstr("p1 row: PRODUTO 2 | COD1"));

    // Ten columns with the widest bars asked: they stay inside their label.
    TFrmRelCodBarras estreita;
    // Ten columns leave 19 mm each. The 1000 pixels asked for would be about 264.6 mm, so the
    // width is cut to the label less 4 mm, which is 15 mm.
    estreita.colunas = 10;
    estreita.larguraBarras = 1000;
    estreita.tamanhoLetra = 50;
    EXPECT_NEAR(estreita.larguraCelula(), 19.0, 1e-9);
    EXPECT_NEAR(estreita.larguraDasBarras(), 19.0 - 4, 1e-9);
    auto d10 = folhaDe(estreita, {QStringLiteral("7891234567895")});
    // Every item is checked, not just the bars, so the 50-point texts must keep inside the label's
    // 19 mm as well.
    for (const ReportPlacedItem& it : d10->pageItems(0)) {
        EXPECT_GE(it.rect.left(), 10 - 1e-9);
        EXPECT_LE(it.rect.right(), 10 + 19 + 1e-9);
    }
}

// Runs the real label window against the test database with the clock stopped at a fixed time. The
// members are built in the order written and destroyed in reverse: catalogo uses db, so db has to
// stay above it.
class EtiquetasTest : public ::testing::Test {
protected:
    void SetUp() override {
        setClock(&relogio);
        installShippedTemplates();
    }
    // The clock was set to the address of a member, so that pointer must be withdrawn before the
    // fixture is destroyed.
    void TearDown() override { setClock(nullptr); }
    // The tests leave their products in the database; it is built anew once the last of them has
    // run.
    static void TearDownTestSuite() { TestDatabase::recreate(); }

    FixedClock relogio{QDateTime(QDate(2026, 3, 10), QTime(9, 0))};
    RaizDeTeste raiz;
    Db::Connection db{TestDatabase::settings()};
    CatalogoDeTeste catalogo{db};
    TDmDados dm;
};

// The window: its defaults, the sheet made with its settings, one label per product
// whatever its stock, the products left out and why, and the name that must be typed.
TEST_F(EtiquetasTest, TheWindowMakesTheSheetOfItsProducts) {
    // The stocks of 10, 0 and -4 are there to show that the quantity decides nothing: all three
    // products get a label.
    catalogo.produto({QStringLiteral("7891234567895"), QStringLiteral("CAFE TORRADO 500G"), "10"});
    catalogo.produto({QStringLiteral("ABC-12a"), QStringLiteral("PAO DE FORMA"), "0"});
    catalogo.produto({QStringLiteral("12345670"), QStringLiteral("BALA DE GOMA"), "-4"});
    catalogo.produto({QString(), QStringLiteral("SEM CODIGO"), "1"});
    // The product with unit 9 is not found by the window's query at all. It is neither printed nor
    // listed among those left out, and the last check of this test counts 4 records for 5
    // products.
    ProdutoDoCatalogo semUnidade{QStringLiteral("999"), QStringLiteral("SEM UNIDADE"), "1"};
    semUnidade.unidade = 9;
    catalogo.produto(semUnidade);

    ScriptedMessageBoxes boxes;
    RecordingReports reports;
    TFrmRelProdutos f(dm);
    f.show();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Impressão de Etiquetas"));
    EXPECT_EQ(f.cbxTipoBarras->count(), 11);
    EXPECT_EQ(f.cbxTipoBarras->currentText(), QStringLiteral("bcCode39Extended"));
    EXPECT_EQ(f.spColunas->value(), 2);
    EXPECT_EQ(f.spColunas->maximum(), 10);
    EXPECT_EQ(f.spLetra->value(), 16);
    EXPECT_EQ(f.spBarras->value(), 268);
    EXPECT_EQ(f.cbxPosicao->currentText(), QStringLiteral("ESQUERDA"));
    EXPECT_TRUE(f.Filtro->CheckSecao->isChecked());
    EXPECT_TRUE(f.Filtro->Check->isChecked());

    // Extended Code 39 prints every code but the empty one.
    f.BtnImp->click();
    // The run is indexed next, so its existence is asserted first.
    ASSERT_EQ(reports.runs.size(), 1u);
    EXPECT_EQ(reports.runs[0].exports, ReportExports(ReportExport::Pdf));
    std::string folha = reports.runs[0].text().toStdString();
    for (const char* nome : {"CAFE TORRADO 500G", "PAO DE FORMA", "BALA DE GOMA", "ABC-12a", "12345670"})
        EXPECT_THAT(folha, HasSubstr(nome));
    EXPECT_THAT(folha, ::testing::Not(HasSubstr("SEM UNIDADE")));
    // A single box covers all the products left out, however many there are.
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].caption, QStringLiteral("Etiquetas"));
    EXPECT_THAT(boxes.last().toStdString(), HasSubstr("1 produto(s) ficaram sem etiqueta"));
    EXPECT_THAT(boxes.last().toStdString(), HasSubstr("SEM CODIGO: o produto não tem código de barras"));

    // EAN-13, by name, three columns, 10 points, the name on the right: only the
    // EAN-13 code is printed; the others are listed with their reasons.
    boxes.clear();
    f.cbxTipoBarras->setCurrentText(QStringLiteral("bcEAN13"));
    f.Filtro->Rdg->botao(1)->click();
    f.spColunas->setValue(3);
    f.spLetra->setValue(10);
    f.cbxPosicao->setCurrentText(QStringLiteral("DIREITA"));
    // The window has two print buttons. This one is used here and BtnImp elsewhere, so both are
    // exercised.
    f.BitBtn1->click();
    ASSERT_EQ(reports.runs.size(), 2u);
    ReportDocument& doc = *reports.runs[1].document;
    // Places the bands and items that the checks below read.
    doc.layoutAll();
    ASSERT_EQ(doc.bandsOf(0).size(), 1u);
    // Three columns share the 190 mm, about 63.3 mm each.
    EXPECT_NEAR(doc.bandsOf(0)[0].width, 190.0 / 3, 1e-9);
    folha = reports.runs[1].text().toStdString();
    EXPECT_THAT(folha, HasSubstr("CAFE TORRADO 500G"));
    EXPECT_THAT(folha, ::testing::Not(HasSubstr("PAO DE FORMA")));
    for (const ReportPlacedItem& it : doc.pageItems(0)) {
        if (it.kind != ReportItem::Kind::Text || it.text.isEmpty())
            continue;
        EXPECT_EQ(it.item->font.size, 10);
        const bool nome = it.text == QStringLiteral("CAFE TORRADO 500G");
        // The chosen position moves the name, while the code under the bars stays centred. The
        // mask drops any vertical alignment held in the same value.
        EXPECT_EQ(it.item->align & Qt::AlignHorizontal_Mask, nome ? Qt::AlignRight : Qt::AlignHCenter) << it.text.toStdString();
    }
    const std::string recusas = boxes.last().toStdString();
    // The three are the bread, the candy and the product with no code.
    EXPECT_THAT(recusas, HasSubstr("3 produto(s) ficaram sem etiqueta"));
    EXPECT_THAT(recusas, HasSubstr("como EAN-13"));
    EXPECT_THAT(recusas, HasSubstr("BALA DE GOMA (12345670): o EAN-13 tem 13 dígitos, este código tem 8"));
    EXPECT_THAT(recusas, HasSubstr("PAO DE FORMA (ABC-12a): o EAN-13 só tem dígitos"));

    // Ten columns leave no room for EAN-13 bars that scan: the label is refused,
    // naming the setting that prints it.
    boxes.clear();
    f.spColunas->setValue(10);
    f.BitBtn1->click();
    EXPECT_EQ(reports.runs.size(), 2u) << "no sheet: nothing left to print";
    // The numbers follow from the geometry. Ten columns give 19 - 4 = 15.0 mm. A setting of 107
    // pixels is 28.31 mm and covers the 28.3 mm needed, while 106 is 28.05 mm. Five columns leave
    // 38 - 4 = 34 mm, but six leave about 27.7 mm, which is too little.
    EXPECT_THAT(boxes.last().toStdString(),
                HasSubstr("CAFE TORRADO 500G (7891234567895): etiqueta estreita demais para ser lida: as barras deste "
                          "código precisam de 28,3 mm de largura e cabem 15,0 mm (use Tamanho do Cód. Barras 107 ou "
                          "mais, com até 5 coluna(s))"));
    // Back to three columns, so that the next refusal is about the type and not about the width.
    f.spColunas->setValue(3);

    // Nothing the type can print: the reasons and no sheet.
    f.cbxTipoBarras->setCurrentText(QStringLiteral("bcEAN8"));
    f.Filtro->RDGSecaoSetorFab->botao(2)->click();
    // Typed in lower case, yet it finds the coffee, whose 13 digits EAN-8 refuses.
    digita(f.Filtro->edtProduto, QStringLiteral("cafe"));
    boxes.clear();
    f.BtnImp->click();
    EXPECT_EQ(reports.runs.size(), 2u);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_THAT(boxes.last().toStdString(), HasSubstr("o EAN-8 tem 8 dígitos"));

    // A name that finds nothing; a blank name.
    f.Filtro->edtProduto->setText(QStringLiteral("NADA"));
    f.BtnImp->click();
    EXPECT_EQ(boxes.last(), QStringLiteral("Nenhum produto encontrado!"));
    f.Filtro->edtProduto->clear();
    f.BtnImp->click();
    EXPECT_EQ(boxes.last(), QStringLiteral("Por favor insira o nome do produto no campo indicado!"));
    // The field is marked yellow when the name is missing and turns white again as soon as
    // something is typed.
    EXPECT_THAT(f.Filtro->edtProduto->styleSheet().toStdString(), HasSubstr("yellow"));
    digita(f.Filtro->edtProduto, QStringLiteral("B"));
    EXPECT_THAT(f.Filtro->edtProduto->styleSheet().toStdString(), HasSubstr("white"));
    EXPECT_EQ(reports.runs.size(), 2u);

    // An incomplete section or brand filter finds every product.
    f.cbxTipoBarras->setCurrentText(QStringLiteral("bcCode128B"));
    f.Filtro->RDGSecaoSetorFab->botao(1)->click();
    f.Filtro->Check->click(); // unticked, no brand typed
    f.BtnImp->click();
    ASSERT_EQ(reports.runs.size(), 3u);
    // The "B" typed earlier is still in the product field, but with this search option it does not
    // narrow the result.
    EXPECT_EQ(dm.Q_Produtos.recordCount(), 4);
}

// The menu opens the label window with its caption and "&Visualizar" disabled.
TEST_F(EtiquetasTest, TheMenuOpensTheLabelWindow) {
    ScriptedMessageBoxes boxes;
    TFrmPrincipal principal(dm);
    QAction* etiquetas = nullptr;
    // Searches all levels under the menu bar, because the item sits inside a menu. The text
    // compared includes the ampersand of its shortcut.
    for (QAction* a : principal.Menu->findChildren<QAction*>())
        if (a->text() == QStringLiteral("&Etiquetas"))
            etiquetas = a;
    ASSERT_TRUE(etiquetas);
    QString titulo;
    // Both start at the opposite of what is expected, so the test fails if the window never opens.
    bool visualizar = true, imprimir = false;
    // Must be in place before the menu item is triggered. It captures local variables by
    // reference, so they have to outlive the window.
    quandoAbrir([&](QWidget* janela) {
        auto* f = qobject_cast<TFrmRelProdutos*>(janela);
        // Inside the lambda a failed ASSERT leaves just the lambda; the test goes on and the
        // values set above make the later checks fail too.
        ASSERT_TRUE(f);
        // The values are copied out because the window is closed before they are checked.
        titulo = f->windowTitle();
        visualizar = f->BtnVis->isEnabled();
        imprimir = f->BtnImp->isEnabled() && f->BitBtn1->isEnabled();
        f->BtnSair->click();
    });
    etiquetas->trigger();
    EXPECT_EQ(titulo, QStringLiteral("Impressão de Etiquetas"));
    EXPECT_FALSE(visualizar);
    EXPECT_TRUE(imprimir);
}

} // namespace
