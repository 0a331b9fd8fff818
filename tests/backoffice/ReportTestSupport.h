#pragma once

// Helpers for the tests of report windows: what a window previewed or printed, as the
// text of its PDF.
//
//     installShippedTemplates();          // once the test's root folder exists
//     RecordingReports reports;           // while it lives, no preview window opens
//     window.BtnVis->click();
//     ASSERT_EQ(reports.runs.size(), 1u);
//     EXPECT_EQ(reports.runs[0].templatePath, templateInInstallFolder("RelEntradas.fr3"));
//     EXPECT_THAT(reports.runs[0].text().toStdString(), HasSubstr("Total Geral"));

#include "Report.h"
#include "ReportDocument.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <QTemporaryDir>
#include <memory>
#include <vector>

namespace Kordane {

// The repository's copy of a shipped template.
QString shippedTemplate(const QString& fileName);
// Puts every shipped template in the install folder of the current root and in the
// program folder, where the path rules look for them.
void installShippedTemplates();

// The text of a PDF as `pdftotext -layout` reads it, and its page count (pdfinfo).
QString pdfText(const QString& pdfFile);
int pdfPageCount(const QString& pdfFile);
// A report written to a temporary PDF and read back as text.
QString reportPdfText(ReportDocument& document, int* pages = nullptr);

// Stands in for the preview window and the print and save dialogs while it lives:
// every report a window previews or prints is kept, and nothing is shown.
class RecordingReports : public ReportViewer, public ReportDialogs {
public:
    struct Run {
        bool printed = false; // printed without a preview
        ReportExports exports;
        QString templatePath;
        std::shared_ptr<ReportDocument> document;
        // The run's pages as pdftotext reads them, and their number.
        QString text() const;
        int pages() const;
        // The run's bands as reportDocumentText() gives them.
        QString bands() const;
    };

    RecordingReports();
    ~RecordingReports() override;

    void show(QWidget* parent, std::shared_ptr<ReportDocument> document, ReportExports exports) override;
    bool print(QWidget* parent, std::shared_ptr<ReportDocument> document) override;
    // The print dialog of the preview's print button: prints to a PDF in folder().
    bool choosePrinter(QPrinter& printer, QWidget* parent) override;
    QString saveFileName(QWidget* parent, const QString& caption, const QString& defaultName, const QString& filter,
                         const QString& suffix) override;

    std::vector<Run> runs;
    bool cancelPrint = false; // the print dialog is cancelled: nothing printed nor kept
    QStringList printedFiles; // the PDFs the preview's print button wrote
    // The answer of the save dialogs: a file name inside folder() (empty: cancelled).
    QString saveAs = QStringLiteral("exportado");
    QStringList offeredNames; // the names the save dialogs offered
    QString folder() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
    int printed_ = 0;
};

// The texts appear in a report's text in this order (each after the one before).
inline ::testing::AssertionResult emOrdem(const QString& texto, const QStringList& partes) {
    qsizetype desde = 0;
    for (const QString& p : partes) {
        const qsizetype i = texto.indexOf(p, desde);
        if (i < 0)
            return ::testing::AssertionFailure() << "'" << p.toStdString() << "' missing (in order) in:\n"
                                                 << texto.toStdString();
        desde = i + p.size();
    }
    return ::testing::AssertionSuccess();
}

} // namespace Kordane
