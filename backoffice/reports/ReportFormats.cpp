/*
 * Turns database values into the pt-BR texts a report prints. Without a format, the value's type
 * alone decides its text. With one, dates and times go to the date pattern reader, and numbers
 * become Money and go to the number pattern reader or, when the format holds a '%', to the C-style
 * one. Texts, NULL and binary data ignore the format. The pattern readers walk their pattern from
 * left to right and keep no state between calls, so they can be called in any order.
 */
#include "ReportFormats.h"

#include "NumberFormat.h"

#include <QRegularExpression>

namespace Kordane {

namespace {

// Brings integers, decimals and doubles to one numeric type, so the rounding and pattern code
// below deals with Money alone.
Money asMoney(const Db::Value& v)
{
    switch (v.type()) {
    case Db::Type::Integer:
        return Money::fromInt(v.toInt());
    case Db::Type::Decimal:
        return v.toMoney();
    case Db::Type::Double:
        return Money::fromDouble(v.toDouble());
    default:
        return v.toMoney();
    }
}

bool isNumber(const Db::Value& v)
{
    return v.type() == Db::Type::Integer || v.type() == Db::Type::Decimal || v.type() == Db::Type::Double;
}

bool isDateOrTime(const Db::Value& v)
{
    return v.type() == Db::Type::Date || v.type() == Db::Type::Time || v.type() == Db::Type::DateTime;
}

// Gives a bare date or a bare time its other half, because formatDateTimePattern prints nothing
// for a QDateTime that is not valid, and a time without a date is not. A date pattern applied to a
// bare time therefore prints this fixed day, while a time pattern applied to a bare date prints
// midnight.
QDateTime asDateTime(const Db::Value& v)
{
    switch (v.type()) {
    case Db::Type::Date:
        return QDateTime(v.toDate(), QTime(0, 0));
    case Db::Type::Time:
        return QDateTime(QDate(1899, 12, 30), v.toTime());
    default:
        return v.toDateTime();
    }
}

// Four decimals at most, trailing zeros and a bare comma dropped.
QString shortest(Money value)
{
    // Asking for all four decimals guarantees a comma, and the trimming of zeros stops there: 100
    // becomes "100,0000", then "100,", then "100". Without the comma the loop would go on and cut
    // 100 down to "1". 12.5 ends as "12,5".
    QString text = formatDecimal(value, 4, false);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char(',')))
        text.chop(1);
    // A minus sign left with nothing but a zero behind it would print as a negative zero.
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text;
}

// Indexed by the month number less one. These names hold accented letters and are decoded with
// fromUtf8 where they are used, so the source has to stay in UTF-8.
const char* const kMonths[] = {"janeiro", "fevereiro", "março",    "abril",    "maio",     "junho",
                               "julho",   "agosto",    "setembro", "outubro", "novembro", "dezembro"};
const char* const kShortMonths[] = {"jan", "fev", "mar", "abr", "mai", "jun",
                                    "jul", "ago", "set", "out", "nov", "dez"};
// Qt's weekday numbers: Monday is 1, Sunday 7.
const char* const kDays[] = {"segunda-feira", "terça-feira", "quarta-feira", "quinta-feira",
                             "sexta-feira",   "sábado",      "domingo"};
const char* const kShortDays[] = {"seg", "ter", "qua", "qui", "sex", "sáb", "dom"};

// Pads to two digits and never shortens: 7 gives "07", and a longer number keeps its length.
QString two(int n)
{
    return QString::number(n).rightJustified(2, QLatin1Char('0'));
}

} // namespace

QString reportText(const Db::Value& value)
{
    switch (value.type()) {
    case Db::Type::Null:
    case Db::Type::Blob:
        return QString();
    case Db::Type::Integer:
        return QString::number(value.toInt());
    case Db::Type::Decimal:
    case Db::Type::Double:
        // Doubles pass through Money as well, so a report shows them with at most four decimals
        // and without binary noise in the last digits.
        return shortest(asMoney(value));
    case Db::Type::Text:
        return value.toString();
    case Db::Type::Date:
        return formatDateBr(value.toDate());
    case Db::Type::Time:
        return formatTimeBr(value.toTime());
    case Db::Type::DateTime: {
        const QDateTime at = value.toDateTime();
        return formatDateBr(at.date()) + QLatin1Char(' ') + formatTimeBr(at.time());
    }
    }
    return QString();
}

