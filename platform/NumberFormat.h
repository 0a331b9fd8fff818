#pragma once

#include "Money.h"

#include <QDate>
#include <QString>
#include <QTime>

#include <optional>

// pt-BR number, date and time texts, independent of the machine's locale.
// Every rounding here is half away from zero.

// '###0.00': two decimals, decimal comma, no grouping ("1234,57", "-0,50").
QString formatMoney(Money value);
// '###0.000': three decimals, decimal comma, no grouping ("1,001").
QString formatQuantity(Money value);
// ',#0.00': two decimals, thousands grouped with '.' ("1.234.567,89").
QString formatMoneyGrouped(Money value);

// Any number of decimals (0 to 4), grouped with '.' or not: the general form of the
// three above ('#,###,##0.000' is formatDecimal(v, 3, true)).
QString formatDecimal(Money value, int decimals, bool grouped);

// An amount typed as cents: only the digits count, read as a 32-bit integer n
// (0 when they do not fit or there are none); the amount is n/100.
Money centsTyped(const QString& text);

// A number typed with a decimal comma ("12,5", "-3", ",5"), surrounding spaces
// ignored. Group separators ("1.500"), letters, a second comma or an empty text
// give nullopt. More than four decimals are rounded half away from zero.
std::optional<Money> parseDecimalBr(const QString& text);

// dd/MM/yyyy; an invalid date gives an empty text.
QString formatDateBr(QDate date);
// HH:mm:ss (24 hours); an invalid time gives an empty text.
QString formatTimeBr(QTime time);
