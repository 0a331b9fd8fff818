/*
 * Packs the values of a result row into one byte block and reads them back by index or column
 * name. RowBuilder gathers a type byte and an eight-byte slot per value, plus the bytes of texts
 * and blobs; finish() joins the three parts into the block that Row::at() decodes. Both sides
 * place the slots through slotsStart(), so a change of layout must be made in both.
 */
#include "DbResult.h"

#include "DbError.h"

#include <cstring>

namespace Db {

namespace {

// Rounds the type bytes up to a multiple of 8, where the slots begin: 3 values give (3 + 7) & ~7 =
// 8, and 9 values give 16.
qsizetype slotsStart(int count) { return (static_cast<qsizetype>(count) + 7) & ~qsizetype(7); }

// Date and time of a DATETIME in one slot: the day's Julian number above, the
// milliseconds of the day below (all ones for a time that is not valid).
constexpr quint64 kNoTime = 0xFFFFFFFFu;

} // namespace

Columns::Columns(QStringList names) : names_(std::move(names)) {
    for (int i = 0; i < names_.size(); ++i) {
        // Keys are kept in upper case, and indexOf() must fold the name it looks up in the same
        // way.
        const QString key = names_[i].toUpper();
        if (!index_.contains(key)) // a repeated name reads as its first column
            index_.insert(key, i);
    }
}

int Columns::indexOf(QStringView name) const {
    return index_.value(name.toString().toUpper(), -1);
}

Row::Row(std::shared_ptr<const Columns> columns, const std::vector<Value>& values) {
    RowBuilder b;
    b.start(static_cast<int>(values.size()));
    for (const Value& v : values)
        b.value(v);
    *this = b.finish(std::move(columns));
}

Value Row::at(int index) const {
    if (index < 0 || index >= size_)
        throw Error(QStringLiteral("Campo %1 fora da linha").arg(index));
    const char* d = data_.constData();
    const auto type = static_cast<Type>(static_cast<quint8>(d[index]));
    quint64 bits = 0;
    // Copied out bytewise, since the char block is not to be read through a quint64 pointer.
    std::memcpy(&bits, d + slotsStart(size_) + 8 * index, sizeof bits);
    // The slot of a text or blob holds its offset in the high 32 bits and its length in the low
    // 32; the offset counts from the end of the slots. In a row of 3 values, bits
    // 0x0000000200000003 mean 3 bytes at 8 + 24 + 2 = 34.
    auto variable = [&](qsizetype& length) {
        length = static_cast<qsizetype>(bits & 0xFFFFFFFFu);
        return d + slotsStart(size_) + 8 * size_ + static_cast<qsizetype>(bits >> 32);
    };
    switch (type) {
    case Type::Null: return Value();
    case Type::Integer: return Value(static_cast<long long>(bits));
    case Type::Decimal: return Value(Money::fromRaw(static_cast<int64_t>(bits)));
    case Type::Double: {
        double v = 0;
        std::memcpy(&v, &bits, sizeof v);
        return Value(v);
    }
    case Type::Text: {
        qsizetype length = 0;
        const char* p = variable(length);
        return Value(QString::fromUtf8(p, length));
    }
    case Type::Blob: {
        qsizetype length = 0;
        const char* p = variable(length);
        return Value(QByteArray(p, length));
    }
    case Type::Date: return Value(QDate::fromJulianDay(static_cast<qint64>(bits)));
    case Type::Time: return Value(QTime::fromMSecsSinceStartOfDay(static_cast<int>(bits)));
    case Type::DateTime: {
        const quint64 ms = bits & 0xFFFFFFFFu;
        return Value(QDateTime(QDate::fromJulianDay(static_cast<qint64>(bits >> 32)),
                               ms == kNoTime ? QTime() : QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms))));
    }
    }
    // Reached only by a type byte outside the enum, which RowBuilder does not write.
    return Value();
}

Value Row::operator[](QStringView name) const {
    // A default-made row has no columns, so any name ends in the same error as an unknown one.
    const int i = columns_ ? columns_->indexOf(name) : -1;
    if (i < 0)
        throw Error(QStringLiteral("Campo %1 não encontrado").arg(name.toString()));
    return at(i);
}

void Row::set(QStringView name, Value v) {
    const int i = columns_ ? columns_->indexOf(name) : -1;
    if (i < 0)
        throw Error(QStringLiteral("Campo %1 não encontrado").arg(name.toString()));
    // A new text may differ in length and would shift the offsets after it, so the whole block is
    // built again; at() still reads the old one until the assignment.
    RowBuilder b;
    b.start(size_);
    for (int k = 0; k < size_; ++k)
        b.value(k == i ? v : at(k));
    *this = b.finish(columns_);
}