// The order of the tests matters: dates are taken out first, then whatever is not a number falls
// back to its plain text. Only numbers get as far as the two number readers, so a NULL under
// "0.00" prints empty and not as "0,00".
QString reportText(const Db::Value& value, const QString& format)
{
    if (format.isEmpty())
        return reportText(value);
    if (isDateOrTime(value))
        return formatDateTimePattern(format, asDateTime(value));
    if (!isNumber(value))
        return reportText(value);
    if (format.contains(QLatin1Char('%')))
        return formatCPattern(format, value);
    return formatFloatPattern(format, asMoney(value));
}

QString formatFloatPattern(const QString& pattern, Money value)
{
    // Split into sections, honouring quoted text.
    QStringList sections;
    QString current;
    QChar quote;
    // The quotes stay in the section text, because the second pass needs them to tell literals
    // from placeholders. A ';' between quotes does not split, and a quote left open runs to the
    // end of the pattern.
    for (const QChar c : pattern) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            current += c;
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
            current += c;
        } else if (c == QLatin1Char(';')) {
            sections << current;
            current.clear();
        } else {
            current += c;
        }
    }
    sections << current;

    QString section = sections.value(0);
    bool negativeSection = false;
    // A missing or empty second section leaves negatives to the first one, which then gets a minus
    // sign further down. With "0.00;(0.00)" the value -5 prints as "(5,00)", with "0.00" as
    // "-5,00".
    if (value.raw() < 0 && sections.size() > 1 && !sections[1].isEmpty()) {
        section = sections[1];
        negativeSection = true;
    }

    // Read the placeholders: the text before the first and after the last is printed
    // as written.
    QString prefix, suffix;
    int intZeros = 0, fracZeros = 0, fracHashes = 0;
    bool grouped = false, seenPoint = false, seenDigit = false;
    quote = QChar();
    for (const QChar c : section) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                (seenDigit ? suffix : prefix) += c;
            continue;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            if (!suffix.isEmpty()) { // placeholders after literal text: keep it simple
                prefix += suffix;
                suffix.clear();
            }
            seenDigit = true;
            if (seenPoint) {
                if (c == QLatin1Char('0') && fracHashes == 0)
                    ++fracZeros;
                else
                    ++fracHashes;
            } else if (c == QLatin1Char('0')) {
                ++intZeros;
            }
        } else if (c == QLatin1Char('.') && !seenPoint) {
            // The point counts as a placeholder too, so in a pattern such as ".00" the text that
            // follows belongs behind the number.
            seenPoint = true;
            seenDigit = true;
        } else if (c == QLatin1Char(',') && !seenPoint) {
            // Where the comma stands does not matter: one before the point switches grouping on
            // for the whole number, so ",#0.00" and "#,##0.00" both print 1234.5 as "1.234,50".
            grouped = true;
        } else {
            (seenDigit ? suffix : prefix) += c;
        }
    }
    // A section without placeholders is pure text and prints without the number.
    if (!seenDigit)
        return prefix + suffix;

    // Rounding comes before the split into integer and fraction, so a carry reaches the integer
    // part: 9.996 under "0.00" gives "10,00". The sign is taken off here and put back at the end,
    // which keeps it out of the zero padding.
    const int decimals = qMin(fracZeros + fracHashes, Money::Decimals);
    const Money rounded = value.roundedTo(decimals);
    QString digits = formatDecimal(rounded.abs(), decimals, grouped);
    QString integer = digits.section(QLatin1Char(','), 0, 0);
    QString fraction = digits.section(QLatin1Char(','), 1);
    // Drops the zeros that only a '#' asked for and stops at the places a '0' demands. Under
    // "0.0#" the value 1.25 gives "1,25", 1.5 gives "1,5" and 1 gives "1,0".
    while (fraction.size() > fracZeros && fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    // With no '0' before the point a lone zero is not shown: 0.5 under "#.00" prints ",50", and 0
    // under "#" prints nothing.
    if (integer == QLatin1String("0") && intZeros == 0)
        integer.clear();
    // Pads up to the number of '0' placeholders: 42 under "00000" gives "00042".
    while (integer.size() < intZeros)
        integer.prepend(QLatin1Char('0'));
    QString text = integer;
    if (!fraction.isEmpty())
        text += QLatin1Char(',') + fraction;
    // The rounded value decides the sign, so -0.004 under "0.00" prints "0,00" without a minus. A
    // negative section brings its own marks, such as parentheses, and gets no sign added.
    if (rounded.raw() < 0 && !negativeSection)
        text.prepend(QLatin1Char('-'));
    return prefix + text + suffix;
}

