#include "PrinterOutput.h"

#include "CodePage850.h"

#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>

#include <cups/cups.h>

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

const QString kNoPrintService = QStringLiteral("O serviço de impressão (CUPS) não está disponível.");

// A print queue as the print system describes it.
struct Queue {
    QString name;
    bool raw = false;       // no driver: what it gets goes to the printer as it is
    bool accepting = true;  // takes new jobs
};

// The default queue the user chose (lpoptions -d) or the environment names, looked
// for where the print system looks for it; empty when none is chosen here, so that
// the print server's own default applies.
QString chosenDefault() {
    const QString lpdest = qEnvironmentVariable("LPDEST");
    if (!lpdest.isEmpty())
        return lpdest.section(u'/', 0, 0);
    const QString printer = qEnvironmentVariable("PRINTER");
    if (!printer.isEmpty() && printer != QLatin1String("lp"))
        return printer.section(u'/', 0, 0);
    QStringList files;
    const QString home = qEnvironmentVariable("HOME");
    if (!home.isEmpty())
        files << home + QStringLiteral("/.cups/lpoptions");
    const QString serverRoot = qEnvironmentVariable("CUPS_SERVERROOT");
    files << (serverRoot.isEmpty() ? QStringLiteral("/etc/cups") : serverRoot) + QStringLiteral("/lpoptions");
    static const QRegularExpression line(QStringLiteral("^\\s*default\\s+([^/\\s]+)"),
                                         QRegularExpression::CaseInsensitiveOption);
    for (const QString& name : files) {
        QFile file(name);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        while (!file.atEnd()) {
            const QRegularExpressionMatch m = line.match(QString::fromUtf8(file.readLine()));
            if (m.hasMatch())
                return m.captured(1);
        }
    }
    return QString();
}

// The print system's answer, in the words the shop reads.
[[noreturn]] void failOn(const QString& queue, ipp_status_t status) {
    switch (status) {
    case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS:
        fail(QStringLiteral("A impressora \"%1\" não está aceitando trabalhos.").arg(queue));
    case IPP_STATUS_ERROR_NOT_FOUND:
        fail(QStringLiteral("A impressora \"%1\" não existe.").arg(queue));
    case IPP_STATUS_ERROR_SERVICE_UNAVAILABLE:
        fail(kNoPrintService);
    case IPP_STATUS_ERROR_FORBIDDEN:
    case IPP_STATUS_ERROR_NOT_AUTHENTICATED:
    case IPP_STATUS_ERROR_NOT_AUTHORIZED:
    case IPP_STATUS_ERROR_CUPS_AUTHENTICATION_CANCELED:
        fail(QStringLiteral("Sem permissão para imprimir na impressora \"%1\".").arg(queue));
    case IPP_STATUS_ERROR_DOCUMENT_FORMAT_NOT_SUPPORTED:
        fail(QStringLiteral("A impressora \"%1\" não imprime texto: falta o driver dela ou os filtros do CUPS.")
                 .arg(queue));
    default:
        fail(QStringLiteral("Erro ao imprimir na impressora \"%1\" (%2).")
                 .arg(queue, QString::fromUtf8(ippErrorString(status))));
    }
}

bool printServerAnswers() {
    http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 5000, nullptr);
    if (!http)
        return false;
    httpClose(http);
    return true;
}

// The queue of that name, or the default one for an empty name.
Queue findQueue(const QString& name) {
    const QByteArray wanted = name.toUtf8();
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.isEmpty() ? nullptr : wanted.constData(), nullptr);
    if (!dest) {
        // The library says "not found" also when no server answered.
        if (cupsLastError() == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE || !printServerAnswers())
            fail(kNoPrintService);
        if (!name.isEmpty())
            fail(QStringLiteral("A impressora \"%1\" não existe.").arg(name));
        // A default chosen once whose queue was removed since.
        const QString chosen = chosenDefault();
        if (!chosen.isEmpty())
            fail(QStringLiteral("A impressora padrão \"%1\" não existe mais: escolha outra nas configurações.")
                     .arg(chosen));
        fail(QStringLiteral("Nenhuma impressora padrão configurada."));
    }
    Queue queue;
    queue.name = QString::fromUtf8(dest->name);
    // A queue without a driver is what the print server calls a raw printer.
    const char* model = cupsGetOption("printer-make-and-model", dest->num_options, dest->options);
    queue.raw = model && qstrcmp(model, "Local Raw Printer") == 0;
    const char* accepting = cupsGetOption("printer-is-accepting-jobs", dest->num_options, dest->options);
    queue.accepting = !accepting || qstrcmp(accepting, "false") != 0;
    cupsFreeDests(1, dest);
    if (!queue.accepting)
        failOn(queue.name, IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS);
    return queue;
}

