#pragma once

#include "DbConnection.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace Db {

// One key of a statement's order.
struct SortKey {
    QString expression; // as the statement writes it: P.NOME_PRO
    QString field;      // the result's field that holds it: NOME_PRO
    bool descending = false;

    // The key of an expression that names a column, qualified or not (P.NOME_PRO is
    // the field NOME_PRO).
    static SortKey of(const QString& expression, bool descending = false) {
        return {expression, expression.mid(expression.lastIndexOf(u'.') + 1), descending};
    }
};

// A statement read a page at a time, the way a grid asks for rows as it scrolls.
// `text` is the statement as it is written, with its order; `unordered` is the same
// without the ORDER BY clause (its conditions joined with AND only); `order` is the
// order it keeps, ended by a key that tells every row apart (ties of the written
// order come out in that key's order).
struct PagedStatement {
    QString text;
    QString unordered;
    bool hasWhere = false;
    std::vector<SortKey> order;
    // The text reads its first table through the index whose order is the page's
    // (throughIndex()), with a range on its first key: every page walks that index,
    // however far, the conditions on its columns checked on its entries before a row
    // is read.
    bool alongIndex = false;

    bool empty() const { return order.empty(); }
};

// The statement read from its first table through that index: the table its FROM
// names first, as `tableReference` ("PRODUTO P"), gets FORCE INDEX (`index`), and the
// tables are joined in the order written (STRAIGHT_JOIN), so that the server walks the
// index however small the other tables are. Throws Db::Error when the statement is no
// SELECT, does not name the table, or the index is not a plain name.
QString throughIndex(const QString& sql, const QString& tableReference, const QString& index);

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

    // A statement read a page at a time: open() fetches the first page only (a few
    // screenfuls) and fetchMore() the next one, each in a statement of its own that
    // goes on after the last row held, so neither side keeps a cursor open. Changing
    // the statement (setSql) ends it; close() and open() start again from the top.
    void setPaged(PagedStatement statement, int pageSize = kPageSize);
    bool paged() const { return !paged_.empty(); }
    static constexpr int kPageSize = 100;

    // A statement read as its rows arrive: open() runs it on a connection of its own,
    // made with the query's settings, and keeps its first `batch` rows; fetchMore()
    // brings the next batch. A statement whose server reads every row before its first
    // (a sort, a sum per group) is waited for through Db::waitFor(), so the user may
    // stop it (open() then throws Stopped). Kept when the statement changes (setSql);
    // setPaged() ends it.
    void setStreamed(int batch = kStreamBatch);
    bool streamed() const { return streamBatch_ > 0; }
    static constexpr int kStreamBatch = 500;

    // Runs the statement and keeps every row it returns (the first page of a paged
    // statement, the first batch of a streamed one).
    void open();
    void close();
    // open() again with the same statement and parameters.
    void refresh() { open(); }
    // Runs a statement that returns no rows (insert, update, delete).
    ExecResult execSql();

    // A paged or streamed statement with rows not fetched yet; fetchMore() appends the
    // next page or batch and gives how many rows it added.
    bool canFetchMore() const { return active_ && more_; }
    int fetchMore();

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
    void appendVisible(size_t from);
    ResultSet fetchPage(const Row* last);

    Connection* connection_;
    QString sql_;
    Params params_;
    ResultSet rows_;
    std::vector<size_t> visible_;
    std::function<bool(const Row&)> filter_;
    PagedStatement paged_;
    int pageSize_ = kPageSize;
    int streamBatch_ = 0;
    std::unique_ptr<Cursor> cursor_;
    bool more_ = false;
    bool active_ = false;
    int current_ = -1;
};

} // namespace Db
