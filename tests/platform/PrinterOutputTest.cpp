#include "PrinterOutput.h"
#include "PrivateCups.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cups/cups.h>
#include <gtest/gtest.h>

namespace {

// The search text has 11 characters and also matches the page tree's "/Type /Pages", so the
// character after it decides. A file that cannot be opened gives -1, which no real count equals.
int pdfPages(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray pdf = f.readAll();
    int pages = 0;
    for (qsizetype at = pdf.indexOf("/Type /Page"); at >= 0; at = pdf.indexOf("/Type /Page", at + 1))
        if (pdf.mid(at + 11, 1) != "s")
            ++pages;
    return pages;
}

TEST(PrinterOutput, CanvasStartsANewPageBeforeALineBelowThePage) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("cupom.pdf"));
    QtPrinterOutput pdf(file);
    QStringList few;
    for (int i = 0; i < 5; ++i)
        few << QStringLiteral("LINHA %1").arg(i);
    EXPECT_EQ(pdf.printOnCanvas(few, {8, 0, 0, 0}), 1);
    EXPECT_EQ(pdfPages(file), 1);

    QStringList many;
    for (int i = 0; i < 400; ++i)
        many << QStringLiteral("LINHA %1").arg(i);
    const int pages = pdf.printOnCanvas(many, {10, 20, 100, 100});
    EXPECT_GT(pages, 1);
    EXPECT_EQ(pdfPages(file), pages);
}

} // namespace

namespace {

using Kind = PrivateCups::Queue::Kind;

// Text reaches each kind of queue in what it takes: a queue without a driver (a
// receipt printer's) the printer's own code page 850 and CR LF, whatever the font; a
// queue with a driver UTF-8 text and the characters per inch of the font size.
TEST(PrinterOutput, TextReachesEachQueueInWhatItTakes) {
    PrivateCups cups({{QStringLiteral("Recibo"), Kind::Raw, true, true},
                      {QStringLiteral("Balcao"), Kind::Raw},
                      {QStringLiteral("Texto"), Kind::TextDriver}});
    ORVIA_REQUIRE_CUPS(cups);
    const QStringList lines{QStringLiteral("SÃO PAULO"), QStringLiteral("AÇÚCAR  1,000")};
    const QByteArray cp850("S\xC7O PAULO\r\nA\x80\xE9" "CAR  1,000\r\n");
    const QByteArray utf8("S\xC3\x83O PAULO\nA\xC3\x87\xC3\x9A" "CAR  1,000\n");
    struct Case {
        const char* queue; // empty: the default one
        const char* reaches;
        QByteArray bytes;
        bool cpi;
    };
    QtPrinterOutput printer;
    for (const Case& c : {Case{"", "Recibo", cp850, false}, Case{"Balcao", "Balcao", cp850, false},
                          Case{"Texto", "Texto", utf8, true}}) {
        SCOPED_TRACE(c.reaches);
        if (*c.queue)
            printer.printTextToQueue(QString::fromLatin1(c.queue), lines, 10);
        else
            printer.printText(lines, 10);
        EXPECT_EQ(cups.printed(QString::fromLatin1(c.reaches)), c.bytes);
        EXPECT_EQ(cups.options(QString::fromLatin1(c.reaches)).contains(QStringLiteral("cpi=12")), c.cpi)
            << cups.options(QString::fromLatin1(c.reaches)).toStdString();
    }
    EXPECT_EQ(receiptPrinterText(lines), cp850);
}

// What the print system refuses is said in Portuguese, naming the queue; what is drawn
// goes to no queue without a driver. Nothing reaches a printer meanwhile.
TEST(PrinterOutput, RefusalsAreSaidInPortuguese) {
    PrivateCups cups({{QStringLiteral("Recibo"), Kind::Raw}, {QStringLiteral("Parada"), Kind::TextDriver, false}});
    ORVIA_REQUIRE_CUPS(cups);
    struct Case {
        const char* chosenDefault; // the user's default queue (LPDEST); empty: none
        const char* queue;         // printed to by name; empty: the default one
        bool canvas;
        const char* said;
    };
    const Case cases[] = {
        {"", "", false, "Nenhuma impressora padrão configurada."},
        {"", "", true, "Nenhuma impressora padrão configurada."},
        {"Sumiu", "", false, "A impressora padrão \"Sumiu\" não existe mais: escolha outra nas configurações."},
        {"", "Parada", false, "A impressora \"Parada\" não está aceitando trabalhos."},
        {"", "Nenhuma", false, "A impressora \"Nenhuma\" não existe."},
        {"Recibo", "", true,
         "A impressora padrão \"Recibo\" é uma impressora de cupom sem driver e não imprime o cupom desenhado (Tipo "
         "de Cupom 1): escolha o cupom em texto (Tipo de Cupom 2) ou uma impressora com driver."},
    };
    QtPrinterOutput printer;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        if (*c.chosenDefault)
            qputenv("LPDEST", c.chosenDefault);
        else
            qunsetenv("LPDEST");
        try {
            if (c.canvas)
                printer.printOnCanvas({QStringLiteral("LINHA")}, {});
            else if (*c.queue)
                printer.printTextToQueue(QString::fromLatin1(c.queue), {QStringLiteral("LINHA")}, 8);
            else
                printer.printText({QStringLiteral("LINHA")}, 8);
            ADD_FAILURE() << "printed";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), QString::fromUtf8(c.said));
        }
    }
    EXPECT_FALSE(cups.anythingPrinted(QStringLiteral("Recibo")));
    EXPECT_FALSE(cups.anythingPrinted(QStringLiteral("Parada")));
    qunsetenv("LPDEST");

    // No print server answering.
    qputenv("CUPS_SERVER", QFile::encodeName(cups.home() + QStringLiteral("/nenhum.sock")));
    cupsSetServer(nullptr);
    try {
        printer.printText({QStringLiteral("LINHA")}, 8);
        ADD_FAILURE() << "printed";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "O serviço de impressão (CUPS) não está disponível.");
    }
}

} // namespace