// One job of one document.
void submit(const Queue& queue, const char* format, const QByteArray& data, int numOptions, cups_option_t* options) {
    const QByteArray name = queue.name.toUtf8();
    const int job = cupsCreateJob(CUPS_HTTP_DEFAULT, name.constData(), "Cupom", numOptions, options);
    if (job <= 0)
        failOn(queue.name, cupsLastError());
    ipp_status_t status = IPP_STATUS_OK;
    if (cupsStartDocument(CUPS_HTTP_DEFAULT, name.constData(), job, "Cupom", format, 1) != HTTP_STATUS_CONTINUE) {
        status = cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE ? cupsLastError() : IPP_STATUS_ERROR_INTERNAL;
    } else {
        const bool written = cupsWriteRequestData(CUPS_HTTP_DEFAULT, data.constData(),
                                                  static_cast<size_t>(data.size())) == HTTP_STATUS_CONTINUE;
        // The server's answer to the document, also after a failed write.
        status = cupsFinishDocument(CUPS_HTTP_DEFAULT, name.constData());
        if (!written && status <= IPP_STATUS_OK_EVENTS_COMPLETE)
            status = IPP_STATUS_ERROR_INTERNAL;
    }
    if (status > IPP_STATUS_OK_EVENTS_COMPLETE) {
        // No half job is left waiting in the queue.
        cupsCancelJob2(CUPS_HTTP_DEFAULT, name.constData(), job, 0);
        failOn(queue.name, status);
    }
}

} // namespace

int QtPrinterOutput::printOnCanvas(const QStringList& lines, const CanvasLayout& layout) {
    QPrinter printer(QPrinter::HighResolution);
    if (!pdfFile_.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdfFile_);
    } else {
        // What is drawn reaches the printer as a document its driver renders: a queue
        // without one would print the document's bytes as text.
        const Queue queue = findQueue(QString());
        if (queue.raw)
            fail(QStringLiteral("A impressora padrão \"%1\" é uma impressora de cupom sem driver e não imprime o "
                                "cupom desenhado (Tipo de Cupom 1): escolha o cupom em texto (Tipo de Cupom 2) ou "
                                "uma impressora com driver.")
                     .arg(queue.name));
        printer.setPrinterName(queue.name);
    }
    printer.setDocName(QStringLiteral("Cupom"));
    printer.setFullPage(true);

    QPainter painter;
    if (!painter.begin(&printer))
        fail(QStringLiteral("Não foi possível abrir a impressora."));
    int pages = 1;
    try {
        painter.setFont(receiptFont(layout.fontSize));
        painter.setPen(Qt::black);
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

void QtPrinterOutput::printTextToQueue(const QString& queueName, const QStringList& lines, int fontSize) {
    const Queue queue = findQueue(queueName);
    if (queue.raw) {
        // The bytes go to the printer as they are: its code page and line ends, in the
        // printer's own font.
        submit(queue, CUPS_FORMAT_RAW, receiptPrinterText(lines), 0, nullptr);
        return;
    }
    // The driver's text filter lays the text out on pages; characters per inch follow
    // the font size as a printer would (10 points, 12 cpi).
    QByteArray text;
    for (const QString& line : lines)
        text += line.toUtf8() + '\n';
    cups_option_t* options = nullptr;
    int numOptions = 0;
    if (fontSize > 0)
        numOptions = cupsAddOption("cpi", QByteArray::number(qMax(1, 120 / fontSize)).constData(), numOptions, &options);
    try {
        submit(queue, CUPS_FORMAT_TEXT, text, numOptions, options);
    } catch (...) {
        cupsFreeOptions(numOptions, options);
        throw;
    }
    cupsFreeOptions(numOptions, options);
}

QByteArray receiptPrinterText(const QStringList& lines) {
    return toCodePage850(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

PrinterOutput& printerOutput() {
    // Built on the first call, without a PDF name. Ask for the output at each print instead of
    // keeping the reference, since a later setPrinterOutput() does not change one already handed
    // out.
    static QtPrinterOutput real;
    return g_override ? *g_override : real;
}

void setPrinterOutput(PrinterOutput* output) { g_override = output; }
