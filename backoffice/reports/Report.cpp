/*
 * Joins named datasets with a template into a document, then hands it to a viewer or writes it to
 * a PDF or CSV file. Binding wraps each source as report rows in one shared set, and prepare()
 * gives that set to the new document without laying out a page. Preview and print go through the
 * replaceable viewer, and printing also goes through the replaceable dialogs. The path versions of
 * preview and print turn a template error into a message, while the exports let it reach the
 * caller.
 */
#include "Report.h"

#include "Clock.h"
#include "MessageBoxes.h"
#include "Paths.h"
#include "ReportData.h"
#include "ReportDocument.h"
#include "ReportOutput.h"
#include "UFrmVisualizaRelatorio.h"

#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>

namespace Kordane {

QString templateInProgramFolder(const QString& fileName)
{
    return Paths::programDir() + QLatin1Char('/') + fileName;
}

QString templateInInstallFolder(const QString& fileName)
{
    return Paths::installDir() + QLatin1Char('/') + fileName;
}

// ---------------------------------------------------------------------------

namespace {

class QtReportDialogs : public ReportDialogs {
public:
    bool choosePrinter(QPrinter& printer, QWidget* parent) override
    {
        QPrintDialog dialog(&printer, parent);
        dialog.setWindowTitle(QStringLiteral("Imprimir"));
        return dialog.exec() == QDialog::Accepted;
    }

    QString saveFileName(QWidget* parent, const QString& caption, const QString& defaultName, const QString& filter,
                         const QString& suffix) override
    {
        QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        // The Documents location can be empty or name a folder that does not exist; the home
        // folder then serves as the starting place.
        if (folder.isEmpty() || !QFileInfo(folder).isDir())
            folder = QDir::homePath();
        QFileDialog dialog(parent, caption, folder, filter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(suffix);
        dialog.selectFile(defaultName);
        if (dialog.exec() != QDialog::Accepted)
            return QString();
        return dialog.selectedFiles().value(0);
    }
};

class PreviewWindowViewer : public ReportViewer {
public:
    void show(QWidget* parent, std::shared_ptr<ReportDocument> document, ReportExports exports) override
    {
        // exec() returns when the window is closed, so Report::preview blocks until then and
        // queries bound by reference must stay open for that long.
        TFrmVisualizaRelatorio window(std::move(document), exports, parent);
        window.exec();
    }
    bool print(QWidget* parent, std::shared_ptr<ReportDocument> document) override
    {
        return printReport(parent, *document);
    }
};

QtReportDialogs qtDialogs;
ReportDialogs* currentDialogs = nullptr;
PreviewWindowViewer previewWindow;
ReportViewer* currentViewer = nullptr;

} // namespace

ReportDialogs& reportDialogs()
{
    return currentDialogs ? *currentDialogs : qtDialogs;
}

void setReportDialogs(ReportDialogs* dialogs)
{
    currentDialogs = dialogs;
}

ReportViewer& reportViewer()
{
    return currentViewer ? *currentViewer : previewWindow;
}

void setReportViewer(ReportViewer* viewer)
{
    currentViewer = viewer;
}

bool printReport(QWidget* parent, ReportDocument& document)
{
    // The whole report is laid out before the dialog opens, because an empty one must be refused
    // and the page range needs the final count.
    document.layoutAll();
    if (document.pageCount() == 0)
        return false;
    QPrinter printer(QPrinter::HighResolution);
    const QString defaultPrinter = QPrinterInfo::defaultPrinterName();
    if (!defaultPrinter.isEmpty())
        printer.setPrinterName(defaultPrinter);
    printer.setPageLayout(reportPageLayout(document.reportTemplate()));
    printer.setDocName(document.reportTemplate().name());
    // The range is filled in while all pages stay selected: a report of 7 pages offers 1 to 7.
    printer.setFromTo(1, document.pageCount());
    printer.setPrintRange(QPrinter::AllPages);
    if (!reportDialogs().choosePrinter(printer, parent))
        return false;
    printReportPages(document, printer);
    return true;
}

// ---------------------------------------------------------------------------

Report::Report() : data_(std::make_shared<ReportDatasets>()) {}

Report::~Report() = default;

void Report::bind(const QString& name, const Db::Query& query)
{
    // The wrapper holds a reference, so the query object must outlive every document prepared from
    // this report, not just this call.
    data_->add(name, std::make_shared<QueryRows>(query));
}

void Report::bind(const QString& name, Db::ResultSet rows)
{
    data_->add(name, std::make_shared<ResultRows>(std::move(rows)));
}

void Report::bindStatement(const QString& name, Db::Connection& connection, const QString& sql,
                           const Db::Params& params)
{
    data_->add(name, std::make_shared<StatementRows>(connection, sql, params));
}

void Report::clear()
{
    data_->clear();
}

std::shared_ptr<ReportDocument> Report::prepare(const QString& templatePath)
{
    return prepare(ReportTemplate::load(templatePath));
}

std::shared_ptr<ReportDocument> Report::prepare(const ReportTemplate& reportTemplate)
{
    // The document shares data_ rather than copying it: it can outlive this Report, but a later
    // bind() or clear() changes what it reads. Preparing another document from the same Report
    // also empties the sums kept in that set.
    return std::make_shared<ReportDocument>(reportTemplate, data_, appClock().now());
}

namespace {

// The template read for one click, or nullptr after its message.
std::shared_ptr<ReportDocument> prepared(Report& report, const QString& templatePath)
{
    try {
        // Only template errors become a message and a null result; any other exception passes to
        // the caller.
        return report.prepare(templatePath);
    } catch (const ReportTemplateError& e) {
        showError(e.message());
        return nullptr;
    }
}

} // namespace

bool Report::preview(QWidget* parent, const QString& templatePath, ReportExports exports)
{
    std::shared_ptr<ReportDocument> document = prepared(*this, templatePath);
    if (!document)
        return false;
    // True means that the template could be used; a report without pages still goes to the viewer
    // and still returns true.
    reportViewer().show(parent, std::move(document), exports);
    return true;
}

void Report::preview(QWidget* parent, const ReportTemplate& reportTemplate, ReportExports exports)
{
    reportViewer().show(parent, prepare(reportTemplate), exports);
}

bool Report::print(QWidget* parent, const QString& templatePath)
{
    std::shared_ptr<ReportDocument> document = prepared(*this, templatePath);
    // The && keeps a null document from reaching the viewer, so a failed template gives false
    // without a print dialog.
    return document && reportViewer().print(parent, std::move(document));
}

void Report::exportPdf(const QString& templatePath, const QString& pdfFile)
{
    writeReportPdf(*prepare(templatePath), pdfFile);
}

void Report::exportCsv(const QString& templatePath, const QString& csvFile)
{
    writeReportCsv(*prepare(templatePath), csvFile);
}

} // namespace Kordane
