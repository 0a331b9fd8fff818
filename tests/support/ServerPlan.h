#pragma once

// How the server plans a statement (EXPLAIN), for the tests that check which index a
// statement goes through.

#include "DbConnection.h"
#include "DbQuery.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace ServerPlan {

// The rows of the server's plan of the statement (a SET STATEMENT prefix kept).
inline Db::ResultSet explain(Db::Connection& db, const QString& sql, const Db::Params& params = {}) {
    QString explained = sql;
    if (sql.startsWith(QStringLiteral("SET STATEMENT"), Qt::CaseInsensitive))
        explained.insert(sql.indexOf(QStringLiteral(" FOR "), 0, Qt::CaseInsensitive) + 5, QStringLiteral("EXPLAIN "));
    else
        explained.prepend(QStringLiteral("EXPLAIN "));
    return db.select(explained, params);
}

// The plan's row of one table as the statement names it (its alias); null when none.
inline const Db::Row* table(const Db::ResultSet& plan, const QString& name) {
    for (const Db::Row& r : plan.rows)
        if (r[u"table"].toString().compare(name, Qt::CaseInsensitive) == 0)
            return &r;
    return nullptr;
}

// One line per table: its name, access, index and extra notes.
inline std::string describe(const Db::ResultSet& plan) {
    QStringList lines;
    for (const Db::Row& r : plan.rows)
        lines << r[u"table"].toString() + QLatin1Char(' ') + r[u"type"].toString() + QLatin1Char(' ') +
                     r[u"key"].toString() + QStringLiteral(" | ") + r[u"Extra"].toString();
    return lines.join(QLatin1Char('\n')).toStdString();
}

inline bool sorts(const Db::ResultSet& plan) {
    for (const Db::Row& r : plan.rows)
        if (r[u"Extra"].toString().contains(QStringLiteral("filesort")))
            return true;
    return false;
}

// The plan reads that table through that index, its conditions checked on the
// index entries (index condition pushdown), and sorts nothing.
inline ::testing::AssertionResult walksIndex(const Db::ResultSet& plan, const QString& name, const QString& index) {
    const Db::Row* row = table(plan, name);
    if (!row || (*row)[u"key"].toString() != index ||
        !(*row)[u"Extra"].toString().contains(QStringLiteral("Using index condition")) || sorts(plan))
        return ::testing::AssertionFailure() << "not a walk of " << index.toStdString() << ":\n" << describe(plan);
    return ::testing::AssertionSuccess();
}

// The first page of a statement read a page at a time, as the query sends it (without
// the budget of rows a page may examine).
inline QString firstPage(const Db::PagedStatement& s, int pageSize = Db::Query::kPageSize) {
    QStringList keys;
    for (const Db::SortKey& k : s.order)
        keys << k.expression + (k.descending ? QStringLiteral(" DESC") : QString());
    const QString sql = s.unordered + QStringLiteral(" ORDER BY ") + keys.join(QStringLiteral(", ")) +
                        QStringLiteral(" LIMIT %1").arg(pageSize + 1);
    return QStringLiteral("SET STATEMENT join_cache_level=0 FOR ") + sql;
}

} // namespace ServerPlan
