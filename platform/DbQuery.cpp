#include "DbQuery.h"

namespace Db {

Query::Query(Connection& connection, QString sql) : connection_(&connection), sql_(std::move(sql)) {}

void Query::setSql(const QString& sql) {
    close();
    sql_ = sql;
    params_.clear();
}

void Query::open() {
    ResultSet rows = connection_->select(sql_, params_);
    rows_ = std::move(rows);
    active_ = true;
    applyFilter();
}

void Query::close() {
    rows_ = ResultSet();
    visible_.clear();
    active_ = false;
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
        const Value& v = row(i)[fieldName];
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
