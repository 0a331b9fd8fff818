#pragma once

#include "DbValue.h"
#include "Money.h"

#include <QDateTime>
#include <QString>

namespace Kordane {

// The texts a report prints, in pt-BR whatever the machine's locale, with the display
// formats the templates write in the manner of the original's report tool.

// A value without a display format: NULL and binary data as an empty text, whole
// numbers as they are, decimals with a comma and no trailing zeros ("12,5"), dates as
// dd/MM/yyyy, times as HH:mm:ss.
QString reportText(const Db::Value& value);

// A value with a display format. Numbers take a number pattern ("###0.00", ",#0.00",
// "#,##0.000", "0.##") or a C-style one ("%2.2f", "%d", "%2.2n"); dates and times a
// date pattern ("dd 'de' mmmm 'de' yyyy", "hh:mm am/pm"). Text and NULL print as
// without a format; an empty format is no format.
QString reportText(const Db::Value& value, const QString& format);

// Number patterns: '0' a digit always shown, '#' a digit shown when it counts, '.'
// the place of the decimal comma, ',' thousands grouped with '.', text in quotes and
// other characters printed as they are; "pos;neg;zero" sections. Rounded half away
// from zero.
QString formatFloatPattern(const QString& pattern, Money value);

// C-style patterns: %[width][.decimals] then f (fixed), n (grouped), d (whole), m
// ("R$ " and grouped) or s (the value's own text).
QString formatCPattern(const QString& pattern, const Db::Value& value);

// Date patterns: d dd ddd dddd ddddd, m mm mmm mmmm (minutes right after an hour), yy
// yyyy, h hh, n nn, s ss, z zzz, t tt, am/pm a/p ampm (12-hour clock), '/' and ':',
// text in quotes. Month and weekday names in Portuguese ("dezembro", "segunda-feira").
QString formatDateTimePattern(const QString& pattern, const QDateTime& value);

} // namespace Kordane
