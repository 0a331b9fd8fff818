#pragma once

#include "CodePage850.h"
#include "ReportDocument.h"

#include <QByteArray>
#include <QImage>
#include <QPageLayout>
#include <QString>
#include <functional>

class QPainter;
class QPrinter;

namespace Kordane {

// The template's paper, orientation and no margins of the device's own: the
// template's margins are drawn by the report itself.
QPageLayout reportPageLayout(const ReportTemplate& reportTemplate);

// Draws one page (0-based) with the paper's top left corner at the painter's origin,
// `dotsPerMm` device pixels to the millimetre. Fonts go by point size, so the device's
// resolution must be the same. Texts are drawn as text, never read as markup.
void paintReportPage(ReportDocument& document, int page, QPainter& painter, double dotsPerMm);

// One page as a picture at `dotsPerInch` (the preview).
QImage renderReportPage(ReportDocument& document, int page, double dotsPerInch);

// How far a long output has gone, told now and then: the pages laid out so far while
// the report is being laid out (`total` -1), then the pages written of `total`. It
// answers false to stop.
using ReportProgress = std::function<bool(int pages, int total)>;

// Lays the whole report out, telling how far it has got; false when stopped.
bool layoutReport(ReportDocument& document, const ReportProgress& progress);

// Every page into a PDF file through Qt's own PDF writer. The file is written under a
// name of its own and takes the chosen name only once whole: a stopped or failed
// export leaves a file already there as it was. False when `progress` stopped it.
// Throws std::runtime_error with a Portuguese text when the file cannot be written.
bool writeReportPdf(ReportDocument& document, const QString& file, const ReportProgress& progress = {});

// The pages of the printer's range (every page when none is chosen) onto a printer the
// user has chosen. A stop aborts the print job. False when `progress` stopped it.
// Throws std::runtime_error when the printer cannot be used.
bool printReportPages(ReportDocument& document, QPrinter& printer, const ReportProgress& progress = {});

// The report's data as CSV: one line per row band, its texts in reading order,
// separated by ';', quoted only when a text holds ';' or '"', line breaks and other
// control characters made spaces, lines ended by CR LF, in code page 850 (the OEM
// code page of a Brazilian installation; a character it lacks becomes '?').
QByteArray reportCsv(ReportDocument& document);
// Written whole or not at all. Throws std::runtime_error when it cannot be written.
void writeReportCsv(ReportDocument& document, const QString& file);

} // namespace Kordane