// ---------------------------------------------------------------------------

void RowBuilder::start(int count) {
    // One builder can serve row after row: clear() keeps the vectors' capacity.
    types_.clear();
    slots_.clear();
    types_.reserve(static_cast<size_t>(count));
    slots_.reserve(static_cast<size_t>(count));
    variable_.resize(0);
}

// Adds to both vectors together, which keeps them the same length; finish() takes the number of
// values from types_.
void RowBuilder::slot(Type type, quint64 bits) {
    types_.push_back(static_cast<quint8>(type));
    slots_.push_back(bits);
}

void RowBuilder::bytes(Type type, const char* data, qsizetype length) {
    // The offset is taken before the append: after a text of 2 bytes, one of 3 gets offset 2 and
    // length 3.
    const auto offset = static_cast<quint64>(variable_.size());
    variable_.append(data, length);
    slot(type, (offset << 32) | static_cast<quint64>(static_cast<quint32>(length)));
}

// A null still takes a slot, so the place of value i depends on i alone.
void RowBuilder::null() { slot(Type::Null, 0); }
void RowBuilder::integer(qint64 v) { slot(Type::Integer, static_cast<quint64>(v)); }
void RowBuilder::money(Money v) { slot(Type::Decimal, static_cast<quint64>(v.raw())); }

void RowBuilder::real(double v) {
    quint64 bits = 0;
    std::memcpy(&bits, &v, sizeof v);
    slot(Type::Double, bits);
}

void RowBuilder::text(const char* utf8, qsizetype length) { bytes(Type::Text, utf8, length); }
void RowBuilder::blob(const char* data, qsizetype length) { bytes(Type::Blob, data, length); }

// An invalid date is stored as Null and reads back as a NULL value.
void RowBuilder::date(QDate v) {
    if (v.isValid())
        slot(Type::Date, static_cast<quint64>(v.toJulianDay()));
    else
        null();
}

void RowBuilder::time(QTime v) {
    if (v.isValid())
        slot(Type::Time, static_cast<quint64>(v.msecsSinceStartOfDay()));
    else
        null();
}

void RowBuilder::dateTime(const QDateTime& v) {
    if (!v.isValid()) {
        null();
        return;
    }
    const QTime t = v.time();
    // A day has at most 86,400,000 ms, well below kNoTime, so a real time cannot be taken for the
    // marker. 01:00 is stored as 3,600,000 in the low half.
    slot(Type::DateTime, (static_cast<quint64>(v.date().toJulianDay()) << 32) |
                             (t.isValid() ? static_cast<quint64>(t.msecsSinceStartOfDay()) : kNoTime));
}

void RowBuilder::value(const Value& v) {
    switch (v.type()) {
    case Type::Null: null(); break;
    case Type::Integer: integer(v.toInt()); break;
    case Type::Decimal: money(v.toMoney()); break;
    case Type::Double: real(v.toDouble()); break;
    case Type::Text: {
        const QByteArray utf8 = v.toString().toUtf8();
        text(utf8.constData(), utf8.size());
        break;
    }
    case Type::Blob: {
        const QByteArray b = v.toBlob();
        blob(b.constData(), b.size());
        break;
    }
    case Type::Date: date(v.toDate()); break;
    case Type::Time: time(v.toTime()); break;
    case Type::DateTime: dateTime(v.toDateTime()); break;
    }
}

// Three values with 5 bytes of text take 8 + 24 + 5 = 37 bytes. The builder is not emptied here:
// start() must come before the next row.
Row RowBuilder::finish(std::shared_ptr<const Columns> columns) {
    const int count = static_cast<int>(types_.size());
    const qsizetype start = slotsStart(count);
    QByteArray data(start + 8 * count + variable_.size(), Qt::Uninitialized);
    char* d = data.data();
    std::memcpy(d, types_.data(), types_.size());
    // The block was allocated uninitialized, so the gap between the types and the slots is zeroed.
    std::memset(d + count, 0, static_cast<size_t>(start - count));
    std::memcpy(d + start, slots_.data(), 8 * slots_.size());
    if (!variable_.isEmpty())
        std::memcpy(d + start + 8 * count, variable_.constData(), static_cast<size_t>(variable_.size()));
    return Row(std::move(columns), std::move(data), count);
}

} // namespace Db
