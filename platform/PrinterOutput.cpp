/*
 * Prints receipt lines either by painting them on pages through Qt or by piping them as plain text
 * to the lp program. Painting places each line itself in printer pixels, while the text route
 * leaves pages and margins to the print system. Callers obtain the output from one accessor, which
 * gives the real printer unless a replacement has been set. Failures detected on either route are
 * thrown as exceptions carrying a text for the user.
 */
#include "PrinterOutput.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QStandardPaths>

#include <stdexcept>

namespace {

// Borrowed, and null means the real printer. Whoever sets an object here must reset it before
// destroying that object.
PrinterOutput* g_override = nullptr;

QFont receiptFont(int pointSize) {
    QFont font(QStringLiteral("Courier New"));
    // Where Courier New is not installed, the hint steers Qt to another fixed-width font; columns
    // lined up with spaces depend on equal widths.
    font.setStyleHint(QFont::Monospace);
    font.setBold(true);
    if (pointSize > 0)
        font.setPointSize(pointSize);
    return font;
}

// The text is stored as UTF-8, so a handler must decode what() as UTF-8 to keep the accents.
[[noreturn]] void fail(const QString& text) { throw std::runtime_error(text.toStdString()); }

} // namespace

int QtPrinterOutput::printOnCanvas(const QStringList& lines, const CanvasLayout& layout) {
    QPrinter printer(QPrinter::HighResolution);
    if (!pdfFile_.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdfFile_);
    } else {
        // Only this branch needs a default printer, so a PDF can be produced on a machine that has
        // none.
        const QPrinterInfo info = QPrinterInfo::defaultPrinter();
        if (info.isNull())
            fail(QStringLiteral("Nenhuma impressora padrão configurada."));
        printer.setPrinterName(info.printerName());
    }
    printer.setDocName(QStringLiteral("Cupom"));
    // Puts the origin at the corner of the paper, so the margins count from its edge and agree
    // with the full page height used below.
    printer.setFullPage(true);

    QPainter painter;
    if (!painter.begin(&printer))
        fail(QStringLiteral("Não foi possível abrir a impressora."));
    int pages = 1;
    try {
        painter.setFont(receiptFont(layout.fontSize));
        painter.setPen(Qt::black);
        // Measured after the font is set, on one sample with a capital and a descender, so the
        // line spacing does not vary with each line's text.
        const int lineHeight = painter.fontMetrics().boundingRect(QStringLiteral("Tg")).height();
        const int pageHeight = printer.pageLayout().fullRectPixels(printer.resolution()).height();
        int y = layout.topMargin;
        for (const QString& line : lines) {
            if (pageHeight < y) {
                if (!printer.newPage())
                    fail(QStringLiteral("Erro ao iniciar uma nova página na impressora."));
                ++pages;
                y = layout.topMargin;
            }
            // The very wide rectangle keeps its right edge from cutting a long line; nothing
            // wraps, so text wider than the paper runs off it.
            painter.drawText(QRect(layout.leftMargin, y, 1 << 20, lineHeight), Qt::AlignLeft | Qt::AlignTop, line);
            y += lineHeight + layout.lineSpacing;
        }
    } catch (...) {
        painter.end();
        throw;
    }
    painter.end();
    return pages;
}

// Outputs that do not override this refuse the job, so the caller learns that the named queue was
// not used.
void PrinterOutput::printTextToQueue(const QString&, const QStringList&, int) {
    fail(QStringLiteral("Esta saída não imprime em filas de impressão."));
}

// An empty queue name leaves out the -d option, and lp then picks the default queue.
void QtPrinterOutput::printText(const QStringList& lines, int fontSize) { printTextToQueue(QString(), lines, fontSize); }

void QtPrinterOutput::printTextToQueue(const QString& queue, const QStringList& lines, int fontSize) {
    // The print system's text filter lays the text out on pages; characters per inch
    // follow the font size as a printer would (10 points, 12 cpi).
    const QString lp = QStandardPaths::findExecutable(QStringLiteral("lp"));
    if (lp.isEmpty())
        fail(QStringLiteral("O programa de impressão (lp) não foi encontrado."));
    QStringList args{QStringLiteral("-t"), QStringLiteral("Cupom")};
    if (!queue.isEmpty())
        args << QStringLiteral("-d") << queue;
    // Integer division gives 15 cpi for 8 points and 13 for 9. Sizes above 120 would give 0 and
    // are raised to 1; size 0 sends no option.
    if (fontSize > 0)
        args << QStringLiteral("-o") << QStringLiteral("cpi=%1").arg(qMax(1, 120 / fontSize));
    QProcess process;
    // The print system's messages in its own words, so that the known ones can be
    // told in Portuguese; the text's character set stays the user's.
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    // LC_ALL overrides the other locale variables, so it has to go before LC_MESSAGES can take
    // effect. Its value moves to LC_CTYPE to keep the character set.
    if (ambiente.contains(QStringLiteral("LC_ALL"))) {
        ambiente.insert(QStringLiteral("LC_CTYPE"), ambiente.value(QStringLiteral("LC_ALL")));
        ambiente.remove(QStringLiteral("LC_ALL"));
    }
    ambiente.insert(QStringLiteral("LC_MESSAGES"), QStringLiteral("C"));
    process.setProcessEnvironment(ambiente);
    process.start(lp, args);
    if (!process.waitForStarted(10000))
        fail(QStringLiteral("Não foi possível abrir a impressora."));
    QByteArray text;
    for (const QString& line : lines)
        text += line.toUtf8() + '\n';
    if (process.write(text) != text.size())
        fail(QStringLiteral("Erro ao enviar o texto para a impressora."));
    // Marks the end of the input. Without it lp would keep waiting for more text until the
    // 30-second limit below ran out.
    process.closeWriteChannel();
    // The order matters: exit status and code mean something only once the process has finished. A
    // timeout, a crash and a non-zero code all count as failure.
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        const QString erro = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
        // The print system's words for a machine without a default queue.
        if (erro.contains(QLatin1String("no default destination"), Qt::CaseInsensitive))
            fail(QStringLiteral("Nenhuma impressora padrão configurada."));
        fail(QStringLiteral("Erro ao imprimir: %1").arg(erro));
    }
}

PrinterOutput& printerOutput() {
    // Built on the first call, without a PDF name. Ask for the output at each print instead of
    // keeping the reference, since a later setPrinterOutput() does not change one already handed
    // out.
    static QtPrinterOutput real;
    return g_override ? *g_override : real;
}

void setPrinterOutput(PrinterOutput* output) { g_override = output; }
