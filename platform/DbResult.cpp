#include "DbResult.h"

#include "DbError.h"

namespace Db {

Columns::Columns(QStringList names) : names_(std::move(names)) {
    for (int i = 0; i < names_.size(); ++i) {
        const QString key = names_[i].toUpper();
        if (!index_.contains(key)) // a repeated name reads as its first column
            index_.insert(key, i);
    }
}

int Columns::indexOf(QStringView name) const {
    return index_.value(name.toString().toUpper(), -1);
}

const Value& Row::operator[](QStringView name) const {
    const int i = columns_ ? columns_->indexOf(name) : -1;
    if (i < 0)
        throw Error(QStringLiteral("Campo %1 não encontrado").arg(name.toString()));
    return values_[static_cast<size_t>(i)];
}

void Row::set(QStringView name, Value v) {
    const int i = columns_ ? columns_->indexOf(name) : -1;
    if (i < 0)
        throw Error(QStringLiteral("Campo %1 não encontrado").arg(name.toString()));
    values_[static_cast<size_t>(i)] = std::move(v);
}

} // namespace Db