QString formatCPattern(const QString& pattern, const Db::Value& value)
{
    // The groups are the '-' for left alignment, the width, the decimals and the kind letter. The
    // expression is static so that it is compiled once and not for each value printed.
    static const QRegularExpression spec(QStringLiteral("%(-?)(\\d*)(?:\\.(\\d+))?([fndms])"),
                                         QRegularExpression::CaseInsensitiveOption);
    QString out;
    qsizetype at = 0;
    auto it = spec.globalMatch(pattern);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        // Text between two specifiers is copied as it stands, and so is a '%' that starts no
        // specifier.
        out += pattern.mid(at, m.capturedStart() - at);
        at = m.capturedEnd();
        const QChar kind = m.captured(4).at(0).toLower();
        // Two decimals unless the pattern gives a number, which is capped at what Money can hold.
        const int decimals = m.captured(3).isEmpty() ? 2 : qMin(m.captured(3).toInt(), Money::Decimals);
        const Money number = asMoney(value);
        QString piece;
        if (kind == QLatin1Char('f'))
            piece = formatDecimal(number, decimals, false);
        else if (kind == QLatin1Char('n'))
            piece = formatDecimal(number, decimals, true);
        else if (kind == QLatin1Char('m'))
            piece = QStringLiteral("R$ ") + formatDecimal(number, decimals, true);
        else if (kind == QLatin1Char('d'))
            piece = formatDecimal(number, 0, false);
        else
            piece = reportText(value);
        // An empty width reads as 0, which pads nothing. Padding never cuts a longer text: 12.5
        // under "%8.2f" becomes three spaces and "12,50", and under "%2.2f" it keeps all five
        // characters.
        const int width = m.captured(2).toInt();
        piece = m.captured(1).isEmpty() ? piece.rightJustified(width) : piece.leftJustified(width);
        out += piece;
    }
    out += pattern.mid(at);
    return out;
}

