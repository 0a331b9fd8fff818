#include "DbQuery.h"

#include "DbWait.h"

#include <QRegularExpression>

namespace Db {

namespace {

// Rows a page may examine on its way along an index before it is read the other way.
constexpr int kRowsExamined = 20000;

// The condition that a row comes after `last` in the order: greater in the first key,
// or equal in it and greater in the next, and so on; NULL sorts first going up and
// last going down. Empty when nothing can come after it.
QString after(const std::vector<SortKey>& order, const Row& last, Params& params) {
    QStringList alternatives;
    QStringList equal;
    for (size_t i = 0; i < order.size(); ++i) {
        const SortKey& k = order[i];
        const Value v = last[k.field];
        const QString name = QStringLiteral(":PG_%1").arg(i);
        QString later;
        if (v.isNull()) {
            if (!k.descending)
                later = k.expression + QStringLiteral(" IS NOT NULL");
        } else {
            params.set(name, v);
            later = k.descending ? QStringLiteral("(%1 < %2 OR %1 IS NULL)").arg(k.expression, name)
                                 : QStringLiteral("%1 > %2").arg(k.expression, name);
        }
        if (!later.isEmpty())
            alternatives << QStringLiteral("(") + QStringList(equal + QStringList{later}).join(QStringLiteral(" AND ")) +
                                QStringLiteral(")");
        equal << (v.isNull() ? k.expression + QStringLiteral(" IS NULL") : k.expression + QStringLiteral(" = ") + name);
    }
    return alternatives.join(QStringLiteral(" OR "));
}

QString orderBy(const std::vector<SortKey>& order) {
    QStringList keys;
    for (const SortKey& k : order)
        keys << (k.descending ? k.expression + QStringLiteral(" DESC") : k.expression);
    return QStringLiteral(" ORDER BY ") + keys.join(QStringLiteral(", "));
}

} // namespace

QString throughIndex(const QString& sql, const QString& tableReference, const QString& index) {
    static const QRegularExpression select(QStringLiteral("^\\s*SELECT\\s"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch start = select.match(sql);
    if (!start.hasMatch())
        throw Error(QStringLiteral("A consulta não é um SELECT."));
    qsizetype at = -1;
    for (qsizetype from = 0; (from = sql.indexOf(tableReference, from)) >= 0; ++from) {
        const qsizetype end = from + tableReference.size();
        if (end < sql.size() && sql[end].isSpace() && (from == 0 || sql[from - 1].isSpace())) {
            at = end;
            break;
        }
    }
    if (at < 0)
        throw Error(QStringLiteral("A consulta não cita a tabela %1.").arg(tableReference));
    const qsizetype afterSelect = start.capturedEnd() - 1;
    return sql.left(afterSelect) + QStringLiteral(" STRAIGHT_JOIN") + sql.mid(afterSelect, at - afterSelect) +
           QStringLiteral(" FORCE INDEX (") + identifier(index) + QLatin1Char(')') + sql.mid(at);
}

Query::Query(Connection& connection, QString sql) : connection_(&connection), sql_(std::move(sql)) {}

void Query::setSql(const QString& sql) {
    close();
    sql_ = sql;
    params_.clear();
    paged_ = PagedStatement();
}

void Query::setPaged(PagedStatement statement, int pageSize) {
    close();
    sql_ = statement.text;
    params_.clear();
    paged_ = std::move(statement);
    pageSize_ = pageSize > 0 ? pageSize : kPageSize;
    streamBatch_ = 0;
}

void Query::setStreamed(int batch) {
    close();
    paged_ = PagedStatement();
    streamBatch_ = batch > 0 ? batch : kStreamBatch;
}

// One page: the rows after `last` (from the top without it), one more than a page
// so that the query knows whether more follow. Without the join buffer the server
// can walk an index in the page's order and stop at the page's end, which is what a
// page of a long list needs. When the rows asked for are few and far between,
// walking the index costs more than reading the table through: the walk gets a
// budget of rows examined, and a page that outgrows it is read the server's usual
// way (a scan and a sort of what matches). A statement that walks an index of its own
// choosing (alongIndex) has no budget: its conditions are checked on the index
// entries, so a page costs at most a walk of the index, in one statement.
ResultSet Query::fetchPage(const Row* last) {
    Params params = params_;
    QString sql = paged_.unordered;
    if (last) {
        const QString later = after(paged_.order, *last, params);
        if (later.isEmpty())
            return ResultSet();
        sql += (paged_.hasWhere ? QStringLiteral(" AND (") : QStringLiteral(" WHERE (")) + later + QStringLiteral(")");
    }
    sql += orderBy(paged_.order) + QStringLiteral(" LIMIT %1").arg(pageSize_ + 1);
    if (paged_.alongIndex)
        return connection_->select(QStringLiteral("SET STATEMENT join_cache_level=0 FOR ") + sql, params);
    ResultSet page = connection_->select(QStringLiteral("SET STATEMENT join_cache_level=0 FOR ") + sql +
                                             QStringLiteral(" ROWS EXAMINED %1").arg(kRowsExamined),
                                         params);
    if (page.warnings > 0)
        page = connection_->select(sql, params);
    return page;
}

void Query::open() {
    if (streamed()) {
        close();
        auto cursor = std::make_unique<Cursor>(connection_->settings(), sql_, params_, Cursor::Start::Later);
        ResultSet rows;
        waitFor({connection_->settings(), cursor->connectionId(), [&] { rows.rows = cursor->fetch(streamBatch_); }});
        rows.columns = cursor->columns();
        more_ = !cursor->atEnd();
        if (more_)
            cursor_ = std::move(cursor);
        rows_ = std::move(rows);
        active_ = true;
        applyFilter();
        return;
    }
    ResultSet rows = paged() ? fetchPage(nullptr) : connection_->select(sql_, params_);
    more_ = paged() && rows.size() > pageSize_;
    rows_ = std::move(rows);
    active_ = true;
    applyFilter();
}

int Query::fetchMore() {
    if (!canFetchMore() || rows_.rows.empty())
        return 0;
    ResultSet page;
    if (cursor_) {
        page.rows = cursor_->fetch(streamBatch_);
        more_ = !cursor_->atEnd();
        if (!more_)
            cursor_.reset();
    } else {
        page = fetchPage(&rows_.rows.back());
        more_ = page.size() > pageSize_;
    }
    const size_t from = rows_.rows.size();
    const int before = recordCount();
    rows_.rows.insert(rows_.rows.end(), std::make_move_iterator(page.rows.begin()),
                      std::make_move_iterator(page.rows.end()));
    appendVisible(from);
    return recordCount() - before;
}

void Query::close() {
    cursor_.reset();
    rows_ = ResultSet();
    visible_.clear();
    active_ = false;
    more_ = false;
    current_ = -1;
}

ExecResult Query::execSql() {
    close();
    return connection_->execute(sql_, params_);
}

void Query::applyFilter() {
    visible_.clear();
    for (size_t i = 0; i < rows_.rows.size(); ++i)
        if (!filter_ || filter_(rows_.rows[i]))
            visible_.push_back(i);
    current_ = visible_.empty() ? -1 : 0;
}

void Query::appendVisible(size_t from) {
    for (size_t i = from; i < rows_.rows.size(); ++i)
        if (!filter_ || filter_(rows_.rows[i]))
            visible_.push_back(i);
    if (current_ < 0 && !visible_.empty())
        current_ = 0;
}

void Query::setRecNo(int index) {
    if (index < 0 || index >= recordCount())
        throw Error(QStringLiteral("Registro %1 fora do conjunto de dados.").arg(index + 1));
    current_ = index;
}

const Row& Query::row(int index) const {
    if (index < 0 || index >= recordCount())
        throw Error(QStringLiteral("O conjunto de dados está vazio."));
    return rows_.rows[visible_[static_cast<size_t>(index)]];
}

const Row& Query::current() const { return row(current_); }

Value Query::field(QStringView name) const {
    if (eof())
        return Value();
    return current()[name];
}

bool Query::locate(QStringView fieldName, const Value& value) {
    for (int i = 0; i < recordCount(); ++i) {
        const Value v = row(i)[fieldName];
        if (v == value || (!v.isNull() && !value.isNull() && v.toString() == value.toString())) {
            current_ = i;
            return true;
        }
    }
    return false;
}

void Query::setFilter(std::function<bool(const Row&)> accept) {
    filter_ = std::move(accept);
    applyFilter();
}

void Query::clearFilter() {
    filter_ = nullptr;
    applyFilter();
}

} // namespace Db
