/*
 * Feeds a grid from either a stored result or a live Query, which takes precedence while one is
 * set. Changes of source or columns are wrapped in a model reset, and further pages are announced
 * as inserted rows. Cell text is made on demand from the row and the column's format.
 */
#include "DbTableModel.h"

#include "NumberFormat.h"

namespace Db {

void TableModel::setColumns(std::vector<GridColumn> columns) {
    beginResetModel();
    columns_ = std::move(columns);
    endResetModel();
}

void TableModel::setResult(ResultSet result) {
    // Rows still come from query_ while it is set, so going back to a plain result takes
    // setQuery(nullptr) first, then this call; the other order would drop the result.
    beginResetModel();
    result_ = std::move(result);
    endResetModel();
}

void TableModel::setQuery(Query* query) {
    beginResetModel();
    query_ = query;
    result_ = ResultSet();
    endResetModel();
}

void TableModel::reload() {
    // The query has already changed outside the model; the empty reset makes the views read
    // everything again.
    beginResetModel();
    endResetModel();
}

std::vector<GridColumn> TableModel::effectiveColumns() const {
    if (!columns_.empty())
        return columns_;
    const Columns* names = result_.columns.get();
    // Names come from the first visible row, so an open query without rows gives no columns unless
    // setColumns() named them.
    if (query_ && query_->isActive() && !query_->isEmpty())
        names = query_->row(0).columns();
    std::vector<GridColumn> all;
    if (names)
        for (const QString& name : names->names())
            all.push_back({name, name});
    return all;
}

int TableModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid())
        return 0;
    if (query_)
        return query_->isActive() ? query_->recordCount() - arriving_ : 0;
    return result_.size();
}

bool TableModel::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && query_ && query_->canFetchMore();
}

void TableModel::fetchMore(const QModelIndex& parent) {
    if (!canFetchMore(parent))
        return;
    // Taken before the fetch, as the index of the first new row.
    const int before = rowCount();
    // How many rows a page adds is known once it is fetched: they stay out of the
    // count until the grid has been told.
    arriving_ = query_->fetchMore();
    // An empty page must not reach beginInsertRows(), whose last row would then come before its
    // first.
    if (arriving_ <= 0) {
        arriving_ = 0;
        return;
    }
    // With 100 rows shown and 40 arriving, the query holds 140, rowCount() still says 100, and
    // rows 100 to 139 are announced.
    beginInsertRows(QModelIndex(), before, before + arriving_ - 1);
    // Cleared between begin and end, so that the count grows exactly inside the announced
    // insertion.
    arriving_ = 0;
    endInsertRows();
}

int TableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(effectiveColumns().size());
}

QString TableModel::formatted(const Value& value, DisplayFormat format) {
    if (value.isNull())
        return QString();
    switch (format) {
    case DisplayFormat::Money: return formatMoney(value.toMoney());
    case DisplayFormat::MoneyGrouped: return formatMoneyGrouped(value.toMoney());
    case DisplayFormat::Quantity: return formatQuantity(value.toMoney());
    case DisplayFormat::Date: return formatDateBr(value.toDate());
    case DisplayFormat::Time: return formatTimeBr(value.toTime());
    case DisplayFormat::Plain: break;
    }
    // Plain leaves the switch to here, where decimals and dates still get their usual format
    // instead of toString().
    if (value.type() == Type::Decimal)
        return formatMoney(value.toMoney());
    if (value.type() == Type::Date)
        return formatDateBr(value.toDate());
    return value.toString();
}

QVariant TableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return QVariant();
    const auto columns = effectiveColumns();
    if (index.column() >= static_cast<int>(columns.size()))
        return QVariant();
    const GridColumn& c = columns[static_cast<size_t>(index.column())];
    if (role == Qt::DisplayRole) {
        const Row& row = rowAt(index.row());
        // A column whose field the row lacks shows empty; without has(), operator[] would throw
        // while the grid paints.
        return row.has(c.field) ? formatted(row[c.field], c.format) : QString();
    }
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(c.alignment);
    return QVariant();
}

QVariant TableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Vertical headers go to the base class, which numbers the rows from 1.
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    const auto columns = effectiveColumns();
    if (section < 0 || section >= static_cast<int>(columns.size()))
        return QVariant();
    return columns[static_cast<size_t>(section)].title;
}

} // namespace Db
