/*
 * Helpers that let tests run reports without a screen, a printer or a user. Templates are copied
 * from the source folder to where the program looks for them, and a document can be written as PDF
 * and read back as text through the pdftotext and pdfinfo programs. RecordingReports takes the
 * place of both the viewer and the dialogs while it lives, keeping each document in runs so that a
 * test can examine it afterwards.
 */
#include "ReportTestSupport.h"

#include "Paths.h"
#include "ReportOutput.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>

namespace Kordane {

QString shippedTemplate(const QString& fileName)
{
    return QStringLiteral(ORVIA_REPORT_TEMPLATES) + QLatin1Char('/') + fileName;
}

namespace {

// Copies when the target is missing or differs, replacing it in one step, so test
// programs running side by side never read half a file.
void putTemplate(const QString& from, const QString& folder)
{
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        return;
    const QByteArray content = source.readAll();
    const QString target = folder + QLatin1Char('/') + QFileInfo(from).fileName();
    QFile existing(target);
    // An identical copy is left alone, so repeated runs do not rewrite it.
    if (existing.open(QIODevice::ReadOnly) && existing.readAll() == content)
        return;
    QDir().mkpath(folder);
    // QSaveFile writes to a temporary file and puts it in place of the target only at commit().
    QSaveFile out(target);
    if (out.open(QIODevice::WriteOnly)) {
        out.write(content);
        out.commit();
    }
}

} // namespace

// Both folders get a copy, since a template may be looked up in either.
void installShippedTemplates()
{
    const QDir dir(QStringLiteral(ORVIA_REPORT_TEMPLATES));
    for (const QFileInfo& f : dir.entryInfoList({QStringLiteral("*.fr3")}, QDir::Files)) {
        putTemplate(f.filePath(), Paths::installDir());
        putTemplate(f.filePath(), Paths::programDir());
    }
}

QString pdfText(const QString& pdfFile)
{
    QProcess p;
    // The final dash sends the text to standard output, and -layout keeps columns side by side as
    // on the page.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdfFile, QStringLiteral("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

int pdfPageCount(const QString& pdfFile)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdfFile});
    p.waitForFinished(60000);
    // Multiline mode lets ^ match at the Pages line in the middle of the output. Without a match
    // the result is -1, distinct from a count of zero.
    const QRegularExpression pages(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption);
    const auto m = pages.match(QString::fromUtf8(p.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

QString reportPdfText(ReportDocument& document, int* pages)
{
    // The folder is deleted on return, so page count and text are both read before that.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("relatorio.pdf"));
    writeReportPdf(document, file);
    if (pages)
        *pages = pdfPageCount(file);
    return pdfText(file);
}

QString RecordingReports::Run::text() const
{
    return document ? reportPdfText(*document) : QString();
}

int RecordingReports::Run::pages() const
{
    if (!document)
        return 0;
    document->layoutAll();
    return document->pageCount();
}

QString RecordingReports::Run::bands() const
{
    return document ? reportDocumentText(*document) : QString();
}

RecordingReports::RecordingReports()
{
    setReportViewer(this);
    setReportDialogs(this);
}

// Resets to null, not to whatever was set before, so these objects should not be nested.
RecordingReports::~RecordingReports()
{
    setReportViewer(nullptr);
    setReportDialogs(nullptr);
}

void RecordingReports::show(QWidget*, std::shared_ptr<ReportDocument> document, ReportExports exports)
{
    Run run;
    run.exports = exports;
    // Read before the move below, which leaves document empty.
    run.templatePath = document->reportTemplate().path();
    run.document = std::move(document);
    runs.push_back(std::move(run));
}

bool RecordingReports::print(QWidget*, std::shared_ptr<ReportDocument> document)
{
    // A cancelled print returns false and records no run.
    if (cancelPrint)
        return false;
    Run run;
    run.printed = true;
    run.templatePath = document->reportTemplate().path();
    run.document = std::move(document);
    runs.push_back(std::move(run));
    return true;
}

bool RecordingReports::choosePrinter(QPrinter& printer, QWidget*)
{
    if (cancelPrint)
        return false;
    // Numbered from impresso-1.pdf, so several prints in one test keep separate files.
    const QString file = dir_.filePath(QStringLiteral("impresso-%1.pdf").arg(++printed_));
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    printedFiles << file;
    return true;
}

QString RecordingReports::saveFileName(QWidget*, const QString&, const QString& defaultName, const QString&,
                                       const QString& suffix)
{
    // Recorded even when the empty saveAs below plays a user who cancels.
    offeredNames << defaultName;
    if (saveAs.isEmpty())
        return QString();
    QString name = saveAs;
    // With suffix pdf, a saveAs of lista becomes lista.pdf, while lista.xls stays as it is.
    if (QFileInfo(name).suffix().isEmpty())
        name += QLatin1Char('.') + suffix;
    return dir_.filePath(name);
}

} // namespace Kordane
