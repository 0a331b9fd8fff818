#pragma once

#include "DbQuery.h"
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

// A read-only grid over the rows of a result, or over the rows a query shows, in
// place of a data-aware grid. Over a query that reads its statement a page at a
// time, the grid asks for the next page as it scrolls to its end.
class TableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TableModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    // Columns to show; with none, every field of the result is shown as text.
    void setColumns(std::vector<GridColumn> columns);
    void setResult(ResultSet result);
    const ResultSet& result() const { return result_; }
    // The rows of a query as it shows them (none while it is closed); reload() after
    // the query is opened, closed or filtered.
    void setQuery(Query* query);
    Query* query() const { return query_; }
    void reload();
    const Row& rowAt(int row) const {
        return query_ ? query_->row(row) : result_.rows.at(static_cast<size_t>(row));
    }

    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    static QString formatted(const Value& value, DisplayFormat format);

private:
    std::vector<GridColumn> effectiveColumns() const;

    std::vector<GridColumn> columns_;
    ResultSet result_;
    Query* query_ = nullptr;
    int arriving_ = 0; // rows of a page fetched but not yet announced to the grid
};

} // namespace Db
