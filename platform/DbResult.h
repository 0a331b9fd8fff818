#pragma once

#include "DbValue.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace Db {

// Column names of a result, found by name without regard to letter case.
class Columns {
public:
    explicit Columns(QStringList names);
    const QStringList& names() const { return names_; }
    int size() const { return static_cast<int>(names_.size()); }
    int indexOf(QStringView name) const; // -1 when absent

private:
    QStringList names_;
    QHash<QString, int> index_;
};

class Row {
public:
    Row() = default;
    Row(std::shared_ptr<const Columns> columns, std::vector<Value> values)
        : columns_(std::move(columns)), values_(std::move(values)) {}

    bool has(QStringView name) const { return columns_ && columns_->indexOf(name) >= 0; }
    // Throws Db::Error when the row has no such field.
    const Value& operator[](QStringView name) const;
    const Value& at(int index) const { return values_.at(static_cast<size_t>(index)); }
    void set(QStringView name, Value v);
    int size() const { return static_cast<int>(values_.size()); }
    const Columns* columns() const { return columns_.get(); }

private:
    std::shared_ptr<const Columns> columns_;
    std::vector<Value> values_;
};

// Every row of a SELECT, fetched in full.
struct ResultSet {
    std::shared_ptr<const Columns> columns;
    std::vector<Row> rows;

    bool empty() const { return rows.empty(); }
    int size() const { return static_cast<int>(rows.size()); }
};

struct ExecResult {
    // Rows matched by an UPDATE (the connection asks for found rows, so an update
    // that writes the stored value again still counts its row), inserted or deleted.
    quint64 affectedRows = 0;
    quint64 insertId = 0;
};

} // namespace Db
