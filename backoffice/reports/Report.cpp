/*
 * Turns a template and named sets of rows into a document that is previewed, printed or exported.
 * The caller binds its data to a Report; prepare joins that data with the loaded template, and the
 * result goes to the current viewer or straight to a PDF or CSV writer. Dialogs and viewer are
 * reached through replaceable pointers shared by the whole program, with the Qt versions used when
 * none is set. Printing lays out all pages before asking for a printer, and long steps report to a
 * wait window that can stop them.
 */
#include "Report.h"

#include "Clock.h"
#include "MessageBoxes.h"
#include "Paths.h"
#include "ReportData.h"
#include "ReportDocument.h"
#include "ReportOutput.h"
#include "UFrmVisualizaRelatorio.h"
#include "WaitDialog.h"

#include <QDateTime>
#include <QFileDialog>
#include <QLocale>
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

// The dialogs used when no replacement is set: Qt's print dialog and file dialog. Both are modal,
// and a cancel comes back as false or as an empty file name.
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
        // The documents folder may be unknown or not exist on disk; the home folder is offered
        // then.
        QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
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
    // exec blocks until the preview is closed, so whatever the caller bound to the report stays in
    // place while the window is open.
    void show(QWidget* parent, std::shared_ptr<ReportDocument> document, ReportExports exports) override
    {
        TFrmVisualizaRelatorio window(std::move(document), exports, parent);
        window.exec();
    }
    bool print(QWidget* parent, std::shared_ptr<ReportDocument> document) override
    {
        return printReport(parent, *document);
    }
};

QtReportDialogs qtDialogs;
// A null pointer here, as in currentViewer, means the built-in object above. The pointers own
// nothing.
ReportDialogs* currentDialogs = nullptr;
PreviewWindowViewer previewWindow;
ReportViewer* currentViewer = nullptr;

} // namespace

ReportDialogs& reportDialogs()
{
    return currentDialogs ? *currentDialogs : qtDialogs;
}

// The object stays the caller's and has to live as long as it is set; nullptr brings back the Qt
// dialogs.
void setReportDialogs(ReportDialogs* dialogs)
{
    currentDialogs = dialogs;
}

ReportViewer& reportViewer()
{
    return currentViewer ? *currentViewer : previewWindow;
}

// As with the dialogs, the viewer is not owned, and nullptr brings back the preview window.
void setReportViewer(ReportViewer* viewer)
{
    currentViewer = viewer;
}

ReportProgressWindow::ReportProgressWindow(QWidget* parent, QString doing)
    : parent_(parent), doing_(std::move(doing)), started_(QDateTime::currentMSecsSinceEpoch())
{
}

ReportProgressWindow::~ReportProgressWindow() = default;

std::function<bool(int, int)> ReportProgressWindow::progress()
{
    // The callback holds this object's address, so the ReportProgressWindow must outlive the work
    // that calls it.
    return [this](int pages, int total) { return update(pages, total); };
}

// Returns true to go on and false to stop, the opposite of what keepUp returns.
bool ReportProgressWindow::update(int pages, int total)
{
    if (!dialog_) {
        // The delay counts from construction, not from the first call. Work that ends sooner never
        // shows a window, and until then nothing can stop it from here.
        if (QDateTime::currentMSecsSinceEpoch() - started_ < kWaitDialogDelayMs)
            return true;
        dialog_ = std::make_unique<WaitDialog>(doing_ + QStringLiteral("..."), parent_);
    }
    // A negative total means the number of pages is not known yet: the pages laid out so far are
    // shown without a proportion.
    if (total < 0) {
        dialog_->setText(QStringLiteral("Montando as páginas do relatório..."));
        dialog_->setProgress(0, 0);
        dialog_->setDetail(QStringLiteral("%1 páginas").arg(QLocale().toString(pages)));
    } else {
        dialog_->setText(doing_ + QStringLiteral("..."));
        dialog_->setProgress(pages, total);
        // The count is of pages already done, so the page in progress is one more: 4 done of 10
        // reads "Página 5 de 10".
        dialog_->setDetail(QStringLiteral("Página %1 de %2").arg(QLocale().toString(pages + 1), QLocale().toString(total)));
    }
    return !dialog_->keepUp();
}

