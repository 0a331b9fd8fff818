/*
 * Checks the two ways of printing. Lines drawn on a canvas go to a PDF file, whose pages are
 * counted and compared with the count returned. Plain text goes through the system's print
 * command, which a shell script replaces by way of PATH.
 */
#include "PrinterOutput.h"

#include <QFile>
#include <QTemporaryDir>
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

// Text for a machine without a default printer is refused with a clear message.
TEST(PrinterOutput, TextWithoutADefaultPrinterSaysSo) {
    // The print command of the system, replaced by one that answers as it does
    // without a default queue.
    QTemporaryDir dir;
    const QString lp = dir.filePath(QStringLiteral("lp"));
    {
        // The inner scope closes the script before it is run; a file still open for writing cannot
        // be executed.
        QFile script(lp);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // Standard input is drained before the failure, so the sender does not meet a closed pipe.
        script.write("#!/bin/sh\ncat > /dev/null\necho 'lp: Error - No default destination.' >&2\nexit 1\n");
    }
    QFile::setPermissions(lp, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    // The folder goes in front, so this lp is found first while cat is still found in the rest.
    qputenv("PATH", dir.path().toLocal8Bit() + ':' + path);
    QtPrinterOutput printer;
    try {
        printer.printText({QStringLiteral("LINHA")}, 8);
        ADD_FAILURE() << "printed";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Nenhuma impressora padrão configurada.");
    }
    qputenv("PATH", path);
}

} // namespace
