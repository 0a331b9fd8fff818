#pragma once

#include "DbValue.h"

#include <QByteArray>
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

// One row of a result. Its values are kept in one compact block: a type per value,
// eight bytes per value for numbers, dates and times, and the bytes of texts and
// blobs after them; a field is made a Value when it is read.
class Row {
public:
    Row() = default;
    Row(std::shared_ptr<const Columns> columns, const std::vector<Value>& values);

    bool has(QStringView name) const { return columns_ && columns_->indexOf(name) >= 0; }
    // Throws Db::Error when the row has no such field.
    Value operator[](QStringView name) const;
    Value at(int index) const;
    void set(QStringView name, Value v);
    int size() const { return size_; }
    const Columns* columns() const { return columns_.get(); }
    // Bytes the row's values take.
    qsizetype bytes() const { return data_.size(); }

private:
    friend class RowBuilder;
    Row(std::shared_ptr<const Columns> columns, QByteArray data, int size)
        : columns_(std::move(columns)), data_(std::move(data)), size_(size) {}

    std::shared_ptr<const Columns> columns_;
    QByteArray data_;
    int size_ = 0;
};

// Makes rows value by value, in column order, without a Value for each: the fetch
// loop writes what the client library gives straight into the row's block.
class RowBuilder {
public:
    void start(int count);
    void null();
    void integer(qint64 v);
    void money(Money v);
    void real(double v);
    void text(const char* utf8, qsizetype length);
    void blob(const char* data, qsizetype length);
    void date(QDate v);
    void time(QTime v);
    void dateTime(const QDateTime& v);
    void value(const Value& v);
    Row finish(std::shared_ptr<const Columns> columns);

private:
    void slot(Type type, quint64 bits);
    void bytes(Type type, const char* data, qsizetype length);

    std::vector<quint8> types_;
    std::vector<quint64> slots_;
    QByteArray variable_;
};

// Every row of a SELECT, fetched in full.
struct ResultSet {
    std::shared_ptr<const Columns> columns;
    std::vector<Row> rows;
    // Warnings the server gave with the result (a query stopped by its limit of rows
    // examined, for instance).
    unsigned warnings = 0;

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
