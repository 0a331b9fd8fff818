#pragma once

#include "DbConnection.h"

#include <QString>
#include <functional>
#include <vector>

namespace Db {

// A query in the manner of the original's query and table components: a statement
// with named parameters and, once opened, every row it returned with a current row
// (the first one after opening). A filter set on it hides rows on this side without
// asking the server again.
class Query {
public:
    explicit Query(Connection& connection, QString sql = QString());

    Connection& connection() const { return *connection_; }

    // The statement; changing it closes the query and clears the parameters.
    const QString& sql() const { return sql_; }
    void setSql(const QString& sql);
    Params& params() { return params_; }
    Query& param(const QString& name, Value value) {
        params_.set(name, std::move(value));
        return *this;
    }

    // Runs the statement and keeps every row it returns.
    void open();
    void close();
    // open() again with the same statement and parameters.
    void refresh() { open(); }
    // Runs a statement that returns no rows (insert, update, delete).
    ExecResult execSql();

    bool isActive() const { return active_; }
    bool isEmpty() const { return visible_.empty(); }
    int recordCount() const { return static_cast<int>(visible_.size()); }

    // 0 is the first (visible) row; -1 when there is none.
    int recNo() const { return current_; }
    void setRecNo(int index);
    void first() { current_ = visible_.empty() ? -1 : 0; }
    void next() {
        if (current_ >= 0)
            ++current_;
    }
    bool eof() const { return current_ < 0 || current_ >= recordCount(); }

    // The current row; throws Db::Error when there is none.
    const Row& current() const;
    const Row& row(int index) const;
    // A field of the current row; NULL when there is none.
    Value field(QStringView name) const;

    // Makes the first row whose field equals the value current; false when none.
    bool locate(QStringView fieldName, const Value& value);

    // Shows only the rows the predicate accepts; the first of them becomes current.
    void setFilter(std::function<bool(const Row&)> accept);
    void clearFilter();
    bool filtered() const { return static_cast<bool>(filter_); }

private:
    void applyFilter();

    Connection* connection_;
    QString sql_;
    Params params_;
    ResultSet rows_;
    std::vector<size_t> visible_;
    std::function<bool(const Row&)> filter_;
    bool active_ = false;
    int current_ = -1;
};

} // namespace Db
