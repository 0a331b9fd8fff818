#pragma once

#include "Money.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QVariant>
#include <cstdint>
#include <variant>

namespace Db {

enum class Type { Null, Integer, Decimal, Double, Text, Date, Time, DateTime, Blob };

// One typed value of a parameter or a field. Fixed-point numbers (DECIMAL columns)
// are Money; DOUBLE columns of older databases read as double.
class Value {
public:
    Value() = default;
    Value(int v) : v_(static_cast<qint64>(v)) {}
    Value(unsigned v) : v_(static_cast<qint64>(v)) {}
    Value(long v) : v_(static_cast<qint64>(v)) {}
    Value(long long v) : v_(static_cast<qint64>(v)) {}
    Value(Money v) : v_(v) {}
    Value(double v) : v_(v) {}
    Value(const QString& v) : v_(v) {}
    Value(const char* v) : v_(QString::fromUtf8(v)) {}
    Value(QDate v);
    Value(QTime v);
    Value(const QDateTime& v);
    Value(const QByteArray& v) : v_(v) {}

    static Value null() { return Value(); }

    Type type() const { return static_cast<Type>(v_.index()); }
    bool isNull() const { return type() == Type::Null; }

    // Conversions in the manner of the original field accessors: NULL reads as
    // 0, empty text or an invalid date; text holding a number reads as that number.
    qint64 toInt() const;
    Money toMoney() const;
    double toDouble() const;
    QString toString() const;
    QDate toDate() const;
    QTime toTime() const;
    QDateTime toDateTime() const;
    QByteArray toBlob() const;

    QVariant toVariant() const;

    bool operator==(const Value& other) const = default;

private:
    std::variant<std::monostate, qint64, Money, double, QString, QDate, QTime, QDateTime, QByteArray> v_;
};

} // namespace Db
