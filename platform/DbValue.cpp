/*
 * Converts one database value on demand: each conversion switches on type(), the index of the
 * variant's active alternative, and reads that alternative with std::get. The enumerators of Type
 * must therefore stay in the order of the variant's alternatives, or std::get throws. A type that
 * a conversion has no case for gives zero, an empty value or an invalid date, not an error.
 */
#include "DbValue.h"

#include <cmath>

namespace Db {

// An invalid date leaves the variant at its first alternative, so the value is NULL and a value of
// type Date holds a valid date. The time and date-time constructors keep the same rule.
Value::Value(QDate v) {
    if (v.isValid())
        v_ = v;
}

Value::Value(QTime v) {
    if (v.isValid())
        v_ = v;
}

Value::Value(const QDateTime& v) {
    if (v.isValid())
        v_ = v;
}

qint64 Value::toInt() const {
    switch (type()) {
    case Type::Integer: return std::get<qint64>(v_);
    // The raw number counts ten-thousandths, so once rounded to whole units it divides exactly:
    // 12.6 becomes 13.0000, raw 130000, and gives 13.
    case Type::Decimal: return std::get<Money>(v_).roundedTo(0).raw() / 10000;
    // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
    case Type::Double: return static_cast<qint64>(std::llround(std::get<double>(v_)));
    case Type::Text: {
        bool ok = false;
        // The whole trimmed text must be an integer: " 42 " gives 42, while "42.5" fails and gives
        // 0 rather than 42.
        const qint64 n = std::get<QString>(v_).trimmed().toLongLong(&ok);
        return ok ? n : 0;
    }
    default: return 0;
    }
}

Money Value::toMoney() const {
    switch (type()) {
    case Type::Integer: return Money::fromInt(std::get<qint64>(v_));
    case Type::Decimal: return std::get<Money>(v_);
    case Type::Double: return Money::fromDouble(std::get<double>(v_));
    case Type::Text: return Money::fromDecimalString(std::get<QString>(v_).trimmed().toStdString()).value_or(Money());
    default: return Money();
    }
}

double Value::toDouble() const {
    switch (type()) {
    case Type::Integer: return static_cast<double>(std::get<qint64>(v_));
    case Type::Decimal: return std::get<Money>(v_).toDouble();
    case Type::Double: return std::get<double>(v_);
    case Type::Text: return std::get<QString>(v_).trimmed().toDouble();
    default: return 0.0;
    }
}

QString Value::toString() const {
    switch (type()) {
    case Type::Null: return QString();
    case Type::Integer: return QString::number(std::get<qint64>(v_));
    case Type::Decimal: return QString::fromStdString(std::get<Money>(v_).toDecimalString());
    // Seventeen significant digits bring back the same double when the text is read again, at the
    // price of forms such as 0.10000000000000001 for 0.1.
    case Type::Double: return QString::number(std::get<double>(v_), 'g', 17);
    case Type::Text: return std::get<QString>(v_);
    case Type::Date: return std::get<QDate>(v_).toString(QStringLiteral("yyyy-MM-dd"));
    case Type::Time: return std::get<QTime>(v_).toString(QStringLiteral("HH:mm:ss"));
    case Type::DateTime: return std::get<QDateTime>(v_).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case Type::Blob: return QString::fromUtf8(std::get<QByteArray>(v_));
    }
    return QString();
}

QDate Value::toDate() const {
    switch (type()) {
    case Type::Date: return std::get<QDate>(v_);
    case Type::DateTime: return std::get<QDateTime>(v_).date();
    // Just the first ten characters count, so "2024-03-05 10:20:00" still gives its date. toTime()
    // has no such cut and needs the text to be a time alone.
    case Type::Text: return QDate::fromString(std::get<QString>(v_).left(10), QStringLiteral("yyyy-MM-dd"));
    default: return QDate();
    }
}

QTime Value::toTime() const {
    switch (type()) {
    case Type::Time: return std::get<QTime>(v_);
    case Type::DateTime: return std::get<QDateTime>(v_).time();
    case Type::Text: return QTime::fromString(std::get<QString>(v_), QStringLiteral("HH:mm:ss"));
    default: return QTime();
    }
}

QDateTime Value::toDateTime() const {
    switch (type()) {
    case Type::DateTime: return std::get<QDateTime>(v_);
    case Type::Date: return QDateTime(std::get<QDate>(v_), QTime(0, 0));
    default: return QDateTime();
    }
}

QByteArray Value::toBlob() const {
    switch (type()) {
    case Type::Blob: return std::get<QByteArray>(v_);
    case Type::Text: return std::get<QString>(v_).toUtf8();
    default: return QByteArray();
    }
}

QVariant Value::toVariant() const {
    switch (type()) {
    case Type::Null: return QVariant();
    case Type::Integer: return QVariant::fromValue(std::get<qint64>(v_));
    // A decimal leaves as a double, so views can compare it as a number; exact arithmetic must
    // stay with toMoney().
    case Type::Decimal: return QVariant::fromValue(std::get<Money>(v_).toDouble());
    case Type::Double: return QVariant::fromValue(std::get<double>(v_));
    case Type::Text: return std::get<QString>(v_);
    case Type::Date: return std::get<QDate>(v_);
    case Type::Time: return std::get<QTime>(v_);
    case Type::DateTime: return std::get<QDateTime>(v_);
    case Type::Blob: return std::get<QByteArray>(v_);
    }
    return QVariant();
}

} // namespace Db