bool printReport(QWidget* parent, ReportDocument& document)
{
    {
        // Laid out whole first: the print dialog offers the range of its pages.
        ReportProgressWindow layout(parent, QStringLiteral("Imprimindo"));
        // The inner block ends the first wait window before the print dialog opens. The second
        // one, created after the dialog, starts its delay afresh, so the time spent choosing a
        // printer is not counted.
        if (!layoutReport(document, layout.progress()))
            return false;
    }
    if (document.pageCount() == 0)
        return false;
    QPrinter printer(QPrinter::HighResolution);
    const QString defaultPrinter = QPrinterInfo::defaultPrinterName();
    if (!defaultPrinter.isEmpty())
        printer.setPrinterName(defaultPrinter);
    // Layout, name and page range are set before the dialog, which works on this same printer
    // object. The range covers the whole document, for example 1 to 12, but "all pages" is
    // preselected.
    printer.setPageLayout(reportPageLayout(document.reportTemplate()));
    printer.setDocName(document.reportTemplate().name());
    printer.setFromTo(1, document.pageCount());
    printer.setPrintRange(QPrinter::AllPages);
    if (!reportDialogs().choosePrinter(printer, parent))
        return false;
    ReportProgressWindow printing(parent, QStringLiteral("Imprimindo"));
    return printReportPages(document, printer, printing.progress());
}

// ---------------------------------------------------------------------------

Report::Report() : data_(std::make_shared<ReportDatasets>()) {}

Report::~Report() = default;

void Report::bind(const QString& name, Db::Query& query)
{
    data_->add(name, std::make_shared<QueryRows>(query));
}

void Report::bind(const QString& name, Db::ResultSet rows)
{
    // The rows are taken by value and moved in, so the caller needn't keep them; the overload
    // above works from a reference to the caller's query.
    data_->add(name, std::make_shared<ResultRows>(std::move(rows)));
}

void Report::bindStatement(const QString& name, Db::Connection& connection, const QString& sql,
                           const Db::Params& params)
{
    data_->add(name, std::make_shared<StatementRows>(connection, sql, params));
}

void Report::clear()
{
    // This empties the same collection that prepare hands to documents through the shared pointer.
    data_->clear();
}

std::shared_ptr<ReportDocument> Report::prepare(const QString& templatePath)
{
    return prepare(ReportTemplate::load(templatePath));
}

std::shared_ptr<ReportDocument> Report::prepare(const ReportTemplate& reportTemplate)
{
    // The clock is read once here, so the document gets the moment it was prepared, not the moment
    // it is printed.
    return std::make_shared<ReportDocument>(reportTemplate, data_, appClock().now());
}

namespace {

// The template read for one click, or nullptr after its message.
std::shared_ptr<ReportDocument> prepared(Report& report, const QString& templatePath)
{
    try {
        // Only a template error becomes a message and a null result; any other exception passes
        // through to the caller.
        return report.prepare(templatePath);
    } catch (const ReportTemplateError& e) {
        showError(e.message());
        return nullptr;
    }
}

} // namespace

// False means the template could not be read and the user has been told; true means the viewer was
// called.
bool Report::preview(QWidget* parent, const QString& templatePath, ReportExports exports)
{
    std::shared_ptr<ReportDocument> document = prepared(*this, templatePath);
    if (!document)
        return false;
    // The first page's rows before any window: a long wait for them is shown, and a
    // stop leaves no preview.
    document->layoutUntil(2);
    reportViewer().show(parent, std::move(document), exports);
    return true;
}

// With a template already in memory there is no load to fail, hence no result; nor are pages laid
// out ahead of the viewer.
void Report::preview(QWidget* parent, const ReportTemplate& reportTemplate, ReportExports exports)
{
    reportViewer().show(parent, prepare(reportTemplate), exports);
}

bool Report::print(QWidget* parent, const QString& templatePath)
{
    std::shared_ptr<ReportDocument> document = prepared(*this, templatePath);
    if (!document)
        return false;
    document->layoutUntil(2);
    // The built-in viewer passes this to printReport, so false can also mean that the layout was
    // stopped, there were no pages or the print dialog was cancelled.
    return reportViewer().print(parent, std::move(document));
}

// Unlike preview and print, the exports show no message for a bad template: ReportTemplateError
// reaches the caller.
void Report::exportPdf(const QString& templatePath, const QString& pdfFile)
{
    writeReportPdf(*prepare(templatePath), pdfFile);
}

void Report::exportCsv(const QString& templatePath, const QString& csvFile)
{
    writeReportCsv(*prepare(templatePath), csvFile);
}

} // namespace Kordane
