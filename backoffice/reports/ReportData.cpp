/*
 * Fetches report rows as they are asked for, from an open query or from a statement run here.
 * ensure() pulls batches until the wanted row has arrived or the source is complete; fetchAll()
 * goes on to the end. ReportDatasets keeps the sources by name, together with the sums worked out
 * over them.
 */
#include "ReportData.h"

#include "DbWait.h"

namespace Kordane {

bool ReportRows::ensure(int index)
{
    while (index >= size() && !complete())
        fetchMore(kBatch);
    return index >= 0 && index < size();
}

void ReportRows::fetchAll()
{
    while (!complete())
        fetchMore(kBatch);
}

int QueryRows::fetchMore(int atMost)
{
    int added = 0;
    while (added < atMost && query_.canFetchMore()) {
        // The query decides how many rows a call brings, so the total may pass atMost.
        const int n = query_.fetchMore();
        if (n <= 0 && !query_.canFetchMore())
            break;
        added += n;
    }
    return added;
}

int QueryRows::currentIndex() const
{
    if (size() == 0)
        return -1;
    const int at = query_.recNo();
    // A position outside the rows that have arrived falls back to the first row.
    return at >= 0 && at < size() ? at : 0;
}

StatementRows::StatementRows(Db::Connection& connection, QString sql, Db::Params params)
    : connection_(connection), sql_(std::move(sql)), params_(std::move(params))
{
}

StatementRows::~StatementRows() = default;

void StatementRows::start()
{
    if (started_)
        return;
    // The cursor and first batch stay local until the wait has succeeded: after an exception
    // started_ is still false, and the next fetchMore() runs the statement again.
    auto cursor = std::make_unique<Db::Cursor>(connection_.settings(), sql_, params_, Db::Cursor::Start::Later);
    std::vector<Db::Row> first;
    Db::waitFor({connection_.settings(), cursor->connectionId(), [&] { first = cursor->fetch(kBatch); }});
    started_ = true;
    cursor_ = std::move(cursor);
    rows_ = std::move(first);
}

bool StatementRows::complete() const
{
    return started_ && (!cursor_ || cursor_->atEnd());
}

int StatementRows::fetchMore(int atMost)
{
    if (!started_) {
        start();
        return size();
    }
    if (!cursor_ || cursor_->atEnd())
        return 0;
    std::vector<Db::Row> more;
    try {
        more = cursor_->fetch(atMost);
    } catch (...) {
        cursor_.reset(); // what arrived stays; nothing more will come
        throw;
    }
    rows_.insert(rows_.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
    return static_cast<int>(more.size());
}

void ReportDatasets::add(const QString& name, std::shared_ptr<ReportRows> rows)
{
    // Sums kept from earlier rows would be wrong for a replaced dataset, which keeps its index.
    aggregates.clear();
    for (auto& [n, r] : sets_) {
        if (n == name) {
            r = std::move(rows);
            return;
        }
    }
    sets_.emplace_back(name, std::move(rows));
}

int ReportDatasets::indexOf(const QString& name) const
{
    for (size_t i = 0; i < sets_.size(); ++i)
        if (sets_[i].first == name)
            return static_cast<int>(i);
    return -1;
}

} // namespace Kordane
