#pragma once

#include <QString>
#include <cstdint>

// Text work of the receipts, laid out in a fixed number of columns. Lengths count
// UTF-16 units, so an accented letter is one column.

// Centres S in N columns with leading spaces only; a text longer than the width is
// dropped (empty result), not cut. N is an 8-bit width, so 296 works as 40.
QString PadC(const QString& S, std::uint8_t N);
// S in exactly N columns, left-aligned (spaces after) or cut to its first N characters.
// A negative width is a format error (std::invalid_argument).
QString Padl(const QString& S, int N);
// S in exactly N columns, right-aligned (spaces before) or cut to its first N characters.
// A negative width is a format error (std::invalid_argument).
QString Padr(const QString& S, int N);
// C repeated N times; empty when N <= 0.
QString Replicate(const QString& C, int N);
// S with leading zeros up to N characters; a longer text is left as it is.
QString StrZero(const QString& S, int N);
// The 14 digits of a CNPJ as 99.999.999/9999-99; pieces beyond the text stay empty.
QString FormataCNPJ(const QString& S);
