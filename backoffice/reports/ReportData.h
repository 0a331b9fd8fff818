#pragma once

#include "DbQuery.h"
#include "DbResult.h"

#include <QString>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

namespace Kordane {

// The rows of one report dataset. A source may still be fetching: size() is what has
// arrived, fetchMore() brings the next rows, complete() says that none will follow.
class ReportRows {
public:
    static constexpr int kBatch = 2000;

    virtual ~ReportRows() = default;
    virtual int size() const = 0;
    virtual const Db::Row& row(int index) const = 0;
    virtual bool complete() const { return true; }
    // Fetches up to `atMost` more rows; the number that came.
    virtual int fetchMore(int atMost) {
        (void)atMost;
        return 0;
    }
    // The row that a field read outside the dataset's own data band reads (the
    // query's current row, as the original read it); -1 when there is none.
    virtual int currentIndex() const { return size() > 0 ? 0 : -1; }

    // True once row `index` has arrived, fetching as needed.
    bool ensure(int index);
    void fetchAll();
};

// An open query of a window or of the data module, read where it stands: its visible
// rows in its order, its current row for fields outside its band. The query is not
// copied, closed nor moved: it must stay open while the report runs. A query read as
// its rows arrive (streamed or paged) gets its next rows as the pages need them.
class QueryRows : public ReportRows {
public:
    explicit QueryRows(Db::Query& query) : query_(query) {}
    int size() const override { return query_.isActive() ? query_.recordCount() : 0; }
    const Db::Row& row(int index) const override { return query_.row(index); }
    bool complete() const override { return !query_.canFetchMore(); }
    int fetchMore(int atMost) override;
    int currentIndex() const override;

private:
    Db::Query& query_;
};

// Rows the caller made, kept by the report.
class ResultRows : public ReportRows {
public:
    explicit ResultRows(Db::ResultSet rows) : rows_(std::move(rows)) {}
    int size() const override { return rows_.size(); }
    const Db::Row& row(int index) const override { return rows_.rows.at(static_cast<size_t>(index)); }

private:
    Db::ResultSet rows_;
};

// A statement the report runs itself, fetching its rows in batches as the pages need
// them, so that the first page of a long list is shown before the last row arrives.
// Its first rows are waited for through Db::waitFor(): a statement that sorts or sums
// every row first shows the wait, which the user may stop (Db::Stopped).
class StatementRows : public ReportRows {
public:
    StatementRows(Db::Connection& connection, QString sql, Db::Params params);
    ~StatementRows() override;
    int size() const override { return static_cast<int>(rows_.size()); }
    const Db::Row& row(int index) const override { return rows_.at(static_cast<size_t>(index)); }
    bool complete() const override;
    int fetchMore(int atMost) override;

private:
    void start();

    Db::Connection& connection_;
    QString sql_;
    Db::Params params_;
    std::unique_ptr<Db::Cursor> cursor_;
    std::vector<Db::Row> rows_;
    bool started_ = false;
};

// The datasets of a report by their user names. Names are compared with their letter
// case ("Empresa" and "empresa" are two datasets); a name nobody bound has no rows.
class ReportDatasets {
public:
    void add(const QString& name, std::shared_ptr<ReportRows> rows); // replaces a dataset of that name
    void clear() { sets_.clear(); }
    int indexOf(const QString& name) const;
    int size() const { return static_cast<int>(sets_.size()); }
    const QString& name(int index) const { return sets_[static_cast<size_t>(index)].first; }
    ReportRows& rows(int index) const { return *sets_[static_cast<size_t>(index)].second; }

    // Sums and counts of one run, kept so that each is worked out once.
    mutable std::map<std::tuple<const void*, int, int, int>, Db::Value> aggregates;

private:
    std::vector<std::pair<QString, std::shared_ptr<ReportRows>>> sets_;
};

} // namespace Kordane
