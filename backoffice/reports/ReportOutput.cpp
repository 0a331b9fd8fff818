/*
 * Turns a laid-out report into pictures, PDF pages, printed pages or CSV text. Pages go through
 * paintReportPage(), which draws items placed in millimetres with a factor k of device units per
 * millimetre, so screen, PDF and paper share one drawing routine. The PDF and print paths first
 * finish the layout through layoutReport(), because they need the page count, and then report
 * progress as they draw; a callback returning false stops either phase. CSV takes the row texts
 * from the document and draws nothing.
 */
#include "ReportOutput.h"

#include "Barcode.h"
#include "CodePage850.h"
#include "Paths.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>

#include <stdexcept>

namespace Kordane {

namespace {

QFont fontOf(const ReportFont& f)
{
    QFont font(f.family);
    font.setPointSizeF(f.size);
    font.setBold(f.bold);
    font.setItalic(f.italic);
    font.setUnderline(f.underline);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

// Pictures of the install folder, read once per file version.
QImage picture(const QString& source)
{
    // Keyed by path and checked against the modification time, so a picture replaced on disk is
    // read again. An unreadable file is kept as a null image until it changes. Once more than 16
    // entries are held, the next miss empties the whole cache before adding its own.
    static QHash<QString, std::pair<QDateTime, QImage>> cache;
    const QString path = Paths::installDir() + QLatin1Char('/') + source;
    const QFileInfo info(path);
    if (!info.exists())
        return QImage();
    auto it = cache.find(path);
    if (it == cache.end() || it->first != info.lastModified()) {
        if (cache.size() > 16)
            cache.clear();
        it = cache.insert(path, {info.lastModified(), QImage(path)});
    }
    return it->second;
}

QRectF toDevice(const QRectF& mm, double k)
{
    // At 300 dpi k is 300 / 25.4 = 11.81, so a box 10 mm wide becomes about 118 units.
    return QRectF(mm.x() * k, mm.y() * k, mm.width() * k, mm.height() * k);
}

void drawFrame(QPainter& painter, const QRectF& r, int sides)
{
    if (sides & FrameLeft)
        painter.drawLine(r.topLeft(), r.bottomLeft());
    if (sides & FrameTop)
        painter.drawLine(r.topLeft(), r.topRight());
    if (sides & FrameRight)
        painter.drawLine(r.topRight(), r.bottomRight());
    if (sides & FrameBottom)
        painter.drawLine(r.bottomLeft(), r.bottomRight());
}

} // namespace

QPageLayout reportPageLayout(const ReportTemplate& t)
{
    // The margins are zero because item positions are measured from the corner of the paper; a
    // margin here would shift them all.
    return QPageLayout(QPageSize(t.letter ? QPageSize::Letter : QPageSize::A4),
                       t.landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Millimeter);
}

void paintReportPage(ReportDocument& document, int page, QPainter& painter, double k)
{
    // This may lay out more of the report before it returns, when a text of the page depends on
    // later pages.
    const std::vector<ReportPlacedItem> items = document.pageItems(page);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setBrush(Qt::NoBrush);
    // Most items of a page share a few fonts and pens: each is made once.
    QHash<const ReportItem*, QFont> fonts;
    const ReportItem* lastFontItem = nullptr;
    double lastPen = -1;
    auto pen = [&](double width) {
        if (width == lastPen)
            return;
        QPen p(Qt::black);
        // Thin lines are held at half a device unit: 0.2 mm at 50 dpi would be 0.39 and becomes
        // 0.5, while at 300 dpi it is 2.36 and stays.
        p.setWidthF(qMax(0.5, width * k));
        painter.setPen(p);
        lastPen = width;
    };
    pen(0.2);
    for (const ReportPlacedItem& p : items) {
        const QRectF r = toDevice(p.rect, k);
        switch (p.kind) {
        case ReportItem::Kind::Text: {
            if (!p.text.isEmpty()) {
                if (p.item != lastFontItem) {
                    auto f = fonts.find(p.item);
                    if (f == fonts.end())
                        f = fonts.insert(p.item, fontOf(p.item->font));
                    painter.setFont(*f);
                    lastFontItem = p.item;
                }
                const int flags = p.item->align | (p.item->wrap ? Qt::TextWordWrap : Qt::TextSingleLine);
                // A little room inside the box, as the texts of a frame need. A text
                // longer than its box is clipped by drawText itself, unless it is to
                // fit: then its letters get smaller.
                const double pad = 0.5 * k;
                const QRectF box = r.adjusted(pad, 0, -pad, 0);
                if (p.item->fit) {
                    // Measured against the painter's device, since the same point size has a
                    // different width in units at another resolution.
                    const double width = QFontMetricsF(painter.font(), painter.device()).horizontalAdvance(p.text);
                    if (width > box.width() && width > 0) {
                        QFont smaller = painter.font();
                        // A 12 pt text measuring 60 units in a box of 30 is set at 12 * 30 / 60 *
                        // 0.98 = 5.88 pt. The 0.98 leaves slack, as letter widths do not shrink
                        // exactly in proportion to the size.
                        smaller.setPointSizeF(smaller.pointSizeF() * box.width() / width * 0.98);
                        painter.setFont(smaller);
                        // Forgetting the item makes the next text set its font again; otherwise
                        // another row of the same item would inherit the reduced size.
                        lastFontItem = nullptr;
                    }
                }
                painter.drawText(box, flags, p.text);
            }
            if (p.frame) {
                pen(p.penWidth);
                drawFrame(painter, r, p.frame);
            }
            break;
        }
        case ReportItem::Kind::Rect:
            pen(p.penWidth);
            // A rectangle without chosen sides gets all four, unlike a text, where no sides means
            // no frame.
            drawFrame(painter, r, p.frame ? p.frame : FrameAll);
            break;
        case ReportItem::Kind::Line:
            pen(p.penWidth);
            // The line is the diagonal of its box, so a horizontal one has a height of zero and a
            // vertical one a width of zero.
            painter.drawLine(r.topLeft(), r.bottomRight());
            break;
        case ReportItem::Kind::Image: {
            const QImage image = picture(p.item->source);
            if (image.isNull())
                break;
            QRectF target = r;
            if (p.item->keepAspect) {
                // The picture is fitted inside the box and centred: 400 x 200 pixels in a 30 x 30
                // box give 30 x 15, moved down by 7.5.
                const QSizeF size = QSizeF(image.size()).scaled(r.size(), Qt::KeepAspectRatio);
                target = QRectF(r.topLeft() + QPointF((r.width() - size.width()) / 2, (r.height() - size.height()) / 2), size);
            }
            painter.drawImage(target, image);
            break;
        }
        case ReportItem::Kind::Barcode: {
            const BarcodeEncoding code = encodeBarcode(p.item->barcodeType, p.text);
            // A text that cannot be encoded in this barcode type leaves its box blank.
            if (code.ok())
                paintBarcode(painter, r, *code.symbol);
            break;
        }
        }
    }
    painter.restore();
}

QImage renderReportPage(ReportDocument& document, int page, double dpi)
{
    const ReportTemplate& t = document.reportTemplate();
    const double k = dpi / 25.4;
    QImage image(qRound(t.pageWidth() * k), qRound(t.pageHeight() * k), QImage::Format_RGB32);
    // Fonts are sized in points, which Qt converts with the image's own resolution. Without these
    // two settings the letters would not scale with the boxes, which use k.
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    // A new QImage holds undefined pixels, so the paper has to be filled before anything is drawn.
    image.fill(Qt::white);
    QPainter painter(&image);
    paintReportPage(document, page, painter, k);
    return image;
}

namespace {

// Rows laid out between two reports of progress.
constexpr int kRowsPerStep = 2000;

} // namespace

bool layoutReport(ReportDocument& document, const ReportProgress& progress)
{
    if (!progress) {
        document.layoutAll();
        return true;
    }
    // The total is passed as -1 because the number of pages is unknown until the layout ends.
    // Pages already laid out stay in the document after a stop, so a later call continues from
    // there.
    while (!document.layoutSome(kRowsPerStep))
        if (!progress(document.pageCount(), -1))
            return false;
    return true;
}

bool writeReportPdf(ReportDocument& document, const QString& file, const ReportProgress& progress)
{
    if (!layoutReport(document, progress))
        return false;
    const std::string failure = QStringLiteral("Não foi possível gravar o arquivo %1.").arg(file).toStdString();
    // QSaveFile writes to a temporary file and replaces the target at commit(), so a stop or an
    // exception leaves an existing file as it was.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        throw std::runtime_error(failure);
    bool stopped = false;
    {
        // The writer lives in its own block so that the PDF is finished and the writer gone before
        // the file is committed.
        QPdfWriter writer(&out);
        writer.setPageLayout(reportPageLayout(document.reportTemplate()));
        writer.setResolution(300);
        writer.setCreator(QStringLiteral("Kordane"));
        writer.setTitle(document.reportTemplate().name());
        QPainter painter;
        if (!painter.begin(&writer))
            throw std::runtime_error(failure);
        const double k = writer.resolution() / 25.4;
        const int pages = document.pageCount();
        for (int p = 0; p < pages && !stopped; ++p) {
            // Asked at pages 0, 10, 20 and so on, before drawing, so a stop can come before the
            // first page.
            if (progress && p % 10 == 0 && !progress(p, pages)) {
                stopped = true;
                break;
            }
            // Beginning the painter already opened the first page; a newPage() there would put a
            // blank sheet in front.
            if (p > 0)
                writer.newPage();
            paintReportPage(document, p, painter, k);
        }
        painter.end();
    }
    if (stopped) {
        out.cancelWriting();
        return false;
    }
    if (!out.commit())
        throw std::runtime_error(failure);
    return true;
}

bool printReportPages(ReportDocument& document, QPrinter& printer, const ReportProgress& progress)
{
    if (!layoutReport(document, progress))
        return false;
    // Full page puts the origin at the paper's corner, where item positions start. The layout is
    // set before the painter begins, as it has to be known when the job starts.
    printer.setFullPage(true);
    printer.setPageLayout(reportPageLayout(document.reportTemplate()));
    printer.setDocName(document.reportTemplate().name());
    int from = 1, to = document.pageCount();
    // The chosen range is 1-based and includes both ends. Pages 3 to 20 of a 12-page report become
    // 3 to 12; 15 to 20 become 15 to 12, which the next check ends before a job is started.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        from = qMax(1, printer.fromPage());
        to = qMin(to, printer.toPage() > 0 ? printer.toPage() : to);
    }
    if (from > to)
        return true;
    QPainter painter;
    if (!painter.begin(&printer))
        throw std::runtime_error("Não foi possível usar a impressora.");
    const double k = printer.resolution() / 25.4;
    for (int p = from; p <= to; ++p) {
        // Progress counts within the range, not the report: for pages 3 to 12 the first call gets
        // 0 of 10.
        if (progress && (p - from) % 10 == 0 && !progress(p - from, to - from + 1)) {
            // Aborted before the painter ends, because ending it would complete the job normally.
            printer.abort();
            painter.end();
            return false;
        }
        if (p > from)
            printer.newPage();
        paintReportPage(document, p - 1, painter, k);
    }
    painter.end();
    return true;
}

QByteArray reportCsv(ReportDocument& document)
{
    QString text;
    for (const QStringList& row : document.dataRows()) {
        QStringList cells;
        for (QString cell : row) {
            // Control characters become spaces so that a line break inside a text cannot split its
            // row in two.
            for (QChar& c : cell)
                if (c.category() == QChar::Other_Control)
                    c = QLatin1Char(' ');
            // A cell holding the separator or a quote is quoted and its quotes doubled: a"b;c is
            // written as "a""b;c".
            if (cell.contains(QLatin1Char(';')) || cell.contains(QLatin1Char('"')))
                cell = QLatin1Char('"') + cell.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
            cells << cell;
        }
        text += cells.join(QLatin1Char(';'));
        text += QStringLiteral("\r\n");
    }
    return toCodePage850(text);
}

void writeReportCsv(ReportDocument& document, const QString& file)
{
    // The bytes are made before the file is opened, so an error while fetching rows does not touch
    // the disk.
    const QByteArray bytes = reportCsv(document);
    QSaveFile out(file);
    // The checks run in order: a failed open or a short write skips commit(), and the old file
    // remains.
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        throw std::runtime_error(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(file).toStdString());
}

} // namespace Kordane
