#pragma once

#include "CodePage850.h"
#include "ReportDocument.h"

#include <QByteArray>
#include <QImage>
#include <QPageLayout>
#include <QString>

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

// Every page into a PDF file through Qt's own PDF writer. Throws std::runtime_error
// with a Portuguese text when the file cannot be written.
void writeReportPdf(ReportDocument& document, const QString& file);

// The pages of the printer's range (every page when none is chosen) onto a printer the
// user has chosen. Throws std::runtime_error when the printer cannot be used.
void printReportPages(ReportDocument& document, QPrinter& printer);

// The report's data as CSV: one line per row band, its texts in reading order,
// separated by ';', quoted only when a text holds ';' or '"', line breaks and other
// control characters made spaces, lines ended by CR LF, in code page 850 (the OEM
// code page of a Brazilian installation; a character it lacks becomes '?').
QByteArray reportCsv(ReportDocument& document);
// Written whole or not at all. Throws std::runtime_error when it cannot be written.
void writeReportCsv(ReportDocument& document, const QString& file);

} // namespace Kordane
