/*
 * Lays a template's bands out on pages and turns a page into placed items with their texts worked
 * out. Layout is a state machine: step() moves from the start through each block's rows to the
 * summary, and place() records which band stands where and for which row. Texts are not stored;
 * pageItems() evaluates them from those records when a page is asked for. Layout therefore
 * advances only as far as a page needs, unless page totals or a still open group require more. The
 * layout position, the open group and the page list are shared by these methods, so bands must be
 * placed in order.
 */
#include "ReportDocument.h"

#include "ReportFormats.h"

#include <algorithm>

namespace Kordane {

ReportDocument::ReportDocument(ReportTemplate reportTemplate, std::shared_ptr<ReportDatasets> data, QDateTime now)
    : t_(std::move(reportTemplate)), data_(std::move(data)), now_(std::move(now))
{
    if (!data_)
        data_ = std::make_shared<ReportDatasets>();
    // The sums live in the shared dataset set, so those of an earlier run must go before this one
    // reads its rows.
    data_->aggregates.clear();
}

bool ReportDocument::printsPageCount() const
{
    return std::any_of(t_.bands.begin(), t_.bands.end(), [](const ReportBand& b) { return b.printsPageCount; });
}

bool ReportDocument::layoutUntil(int pages)
{
    // A negative count sets no page limit, so the loop runs until the layout is done.
    while (stage_ != Stage::Done && (pages < 0 || pageCount() < pages))
        step();
    return complete();
}

bool ReportDocument::layoutSome(int rows)
{
    // The count is of steps, not strictly of rows: starting the first page or closing a block also
    // uses one.
    for (int i = 0; i < rows && stage_ != Stage::Done; ++i)
        step();
    return complete();
}

double ReportDocument::limit() const
{
    // Bands may reach down to this height, which keeps the footer's room free: a page height of
    // 297 with a bottom margin of 10 and a footer of 15 gives 272.
    const double footer = t_.pageFooter >= 0 ? t_.bands[size_t(t_.pageFooter)].height : 0;
    return t_.pageHeight() - t_.marginBottom - footer;
}

bool ReportDocument::visible(int band, const ReportScope& scope) const
{
    const ReportBand& b = t_.bands[size_t(band)];
    return !b.visibleIf || b.visibleIf->isTrue(scope);
}

void ReportDocument::startPage()
{
    pages_.emplace_back();
    y_ = t_.marginTop;
    column_ = 0;
    const int page = pageCount();
    auto top = [&](int band) {
        if (band < 0)
            return;
        ReportScope scope;
        scope.data = data_.get();
        scope.page = page;
        scope.now = now_;
        if (!visible(band, scope))
            return;
        pages_.back().push_back({band, y_, -1, 0, -1});
        y_ += t_.bands[size_t(band)].height;
    };
    if (page == 1)
        top(t_.title);
    top(t_.pageHeader);
    top(t_.columnHeader);
    // Marks where the space below the page's top bands begins. place() compares against it to know
    // whether the page already holds content.
    contentTop_ = y_;
}

void ReportDocument::place(int band, int row, int rangeBegin, int rangeEnd)
{
    if (band < 0)
        return;
    const ReportBand& b = t_.bands[size_t(band)];
    ReportBandInstance instance{band, 0, row, rangeBegin, rangeEnd};
    const ReportScope scope = scopeFor(instance, pageCount());
    if (!visible(band, scope))
        return;
    const int columns = b.kind == ReportBandKind::Row && b.block >= 0 ? t_.blocks[size_t(b.block)].columns : 1;
    // Only row bands of a block use several columns. A page 210 wide with margins of 10 and two
    // columns gives cells of 95, the second starting 95 to the right of the margin.
    const double cellWidth = (t_.pageWidth() - t_.marginLeft - t_.marginRight) / qMax(1, columns);
    if (columns > 1 && column_ > 0 && !pages_.empty()) {
        // Beside the previous cell of the line.
        instance.top = cellTop_;
        instance.left = column_ * cellWidth;
        instance.width = cellWidth;
        pages_.back().push_back(instance);
        column_ = (column_ + 1) % columns;
        return;
    }
    // The second test lets a band taller than the page stand on a fresh page; without it, an empty
    // page would come first. The tiny tolerance keeps rounding from breaking a page that fits
    // exactly.
    if (pages_.empty() || (y_ + b.height > limit() + 1e-9 && y_ > contentTop_ + 1e-9))
        startPage();
    instance.top = y_;
    if (columns > 1) {
        instance.width = cellWidth;
        cellTop_ = y_;
        column_ = 1;
    } else {
        column_ = 0; // any other band ends a line of cells
    }
    pages_.back().push_back(instance);
    y_ += b.height;
}

void ReportDocument::closeGroup(int end)
{
    const ReportBlock& b = t_.blocks[block_];
    // The header was placed before the group's end was known, with -2 as its range end. Filling in
    // the real end lets its sums be worked out and lets pageItems() stop waiting.
    if (groupHeaderPlaced_) {
        auto& page = pages_[groupHeaderPage_];
        if (groupHeaderIndex_ < page.size() && page[groupHeaderIndex_].band == b.groupHeader)
            page[groupHeaderIndex_].rangeEnd = end;
    }
    // The end is the first row after the group: for rows 3 to 7 it is 8, so the footer reads row 7
    // and covers the range from 3 up to but not including 8.
    place(b.groupFooter, end - 1, groupStart_, end);
    groupOpen_ = false;
    groupHeaderPlaced_ = false;
}

void ReportDocument::step()
{
    switch (stage_) {
    case Stage::Start: {
        // When empty reports are not to print, one row in any bound block is enough to go on.
        // Otherwise the layout ends with no page at all, not even a title.
        if (!t_.printIfEmpty) {
            bool anyRow = false;
            for (const ReportBlock& b : t_.blocks) {
                const int ds = data_->indexOf(b.dataset);
                if (ds >= 0 && data_->rows(ds).ensure(0))
                    anyRow = true;
            }
            if (!anyRow) {
                stage_ = Stage::Done;
                return;
            }
        }
        startPage();
        stage_ = Stage::Blocks;
        return;
    }
    case Stage::Blocks: {
        if (block_ >= t_.blocks.size()) {
            stage_ = Stage::Summary;
            return;
        }
        const ReportBlock& b = t_.blocks[block_];
        const int ds = data_->indexOf(b.dataset);
        ReportRows* rows = ds >= 0 ? &data_->rows(ds) : nullptr;
        if (!blockStarted_) {
            blockStarted_ = true;
            // The header waits for a first row, so a block whose dataset is empty or unbound
            // prints neither header nor footer.
            if (rows && rows->ensure(0))
                place(b.header, 0, 0, -1);
        }
        if (rows && rows->ensure(row_)) {
            if (b.groupBy) {
                ReportScope scope;
                scope.data = data_.get();
                scope.dataset = ds;
                scope.row = row_;
                scope.line = row_ + 1;
                scope.now = now_;
                const Db::Value key = b.groupBy->evaluate(scope);
                // The key is compared with the open group's key alone, so rows must arrive sorted
                // by it: keys A, A, B, A make three groups, not two.
                if (!groupOpen_ || !(key == groupKey_)) {
                    // The old group is closed before groupStart_ changes, because its footer still
                    // needs the old start; row_ is already the new group's first row.
                    if (groupOpen_)
                        closeGroup(row_);
                    groupOpen_ = true;
                    groupKey_ = key;
                    groupStart_ = row_;
                    const size_t before = pages_.empty() ? 0 : pages_.back().size();
                    const int pagesBefore = pageCount();
                    place(b.groupHeader, row_, row_, -2);
                    // place() does not report whether it placed the band, and a header can be
                    // hidden by its condition. A new page or a longer last page shows that it was
                    // placed, and its position is then kept for closeGroup().
                    groupHeaderPlaced_ = b.groupHeader >= 0
                        && (pageCount() != pagesBefore || pages_.back().size() != before);
                    if (groupHeaderPlaced_) {
                        groupHeaderPage_ = pages_.size() - 1;
                        groupHeaderIndex_ = pages_.back().size() - 1;
                    }
                }
            }
            place(b.row, row_, 0, -1);
            ++row_;
            return;
        }
        // The last group has no following key to close it, so the end of the rows does. This comes
        // before the block's footer so that the group footer stands above it.
        if (groupOpen_)
            closeGroup(row_);
        if (row_ > 0)
            place(b.footer, row_ - 1, 0, -1);
        ++block_;
        row_ = 0;
        blockStarted_ = false;
        return;
    }
    case Stage::Summary:
        if (pages_.empty())
            startPage();
        place(t_.summary, -1, 0, -1);
        stage_ = Stage::Done;
        return;
    case Stage::Done:
        return;
    }
}

ReportScope ReportDocument::scopeFor(const ReportBandInstance& instance, int page) const
{
    const ReportBand& b = t_.bands[size_t(instance.band)];
    ReportScope scope;
    scope.data = data_.get();
    scope.now = now_;
    scope.page = page;
    // The total stays 0 until layout ends, which is why pageItems() lays out everything when a
    // band prints the page count.
    scope.pages = complete() ? pageCount() : 0;
    if (b.block >= 0) {
        scope.dataset = data_->indexOf(t_.blocks[size_t(b.block)].dataset);
        scope.row = instance.row;
        scope.line = instance.row + 1;
        scope.rangeBegin = instance.rangeBegin;
        scope.rangeEnd = instance.rangeEnd;
    }
    return scope;
}

void ReportDocument::addItems(std::vector<ReportPlacedItem>& out, const ReportBandInstance& instance, int page,
                              int instanceIndex) const
{
    const ReportBand& b = t_.bands[size_t(instance.band)];
    const ReportScope scope = scopeFor(instance, page + 1);
    const double left = t_.marginLeft + instance.left;
    const double width = instance.width >= 0 ? instance.width : t_.pageWidth() - t_.marginLeft - t_.marginRight;
    // The frame goes in first, so the band's own items follow it in the list.
    if (b.frame) {
        ReportPlacedItem frame;
        frame.kind = ReportItem::Kind::Rect;
        frame.bandKind = b.kind;
        frame.bandIndex = instance.band;
        frame.instance = instanceIndex;
        frame.rect = QRectF(left, instance.top, width, b.height);
        frame.frame = b.frame;
        frame.penWidth = b.penWidth;
        out.push_back(frame);
    }
    for (const ReportItem& it : b.items) {
        if (it.visibleIf && !it.visibleIf->isTrue(scope))
            continue;
        ReportPlacedItem p;
        p.kind = it.kind;
        // This points into the document's template, so placed items must not be used after the
        // document is gone.
        p.item = &it;
        p.bandKind = b.kind;
        p.bandIndex = instance.band;
        p.instance = instanceIndex;
        p.rect = QRectF(left + it.x, instance.top + it.y, it.w, it.h);
        p.frame = it.frame;
        p.penWidth = it.penWidth;
        if (it.kind == ReportItem::Kind::Text || it.kind == ReportItem::Kind::Barcode) {
            for (const ReportTextPart& part : it.parts)
                p.text += part.expression ? reportText(part.expression->evaluate(scope), it.format) : part.literal;
        }
        out.push_back(std::move(p));
    }
}

std::vector<ReportPlacedItem> ReportDocument::pageItems(int page)
{
    layoutUntil(page + 2); // the page is final once the next one has begun
    if (printsPageCount())
        layoutAll();
    // A group header's sums need the whole group.
    for (;;) {
        if (page >= pageCount())
            return {};
        // Taken again on each round, because step() can add pages and leave an older reference
        // invalid.
        const auto& bands = pages_[size_t(page)];
        // A range end of -2 marks a group header whose group is still open. Steps continue until
        // closeGroup() fills it in, even if the group runs over many later pages.
        const bool open = std::any_of(bands.begin(), bands.end(), [](const ReportBandInstance& i) { return i.rangeEnd == -2; });
        if (!open || complete())
            break;
        step();
    }
    std::vector<ReportPlacedItem> out;
    const auto& bands = pages_[size_t(page)];
    for (size_t i = 0; i < bands.size(); ++i)
        addItems(out, bands[i], page, static_cast<int>(i));
    if (t_.pageFooter >= 0) {
        const ReportBand& f = t_.bands[size_t(t_.pageFooter)];
        // The footer is not among the page's stored bands; it is built here at a fixed height
        // above the bottom margin, in the room limit() left. Its instance number follows the last
        // band's, so its items stay distinct.
        ReportBandInstance footer{t_.pageFooter, t_.pageHeight() - t_.marginBottom - f.height, -1, 0, -1};
        if (visible(t_.pageFooter, scopeFor(footer, page + 1)))
            addItems(out, footer, page, static_cast<int>(bands.size()));
    }
    return out;
}

namespace {

std::vector<const ReportPlacedItem*> readingOrder(const std::vector<ReportPlacedItem>& items, size_t from, size_t to)
{
    std::vector<const ReportPlacedItem*> texts;
    for (size_t i = from; i < to; ++i)
        if (items[i].kind == ReportItem::Kind::Text)
            texts.push_back(&items[i]);
    // Tops no more than 0.01 apart count as one line, read from left to right: 10.000 and 10.005
    // are together. Items at the same place keep their template order.
    std::stable_sort(texts.begin(), texts.end(), [](const ReportPlacedItem* a, const ReportPlacedItem* b) {
        if (qAbs(a->rect.top() - b->rect.top()) > 0.01)
            return a->rect.top() < b->rect.top();
        return a->rect.left() < b->rect.left();
    });
    return texts;
}

const char* kindName(ReportBandKind kind)
{
    switch (kind) {
    case ReportBandKind::Title: return "title";
    case ReportBandKind::PageHeader: return "page-header";
    case ReportBandKind::ColumnHeader: return "column-header";
    case ReportBandKind::Header: return "header";
    case ReportBandKind::GroupHeader: return "group-header";
    case ReportBandKind::Row: return "row";
    case ReportBandKind::GroupFooter: return "group-footer";
    case ReportBandKind::Footer: return "footer";
    case ReportBandKind::Summary: return "summary";
    case ReportBandKind::PageFooter: return "page-footer";
    }
    return "";
}

} // namespace

std::vector<QStringList> ReportDocument::dataRows()
{
    layoutAll();
    std::vector<QStringList> rows;
    for (int p = 0; p < pageCount(); ++p) {
        for (const ReportBandInstance& instance : pages_[size_t(p)]) {
            if (t_.bands[size_t(instance.band)].kind != ReportBandKind::Row)
                continue;
            std::vector<ReportPlacedItem> items;
            addItems(items, instance, p, 0);
            QStringList texts;
            // Empty texts are kept here, unlike in reportDocumentText(), so an empty field still
            // holds its place in the list.
            for (const ReportPlacedItem* it : readingOrder(items, 0, items.size()))
                texts << it->text;
            rows.push_back(texts);
        }
    }
    return rows;
}

QString reportDocumentText(ReportDocument& document)
{
    document.layoutAll();
    QStringList lines;
    for (int p = 0; p < document.pageCount(); ++p) {
        const std::vector<ReportPlacedItem> items = document.pageItems(p);
        size_t i = 0;
        while (i < items.size()) {
            size_t j = i;
            // pageItems() returns items band by band, so a run with the same instance number is
            // one band and becomes one line.
            while (j < items.size() && items[j].instance == items[i].instance)
                ++j;
            QStringList texts;
            for (const ReportPlacedItem* it : readingOrder(items, i, j))
                if (!it->text.isEmpty())
                    texts << it->text;
            // A row with two texts on the first page reads "p1 row: Arroz | 10". The last two
            // values are filled in together, so a percent sign with a digit inside a printed text
            // is not taken for a placeholder.
            lines << QStringLiteral("p%1 %2: %3").arg(p + 1).arg(QLatin1StringView(kindName(items[i].bandKind)),
                                                               texts.join(QStringLiteral(" | ")));
            i = j;
        }
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace Kordane
