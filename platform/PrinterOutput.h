#pragma once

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

// The real printer: the system's default printer, or a PDF file when one is named
// (canvas printing only).
class QtPrinterOutput : public PrinterOutput {
public:
    explicit QtPrinterOutput(QString pdfFile = QString()) : pdfFile_(std::move(pdfFile)) {}
    int printOnCanvas(const QStringList& lines, const CanvasLayout& layout) override;
    void printText(const QStringList& lines, int fontSize) override;
    void printTextToQueue(const QString& queue, const QStringList& lines, int fontSize) override;

private:
    QString pdfFile_;
};

PrinterOutput& printerOutput();
// nullptr puts the real printer back. The caller keeps ownership.
void setPrinterOutput(PrinterOutput* output);
