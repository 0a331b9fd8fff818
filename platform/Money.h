#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
// After the others: moc, reading a header that starts with this one, fails on
// <concepts> when <compare> is the first standard header it meets.
#include <compare>

namespace money_detail {
__extension__ typedef __int128 Int128;

// n / d rounded half away from zero; d must not be zero.
constexpr Int128 divRoundHalfAway(Int128 n, Int128 d)
{
    Int128 q = n / d;
    Int128 r = n % d;
    if (r < 0)
        r = -r;
    const Int128 ad = d < 0 ? -d : d;
    if (2 * r >= ad)
        q += ((n < 0) != (d < 0)) ? -1 : 1;
    return q;
}

// Arithmetic that leaves the 64-bit range is an error, never a wrap.
[[noreturn]] void overflow();

constexpr int64_t checked(Int128 value)
{
    if (value > INT64_MAX || value < INT64_MIN)
        overflow();
    return static_cast<int64_t>(value);
}
} // namespace money_detail

// Fixed-point number with four decimals over a 64-bit integer, the same layout as
// Delphi's Currency. Used for amounts of money and for quantities alike, so that no
// double sits between a typed value and a stored one.
//
// Values beyond the 64-bit range (about 922 trillion) are not supported: arithmetic
// whose result would leave it throws std::overflow_error (a Portuguese text).
class Money {
public:
    static constexpr int64_t Scale = 10000;
    static constexpr int Decimals = 4;

    constexpr Money() = default;

    static constexpr Money fromRaw(int64_t raw) { return Money(raw); }
    constexpr int64_t raw() const { return m_raw; }

    static constexpr Money fromInt(int64_t units)
    {
        return Money(money_detail::checked(static_cast<money_detail::Int128>(units) * Scale));
    }
    static constexpr Money fromCents(int64_t cents)
    {
        return Money(money_detail::checked(static_cast<money_detail::Int128>(cents) * (Scale / 100)));
    }

    // For reading old DOUBLE columns only. The value is taken as it reads in
    // decimal (shortest round-trip form), then rounded half away from zero to four
    // decimals, so 1.00005 gives 1.0001 whatever its binary approximation. NaN,
    // infinities and values out of range give zero.
    static Money fromDouble(double value);
    double toDouble() const;

    // The server's DECIMAL text: an optional '-', digits, and optionally '.' and
    // digits ("-12.3456", "5", "0.5"). More than four decimals are rounded half
    // away from zero. Anything else (spaces, '+', exponents, ".5", "5.", overflow)
    // gives nullopt.
    static std::optional<Money> fromDecimalString(std::string_view text);
    // Server form: '.' as the decimal point and always four decimals ("-12.3400").
    std::string toDecimalString() const;

    constexpr Money operator+(Money other) const
    {
        return Money(money_detail::checked(static_cast<money_detail::Int128>(m_raw) + other.m_raw));
    }
    constexpr Money operator-(Money other) const
    {
        return Money(money_detail::checked(static_cast<money_detail::Int128>(m_raw) - other.m_raw));
    }
    constexpr Money operator-() const { return Money(money_detail::checked(-static_cast<money_detail::Int128>(m_raw))); }
    constexpr Money& operator+=(Money other) { return *this = *this + other; }
    constexpr Money& operator-=(Money other) { return *this = *this - other; }

    // Exact product, rounded half away from zero to four decimals.
    constexpr Money operator*(Money other) const
    {
        using money_detail::Int128;
        const Int128 product = static_cast<Int128>(m_raw) * other.m_raw;
        return Money(money_detail::checked(money_detail::divRoundHalfAway(product, Scale)));
    }
    // Exact product rounded once, half away from zero, to fewer decimals (0..4):
    // 0,001 x 4,99 = 0,00499 gives 0,00 at two decimals, where rounding the
    // four-decimal product again would give 0,01.
    constexpr Money timesRoundedTo(Money other, int decimals) const
    {
        using money_detail::Int128;
        Int128 step = static_cast<Int128>(Scale) * Scale;
        for (int i = 0; i < (decimals < 0 ? 0 : decimals > Decimals ? Decimals : decimals); ++i)
            step /= 10;
        const Int128 product = static_cast<Int128>(m_raw) * other.m_raw;
        return Money(money_detail::checked(money_detail::divRoundHalfAway(product, step) * (step / Scale)));
    }
    // Exact product rounded to four decimals with halves to the even neighbour, as
    // the original's currency multiplication did.
    constexpr Money timesHalfEven(Money other) const
    {
        using money_detail::Int128;
        const Int128 product = static_cast<Int128>(m_raw) * other.m_raw;
        Int128 q = product / Scale;
        Int128 r = product % Scale;
        if (r < 0)
            r = -r;
        if (2 * r > Scale || (2 * r == Scale && (q % 2) != 0))
            q += product < 0 ? -1 : 1;
        return Money(money_detail::checked(q));
    }
    constexpr Money operator*(int64_t factor) const
    {
        return Money(money_detail::checked(static_cast<money_detail::Int128>(m_raw) * factor));
    }
    friend constexpr Money operator*(int64_t factor, Money value) { return value * factor; }

    // Quotient rounded half away from zero to four decimals. Throws
    // std::domain_error when divisor is zero, as the original's division raised.
    Money dividedBy(Money divisor) const;

    // Rounded half away from zero to the given number of decimals (clamped to 0..4).
    constexpr Money roundedTo(int decimals) const
    {
        if (decimals >= Decimals)
            return *this;
        int64_t step = Scale;
        for (int i = 0; i < (decimals < 0 ? 0 : decimals); ++i)
            step /= 10;
        return Money(money_detail::checked(money_detail::divRoundHalfAway(m_raw, step) * step));
    }

    constexpr bool isZero() const { return m_raw == 0; }
    constexpr Money abs() const { return m_raw < 0 ? -*this : *this; }

    constexpr auto operator<=>(const Money&) const = default;
    constexpr bool operator==(const Money&) const = default;

private:
    constexpr explicit Money(int64_t raw) : m_raw(raw) {}

    int64_t m_raw = 0;
};
