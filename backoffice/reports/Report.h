#pragma once

// The back office's report engine: what a report window needs, in one header.
//
// A report button opens its window's queries, then:
//
//     Report report;                                        // or a member of the window
//     report.bind(QStringLiteral("Empresa"), DmDados->tb_empresa);   // at its first row
//     report.bind(QStringLiteral("Entradas"), DmDados->Q_RelEntradas);
//     report.preview(this, templateInInstallFolder(QStringLiteral("RelEntradas.fr3")));
//
// or report.preview(this, templateInProgramFolder(...), ReportExport::Pdf | ReportExport::Csv),
// or report.print(this, ...). Each call reads the template file again, so a template
// changed on disk is used at the next click. A template that is missing, unreadable,
// of another report tool or broken shows its message (ReportMessages below) and
// nothing is previewed or printed.
//
// Templates are our own XML format under the original's file names (see
// ReportTemplate.h for the format); the shipped ones are in backoffice/reports/templates/.
// A template reads the datasets by the names bound here, with their letter case
// ("Empresa" and "empresa" are two names); a name that nothing was bound to has no
// rows and its fields print empty. Fields are found without regard to case. Every
// value a template prints comes from a dataset field, an aggregate over a dataset
// (Sum, Count), the run's date and time (the application clock, read once per run) or
// the page number: there are no report variables. A value the window computes goes in
// a dataset of one row (Db::ResultSet made by the window).

#include "DbConnection.h"
#include "DbQuery.h"
#include "DbResult.h"

#include <QFlags>
#include <QString>
#include <functional>
#include <memory>

class QPrinter;
class QWidget;
class WaitDialog;

namespace Kordane {

class ReportDatasets;
class ReportDocument;
class ReportTemplate;

// ---------------------------------------------------------------------------
// Where a report button looks for its template (fixed per button).

// The running program's folder followed by the file name ("RelFornecedores.fr3").
QString templateInProgramFolder(const QString& fileName);
// The install folder C:\TavoryOrvia\ followed by the file name ("historicoVendas.fr3").
QString templateInInstallFolder(const QString& fileName);

// ---------------------------------------------------------------------------
// The exports a window's preview offers.

enum class ReportExport { None = 0, Pdf = 1, Csv = 2 };
Q_DECLARE_FLAGS(ReportExports, ReportExport)
Q_DECLARE_OPERATORS_FOR_FLAGS(ReportExports)

// ---------------------------------------------------------------------------
// The engine's fixed texts.

namespace ReportMessages {
// Followed by the template's full path.
inline const QString NotFound = QStringLiteral("Modelo de relatório não encontrado: ");
// Followed by the file name.
inline const QString Unsupported = QStringLiteral("Modelo de relatório em formato não suportado: ");
// Followed by the file name, then " (linha L, coluna C)".
inline const QString Invalid = QStringLiteral("Modelo de relatório inválido: ");
// The CSV export's file name offered.
inline const QString CsvDefaultName = QStringLiteral("Relatorio de lucros");
// The preview of a report without pages (a list that prints nothing when empty).
inline const QString Empty = QStringLiteral("Relatório vazio");
} // namespace ReportMessages

// ---------------------------------------------------------------------------

class Report {
public:
    Report();
    ~Report();
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    // Datasets by the user names the templates use. Binding a name again replaces it.
    //
    // An open query, read where it stands when the report runs: its visible rows (a
    // filter set on it is respected) in its order; fields read outside the dataset's
    // own data band (the company header) read its current row. The query is neither
    // copied nor closed: it must stay open while the report runs.
    void bind(const QString& name, Db::Query& query);
    // Rows made by the caller, kept by the report.
    void bind(const QString& name, Db::ResultSet rows);
    // A statement the report runs itself (every value a bound parameter), fetching its
    // rows in batches through a connection of its own with the given connection's
    // settings: the preview shows the first page of a long list before its last row
    // has arrived. Database errors reach the caller (the window's guarded handler).
    void bindStatement(const QString& name, Db::Connection& connection, const QString& sql,
                       const Db::Params& params = {});
    void clear();

    // Loads the template and shows the modal preview (page navigation, zoom, print,
    // and the exports asked for). False, after its message, when the template cannot
    // be used.
    bool preview(QWidget* parent, const QString& templatePath, ReportExports exports = ReportExport::None);
    // Loads the template and prints it through the print dialog, the default printer
    // preselected, without a preview. False when the template cannot be used, the
    // report has no pages or the dialog was cancelled.
    bool print(QWidget* parent, const QString& templatePath);
    // The same with a template the window builds itself (a sheet of labels).
    void preview(QWidget* parent, const ReportTemplate& reportTemplate, ReportExports exports = ReportExport::None);

    // Without a window (tests, benchmarks). These throw ReportTemplateError
    // (ReportTemplate.h; message() is the user's text) or std::runtime_error.
    std::shared_ptr<ReportDocument> prepare(const QString& templatePath);
    std::shared_ptr<ReportDocument> prepare(const ReportTemplate& reportTemplate);
    void exportPdf(const QString& templatePath, const QString& pdfFile);
    void exportCsv(const QString& templatePath, const QString& csvFile);

private:
    std::shared_ptr<ReportDatasets> data_;
};

// ---------------------------------------------------------------------------
// The dialogs of printing and exporting, behind one interface so that tests answer
// them.

class ReportDialogs {
public:
    virtual ~ReportDialogs() = default;
    // The print dialog over a printer set to the system's default printer; false when
    // cancelled.
    virtual bool choosePrinter(QPrinter& printer, QWidget* parent) = 0;
    // A save dialog offering `defaultName` (the suffix added when the user types
    // none); it asks before replacing a file. An empty text when cancelled.
    virtual QString saveFileName(QWidget* parent, const QString& caption, const QString& defaultName,
                                 const QString& filter, const QString& suffix) = 0;
};

ReportDialogs& reportDialogs();
// nullptr puts Qt's dialogs back. The caller keeps ownership.
void setReportDialogs(ReportDialogs* dialogs);

// What shows or prints a prepared report: the preview window and the print dialog,
// unless a test put its own in place.
class ReportViewer {
public:
    virtual ~ReportViewer() = default;
    virtual void show(QWidget* parent, std::shared_ptr<ReportDocument> document, ReportExports exports) = 0;
    // False when nothing was printed.
    virtual bool print(QWidget* parent, std::shared_ptr<ReportDocument> document) = 0;
};

ReportViewer& reportViewer();
// nullptr puts the preview window back. The caller keeps ownership.
void setReportViewer(ReportViewer* viewer);

// Prints a prepared report through reportDialogs(); false when it has no pages, the
// dialog was cancelled or the user stopped it. Used by Report::print and the
// preview's print button. A long report shows its progress and can be stopped, while
// it is laid out and while it prints.
bool printReport(QWidget* parent, ReportDocument& document);

// The progress of a long output (ReportOutput.h) in a wait window over `parent`, shown
// once the work has gone on for a moment; "Parar" there stops the work. `doing` names
// it: "Gerando o PDF", "Imprimindo".
class ReportProgressWindow {
public:
    ReportProgressWindow(QWidget* parent, QString doing);
    ~ReportProgressWindow();
    ReportProgressWindow(const ReportProgressWindow&) = delete;
    ReportProgressWindow& operator=(const ReportProgressWindow&) = delete;

    // What writeReportPdf() and printReportPages() call.
    std::function<bool(int pages, int total)> progress();

private:
    bool update(int pages, int total);

    QWidget* parent_;
    QString doing_;
    qint64 started_;
    std::unique_ptr<WaitDialog> dialog_;
};

} // namespace Kordane
