#pragma once

#include "DbResult.h"

#include <QAbstractTableModel>
#include <QString>
#include <vector>

namespace Db {

// How a grid column shows its field.
enum class DisplayFormat {
    Plain,        // the value as text
    Money,        // '###0.00'
    MoneyGrouped, // ',#0.00'
    Quantity,     // '###0.000'
    Date,         // dd/MM/yyyy
    Time,         // HH:mm:ss
};

struct GridColumn {
    QString field;
    QString title;
    DisplayFormat format = DisplayFormat::Plain;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
};

// A read-only grid over the rows of a result, in place of a data-aware grid.
class TableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TableModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    // Columns to show; with none, every field of the result is shown as text.
    void setColumns(std::vector<GridColumn> columns);
    void setResult(ResultSet result);
    const ResultSet& result() const { return result_; }
    const Row& rowAt(int row) const { return result_.rows.at(static_cast<size_t>(row)); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    static QString formatted(const Value& value, DisplayFormat format);

private:
    std::vector<GridColumn> effectiveColumns() const;

    std::vector<GridColumn> columns_;
    ResultSet result_;
};

} // namespace Db
