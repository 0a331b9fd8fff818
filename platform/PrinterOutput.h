#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// How a receipt's lines are drawn on the printer's pages.
struct CanvasLayout {
    int fontSize = 0;     // points; 0 leaves the printer's default size
    int lineSpacing = 0;  // extra space between lines, printer pixels
    int topMargin = 0;    // printer pixels
    int leftMargin = 0;   // printer pixels
};

// The two ways text reaches the default printer. Both programs print through this
// interface, so that tests can capture a print; failures are thrown as
// std::runtime_error with a Portuguese text.
//
// Text sent to a print queue goes in what the queue takes: a queue without a driver
// (a raw queue, the usual set-up of a receipt printer) passes the bytes straight to
// the printer, so it gets the receipt printer's own text (receiptPrinterText); a
// queue with a driver gets UTF-8 text, which its driver lays out on pages. Only a
// queue with a driver can print what is drawn.
class PrinterOutput {
public:
    virtual ~PrinterOutput() = default;
    // Draws the lines one under the other in bold Courier New, starting a new page
    // before a line whose top would lie below the page. Gives the number of pages.
    virtual int printOnCanvas(const QStringList& lines, const CanvasLayout& layout) = 0;
    // Sends the lines as plain text, one print job, laid out by the print system.
    virtual void printText(const QStringList& lines, int fontSize) = 0;
    // The same to a print queue named by the caller instead of the default one.
    virtual void printTextToQueue(const QString& queue, const QStringList& lines, int fontSize);
};

// The real printer: the print system's (CUPS's) queues, or a PDF file when one is
// named (canvas printing only).
class QtPrinterOutput : public PrinterOutput {
public:
    explicit QtPrinterOutput(QString pdfFile = QString()) : pdfFile_(std::move(pdfFile)) {}
    int printOnCanvas(const QStringList& lines, const CanvasLayout& layout) override;
    void printText(const QStringList& lines, int fontSize) override;
    void printTextToQueue(const QString& queue, const QStringList& lines, int fontSize) override;

private:
    QString pdfFile_;
};

// What a receipt printer takes as text: the lines in code page 850, each ended by
// CR LF. A printer device, a network printer port and a raw queue all get this.
QByteArray receiptPrinterText(const QStringList& lines);

PrinterOutput& printerOutput();
// nullptr puts the real printer back. The caller keeps ownership.
void setPrinterOutput(PrinterOutput* output);
