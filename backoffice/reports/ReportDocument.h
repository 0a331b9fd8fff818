#pragma once

#include "ReportData.h"
#include "ReportTemplate.h"

#include <QDateTime>
#include <QRectF>
#include <QString>
#include <memory>
#include <vector>

namespace Kordane {

// One band placed on a page.
struct ReportBandInstance {
    int band = -1;
    double top = 0;     // mm from the page's top edge
    int row = -1;       // the dataset row its fields read (block bands)
    int rangeBegin = 0; // the rows its sums cover (group and block bands)
    int rangeEnd = -1;  // -1: every row; -2: a group still open
    double left = 0;    // mm from the left margin (a row band of several columns)
    double width = -1;  // mm; -1: the page's width between its margins
};

// One item of a page, ready to draw: where (mm from the page's top left corner), what
// and how.
struct ReportPlacedItem {
    ReportItem::Kind kind = ReportItem::Kind::Text;
    const ReportItem* item = nullptr; // nullptr for a band's frame
    ReportBandKind bandKind = ReportBandKind::Title;
    int bandIndex = -1;
    int instance = -1; // which band of the page it belongs to
    QRectF rect;
    QString text;
    int frame = 0;
    double penWidth = 0.2;
};

// A report laid out into pages: the template, its datasets and the run's date and
// time. Pages are laid out as they are asked for, so the first of a long report can be
// drawn before its last rows have been fetched; the texts of a page are worked out
// when the page is drawn.
class ReportDocument {
public:
    ReportDocument(ReportTemplate reportTemplate, std::shared_ptr<ReportDatasets> data, QDateTime now);

    const ReportTemplate& reportTemplate() const { return t_; }
    const QDateTime& now() const { return now_; }

    // Lays out until `pages` pages exist or the report ends; true once it has ended.
    bool layoutUntil(int pages);
    void layoutAll() { layoutUntil(-1); }
    // Lays out at most about `rows` more rows; true once the report has ended.
    bool layoutSome(int rows);
    bool complete() const { return stage_ == Stage::Done; }
    int pageCount() const { return static_cast<int>(pages_.size()); } // laid out so far
    // A report that ended without pages (a list that prints nothing when empty).
    bool isEmpty() const { return complete() && pages_.empty(); }

    const std::vector<ReportBandInstance>& bandsOf(int page) const { return pages_.at(static_cast<size_t>(page)); }
    // The items of a page (0-based) with their texts. Lays out further first where the
    // page needs it (a page count, a group still open).
    std::vector<ReportPlacedItem> pageItems(int page);
    // The texts of the row bands of every page, one list per row, items in reading
    // order (the data of the report, for CSV).
    std::vector<QStringList> dataRows();

    // Whether the report prints the page count, so that no page can be drawn before
    // the last one is laid out.
    bool printsPageCount() const;

private:
    enum class Stage { Start, Blocks, Summary, Done };

    void step();
    void startPage();
    bool visible(int band, const ReportScope& scope) const;
    void place(int band, int row, int rangeBegin, int rangeEnd);
    void closeGroup(int end);
    double limit() const;
    ReportScope scopeFor(const ReportBandInstance& instance, int page) const;
    void addItems(std::vector<ReportPlacedItem>& out, const ReportBandInstance& instance, int page,
                  int instanceIndex) const;

    ReportTemplate t_;
    std::shared_ptr<ReportDatasets> data_;
    QDateTime now_;
    std::vector<std::vector<ReportBandInstance>> pages_;

    Stage stage_ = Stage::Start;
    double y_ = 0;
    double contentTop_ = 0;
    size_t block_ = 0;
    int row_ = 0;
    bool blockStarted_ = false;
    bool groupOpen_ = false;
    Db::Value groupKey_;
    int groupStart_ = 0;
    size_t groupHeaderPage_ = 0, groupHeaderIndex_ = 0;
    bool groupHeaderPlaced_ = false;
    int column_ = 0;      // the next cell of a line of row bands side by side
    double cellTop_ = 0;  // the top of that line
};

// The report as text, for tests: one line per band on each page, "p<page> <kind>: "
// and the texts of its items that are not empty, in reading order, joined by " | ".
QString reportDocumentText(ReportDocument& document);

} // namespace Kordane