QString formatDateTimePattern(const QString& pattern, const QDateTime& value)
{
    // Besides printing nothing for a missing date, this guards the name tables: an invalid date
    // has month and weekday 0, which would index them at -1.
    if (!value.isValid())
        return QString();
    const QDate date = value.date();
    const QTime time = value.time();
    const QString lower = pattern.toLower();
    // The clock has to be known before the walk starts, because the hour usually stands before the
    // marker. At 15:07 "hh:mm am/pm" gives "03:07 pm".
    const bool twelveHour = lower.contains(QLatin1String("am/pm")) || lower.contains(QLatin1String("a/p"))
        || lower.contains(QLatin1String("ampm"));

    QString out;
    // Tells whether an 'm' means minutes or months. An hour sets it and the other date and time
    // fields clear it, while literals leave it alone, so "hh:mm" and "hh'h'mm" both read minutes
    // after the separator.
    bool afterHour = false;
    const qsizetype n = pattern.size();
    qsizetype i = 0;
    // Length of the run of one letter from the current position, ignoring case. The run's length
    // chooses the form of the field.
    auto run = [&](QChar c) {
        qsizetype k = i;
        while (k < n && pattern[k].toLower() == c)
            ++k;
        return static_cast<int>(k - i);
    };
    // On the 12-hour clock both midnight and noon are 12: hour 0 gives 12, and 13 gives 1.
    const int hour12 = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    const int hour = twelveHour ? hour12 : time.hour();
    while (i < n) {
        const QChar c = pattern[i];
        const QChar lc = c.toLower();
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            const qsizetype end = pattern.indexOf(c, i + 1);
            // A quote that is never closed takes the rest of the pattern as literal text.
            const qsizetype stop = end < 0 ? n : end;
            out += pattern.mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        // The markers are tried longest form first and print in the letter case of the pattern,
        // apart from "ampm", which prints in capitals. An 'a' that starts no marker falls through
        // and is printed as a literal.
        if (lc == QLatin1Char('a')) {
            const QString rest = pattern.mid(i, 5).toLower();
            const bool pm = time.hour() >= 12;
            if (rest == QLatin1String("am/pm")) {
                const QString word = pm ? pattern.mid(i + 3, 2) : pattern.mid(i, 2);
                out += word;
                i += 5;
                continue;
            }
            if (pattern.mid(i, 3).toLower() == QLatin1String("a/p")) {
                out += pm ? pattern[i + 2] : pattern[i];
                i += 3;
                continue;
            }
            if (pattern.mid(i, 4).toLower() == QLatin1String("ampm")) {
                out += pm ? QStringLiteral("PM") : QStringLiteral("AM");
                i += 4;
                continue;
            }
        }
        const int count = run(lc);
        if (lc == QLatin1Char('d')) {
            if (count == 1)
                out += QString::number(date.day());
            else if (count == 2)
                out += two(date.day());
            else if (count == 3)
                out += QString::fromUtf8(kShortDays[date.dayOfWeek() - 1]);
            else if (count == 4)
                out += QString::fromUtf8(kDays[date.dayOfWeek() - 1]);
            else
                out += formatDateBr(date);
            i += count;
            afterHour = false;
        } else if (lc == QLatin1Char('m')) {
            if (afterHour) {
                out += count >= 2 ? two(time.minute()) : QString::number(time.minute());
            } else if (count == 1) {
                out += QString::number(date.month());
            } else if (count == 2) {
                out += two(date.month());
            } else if (count == 3) {
                out += QString::fromUtf8(kShortMonths[date.month() - 1]);
            } else {
                out += QString::fromUtf8(kMonths[date.month() - 1]);
            }
            i += count;
            afterHour = false;
        } else if (lc == QLatin1Char('y')) {
            // One or two letters give the last two digits of the year, more give at least four:
            // 2024 prints as "24" or "2024".
            out += count <= 2 ? two(date.year() % 100) : QString::number(date.year()).rightJustified(4, QLatin1Char('0'));
            i += count;
            afterHour = false;
        } else if (lc == QLatin1Char('h')) {
            out += count >= 2 ? two(hour) : QString::number(hour);
            i += count;
            afterHour = true;
        } else if (lc == QLatin1Char('n')) {
            out += count >= 2 ? two(time.minute()) : QString::number(time.minute());
            i += count;
            afterHour = false;
        } else if (lc == QLatin1Char('s')) {
            out += count >= 2 ? two(time.second()) : QString::number(time.second());
            i += count;
            afterHour = false;
        } else if (lc == QLatin1Char('z')) {
            out += count >= 3 ? QString::number(time.msec()).rightJustified(3, QLatin1Char('0'))
                              : QString::number(time.msec());
            i += count;
            afterHour = false;
        } else if (lc == QLatin1Char('t')) {
            out += two(hour) + QLatin1Char(':') + two(time.minute());
            if (count >= 2)
                out += QLatin1Char(':') + two(time.second());
            i += count;
            afterHour = false;
        } else {
            // One character at a time and without touching afterHour, so the ':' between hour and
            // minutes does not turn the minutes into a month.
            out += c;
            ++i;
        }
    }
    return out;
}

} // namespace Kordane
