#include "DbTableModel.h"

#include "NumberFormat.h"

namespace Db {

void TableModel::setColumns(std::vector<GridColumn> columns) {
    beginResetModel();
    columns_ = std::move(columns);
    endResetModel();
}

void TableModel::setResult(ResultSet result) {
    beginResetModel();
    result_ = std::move(result);
    endResetModel();
}

std::vector<GridColumn> TableModel::effectiveColumns() const {
    if (!columns_.empty() || !result_.columns)
        return columns_;
    std::vector<GridColumn> all;
    for (const QString& name : result_.columns->names())
        all.push_back({name, name});
    return all;
}

int TableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : result_.size();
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
    if (value.type() == Type::Decimal)
        return formatMoney(value.toMoney());
    if (value.type() == Type::Date)
        return formatDateBr(value.toDate());
    return value.toString();
}

QVariant TableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= result_.size())
        return QVariant();
    const auto columns = effectiveColumns();
    if (index.column() >= static_cast<int>(columns.size()))
        return QVariant();
    const GridColumn& c = columns[static_cast<size_t>(index.column())];
    if (role == Qt::DisplayRole) {
        const Row& row = rowAt(index.row());
        return row.has(c.field) ? formatted(row[c.field], c.format) : QString();
    }
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(c.alignment);
    return QVariant();
}

QVariant TableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    const auto columns = effectiveColumns();
    if (section < 0 || section >= static_cast<int>(columns.size()))
        return QVariant();
    return columns[static_cast<size_t>(section)].title;
}

} // namespace Db
