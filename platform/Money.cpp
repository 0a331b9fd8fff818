/*
 * Converts fixed-point amounts, held as a 64-bit count of ten-thousandths, to and from double and
 * decimal text, and divides them. One parser turns digits into a raw value, and a double is first
 * written out as decimal text so that it goes through that same parser. Sums run in 128 bits and
 * are narrowed at the end. Text that cannot be represented gives nullopt, while arithmetic that
 * fails throws.
 */
#include "Money.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>

using money_detail::Int128;

void money_detail::overflow()
{
    throw std::overflow_error("Valor fora do limite: a conta passa do maior valor aceito.");
}

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

Money Money::fromDouble(double value)
{
    // Anything at or beyond 1e15 is out of range anyway; the check also keeps the
    // fixed-notation text below within its buffer.
    if (!std::isfinite(value) || std::fabs(value) >= 1e15)
        return Money();
    // Fixed notation of a tiny value can run to a few hundred digits.
    char buffer[512];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (result.ec != std::errc())
        return Money();
    // The parser's limit is tighter than the check above: 950000000000000 passes 1e15, but scaled
    // by 10000 it exceeds the 64-bit maximum, so the parser gives nullopt and the result is zero.
    return fromDecimalString(std::string_view(buffer, static_cast<size_t>(result.ptr - buffer))).value_or(Money());
}

double Money::toDouble() const
{
    return static_cast<double>(m_raw) / Scale;
}

std::optional<Money> Money::fromDecimalString(std::string_view text)
{
    size_t pos = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative)
        ++pos;

    const size_t intStart = pos;
    while (pos < text.size() && isDigit(text[pos]))
        ++pos;
    const std::string_view intDigits = text.substr(intStart, pos - intStart);
    if (intDigits.empty())
        return std::nullopt;

    std::string_view fracDigits;
    if (pos < text.size() && text[pos] == '.') {
        const size_t fracStart = ++pos;
        while (pos < text.size() && isDigit(text[pos]))
            ++pos;
        fracDigits = text.substr(fracStart, pos - fracStart);
        if (fracDigits.empty())
            return std::nullopt;
    }
    if (pos != text.size())
        return std::nullopt;

    constexpr Int128 limit = std::numeric_limits<int64_t>::max();
    Int128 value = 0;
    for (char c : intDigits) {
        value = value * 10 + (c - '0');
        // Checked after each digit, so a text of any length stops here long before the 128-bit
        // value could overflow.
        if (value > limit)
            return std::nullopt;
    }
    value *= Scale;
    Int128 fraction = 0;
    // Missing decimals count as zeros and those after the fourth are left out: "5" gives 5000,
    // "12345" gives 1234.
    for (size_t i = 0; i < static_cast<size_t>(Decimals); ++i)
        fraction = fraction * 10 + (i < fracDigits.size() ? fracDigits[i] - '0' : 0);
    value += fraction;
    // Half away from zero: the fifth decimal alone decides, as the magnitude is rounded.
    if (fracDigits.size() > static_cast<size_t>(Decimals) && fracDigits[Decimals] >= '5')
        value += 1;
    // Both signs share the positive limit, so the negation below always fits.
    if (value > limit)
        return std::nullopt;
    return fromRaw(static_cast<int64_t>(negative ? -value : value));
}

std::string Money::toDecimalString() const
{
    const bool negative = m_raw < 0;
    // Subtracting in unsigned arithmetic also works for INT64_MIN, whose positive counterpart does
    // not fit a signed 64-bit integer.
    const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(m_raw) : static_cast<uint64_t>(m_raw);
    const std::string fraction = std::to_string(magnitude % Scale);
    std::string text;
    if (negative)
        text += '-';
    text += std::to_string(magnitude / Scale);
    text += '.';
    // The remainder has lost its leading zeros: raw 10050 leaves "50", which needs two zeros to
    // read 1.0050.
    text.append(static_cast<size_t>(Decimals) - fraction.size(), '0');
    text += fraction;
    return text;
}

Money Money::dividedBy(Money divisor) const
{
    if (divisor.m_raw == 0)
        throw std::domain_error("Money: division by zero");
    // Scaling before dividing keeps four decimals in the quotient: 1 / 3 is 100000000 / 30000,
    // which rounds to 3333, or 0.3333. The product may need more than 64 bits.
    const Int128 numerator = static_cast<Int128>(m_raw) * Scale;
    return Money(money_detail::checked(money_detail::divRoundHalfAway(numerator, divisor.m_raw)));
}
