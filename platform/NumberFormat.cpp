/*
 * Writes amounts, dates and times as Brazilian text and reads typed amounts back. Amounts are
 * written by one routine that rounds first and then only splits digits. Typed decimals are
 * rewritten with a point and passed to Money's parser, which applies the rounding and the range
 * limit.
 */
#include "NumberFormat.h"

#include <cstdint>
#include <limits>
#include <string>

namespace {

// QChar::isDigit would also accept digits of other scripts, which subtracting '0' would turn into
// wrong values.
bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

QString formatFixed(Money value, int decimals, bool grouped)
{
    // The sign is taken after rounding, so -0.004 at two decimals becomes raw 0 and prints as
    // "0,00" without a minus.
    const int64_t raw = value.roundedTo(decimals).raw();
    const uint64_t magnitude = raw < 0 ? 0 - static_cast<uint64_t>(raw) : static_cast<uint64_t>(raw);

    QString integer = QString::number(magnitude / Money::Scale);
    if (grouped) {
        // Working from the right keeps the remaining positions valid: 1234567 becomes 1234.567 and
        // then 1.234.567. Stopping at zero avoids a leading point.
        for (qsizetype at = integer.size() - 3; at > 0; at -= 3)
            integer.insert(at, QLatin1Char('.'));
    }

    uint64_t fraction = magnitude % Money::Scale;
    // Rounding has already made the dropped digits zero, so nothing is lost: 1.05 at two decimals
    // goes from 500 to 5, then is padded to "05".
    for (int i = decimals; i < Money::Decimals; ++i)
        fraction /= 10;

    QString text;
    if (raw < 0)
        text += QLatin1Char('-');
    text += integer;
    if (decimals > 0) {
        text += QLatin1Char(',');
        text += QString::number(fraction).rightJustified(decimals, QLatin1Char('0'));
    }
    return text;
}

} // namespace

QString formatDecimal(Money value, int decimals, bool grouped)
{
    return formatFixed(value, decimals < 0 ? 0 : decimals > Money::Decimals ? Money::Decimals : decimals, grouped);
}

QString formatMoney(Money value)
{
    return formatFixed(value, 2, false);
}

QString formatQuantity(Money value)
{
    return formatFixed(value, 3, false);
}

QString formatMoneyGrouped(Money value)
{
    return formatFixed(value, 2, true);
}

Money centsTyped(const QString& text)
{
    int64_t cents = 0;
    for (QChar c : text) {
        if (!isAsciiDigit(c))
            continue;
        cents = cents * 10 + (c.unicode() - '0');
        // Testing after each digit keeps the 64-bit value from overflowing, however long the text.
        if (cents > std::numeric_limits<int32_t>::max())
            return Money();
    }
    return Money::fromCents(cents);
}

std::optional<Money> parseDecimalBr(const QString& text)
{
    const QString trimmed = text.trimmed();
    qsizetype pos = 0;
    bool negative = false;
    if (!trimmed.isEmpty() && (trimmed[0] == QLatin1Char('-') || trimmed[0] == QLatin1Char('+'))) {
        negative = trimmed[0] == QLatin1Char('-');
        ++pos;
    }

    std::string integer;
    std::string fraction;
    bool comma = false;
    for (; pos < trimmed.size(); ++pos) {
        const QChar c = trimmed[pos];
        if (isAsciiDigit(c))
            (comma ? fraction : integer) += static_cast<char>(c.unicode());
        else if (c == QLatin1Char(',') && !comma)
            comma = true;
        else
            return std::nullopt;
    }
    if (integer.empty() && fraction.empty())
        return std::nullopt;

    // Rebuilt in the server's form, which has one parser.
    std::string decimal = negative ? "-" : "";
    // The parser demands a digit before the point, so ",5" is passed on as "0.5".
    decimal += integer.empty() ? std::string("0") : integer;
    // The point is added only when digits follow, as the parser refuses "5."; a typed "5," is thus
    // read as 5.
    if (!fraction.empty())
        decimal += '.' + fraction;
    return Money::fromDecimalString(decimal);
}

QString formatDateBr(QDate date)
{
    return date.toString(QStringLiteral("dd/MM/yyyy"));
}

QString formatTimeBr(QTime time)
{
    return time.toString(QStringLiteral("HH:mm:ss"));
}
