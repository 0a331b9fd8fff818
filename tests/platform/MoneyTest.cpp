/*
 * Money holds an amount as a 64-bit integer counted in ten-thousandths, and these tests fix its
 * conversions, rounding and limits. Most cases go from decimal text through m() or
 * fromDecimalString() to an operation and back through toDecimalString(), so a failure shows the
 * amount in readable form. Two rules run through the file: halves round away from zero, and
 * arithmetic that leaves the 64-bit range throws instead of wrapping. Conversions from outside are
 * milder: unusable text gives an empty optional and an unusable double gives zero.
 */
#include "Money.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>

namespace {

// value() throws std::bad_optional_access on text that does not parse, so a mistyped literal ends
// the test instead of counting as zero.
Money m(const char* text)
{
    return Money::fromDecimalString(text).value();
}

// The largest raw value, 9223372036854775807, which reads as 922337203685477.5807.
constexpr int64_t maxRaw = std::numeric_limits<int64_t>::max();

} // namespace

TEST(Money, ConstructorsScaleToFourDecimals)
{
    // static_assert makes these checks at compile time and so also requires the functions to be
    // constexpr. An integer is scaled by 10000 and cents by 100: -125 cents become -12500, which
    // is -1.2500.
    static_assert(Money::fromInt(5).raw() == 50000);
    static_assert(Money::fromCents(-125).raw() == -12500);
    static_assert(Money::fromRaw(7).raw() == 7);
    static_assert(Money().isZero());
    EXPECT_DOUBLE_EQ(Money::fromRaw(-12345).toDouble(), -1.2345);
}

TEST(Money, ParsesServerDecimalText)
{
    // Digits beyond the fourth are judged as a whole: 1.00005 is exactly a half and goes up to
    // 10001, while 1.000049999 lies below it and stays at 10000. A carry may run into the integer
    // part, as 2.99999 becomes 3.0000.
    const struct {
        const char* text;
        int64_t raw;
    } accepted[] = {
        {"-12.3456", -123456},
        {"5", 50000},
        {"0.5", 5000},
        {"0", 0},
        {"-0.0000", 0},
        {"007.10", 71000},
        {"1.00005", 10001},    // half goes away from zero
        {"-1.00005", -10001},
        {"1.000049999", 10000},
        {"2.99999", 30000},
        {"922337203685477.5807", maxRaw},
    };
    for (const auto& c : accepted) {
        SCOPED_TRACE(c.text);
        const auto value = Money::fromDecimalString(c.text);
        ASSERT_TRUE(value.has_value());
        EXPECT_EQ(value->raw(), c.raw);
    }

    // The grammar is strict: no plus sign, blanks or exponent, and digits on both sides of a
    // point. The last text is within range in its first four decimals, but its fifth digit rounds
    // it up to ...5808, one step past the maximum.
    const char* rejected[] = {"", "-", "+5", " 5", "5 ", "1,5", ".5", "5.", "-.5", "1e3", "1.2.3", "abc", "12a",
                              "--1", "922337203685477.5808", "99999999999999999999", "922337203685477.58075"};
    for (const char* text : rejected) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(Money::fromDecimalString(text).has_value());
    }
}

TEST(Money, WritesServerDecimalTextThatReadsBack)
{
    const struct {
        int64_t raw;
        const char* text;
    } cases[] = {
        {-123400, "-12.3400"}, {0, "0.0000"}, {5, "0.0005"}, {-5, "-0.0005"}, {10000, "1.0000"},
        {maxRaw, "922337203685477.5807"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const Money value = Money::fromRaw(c.raw);
        EXPECT_EQ(value.toDecimalString(), c.text);
        EXPECT_EQ(Money::fromDecimalString(value.toDecimalString()), value);
    }
    // The lowest value has no positive counterpart in 64 bits, so text output cannot simply negate
    // it and print the digits.
    EXPECT_EQ(Money::fromRaw(std::numeric_limits<int64_t>::min()).toDecimalString(), "-922337203685477.5808");
}

TEST(Money, ArithmeticRoundsHalfAwayFromZero)
{
    // For 123.4567 by 0.0100 the exact product is 1.234567, which rounds to 1.2346. The signed
    // pairs show that rounding depends on the size and not on the direction: 20/3 gives 6.6667 and
    // -20/3 gives -6.6667.
    const struct {
        const char* a;
        const char* b;
        const char* product;
        const char* quotient;
    } cases[] = {
        {"0.333", "3", "0.9990", "0.1110"},
        {"1.99", "3", "5.9700", "0.6633"},
        {"10", "3", "30.0000", "3.3333"},
        {"20", "3", "60.0000", "6.6667"},
        {"-20", "3", "-60.0000", "-6.6667"},
        {"20", "-3", "-60.0000", "-6.6667"},
        {"0.0001", "0.5", "0.0001", "0.0002"},       // 0.00005 goes up
        {"-0.0001", "0.5", "-0.0001", "-0.0002"},    // and down for negatives
        {"0.0001", "0.4999", "0.0000", "0.0002"},
        {"0.0001", "2", "0.0002", "0.0001"},         // 0.00005 again, by division
        {"-0.0001", "2", "-0.0002", "-0.0001"},
        {"1000000", "1000000", "1000000000000.0000", "1.0000"}, // raw product needs 128 bits
        {"123.4567", "0.0100", "1.2346", "12345.6700"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " and " + c.b);
        EXPECT_EQ((m(c.a) * m(c.b)).toDecimalString(), c.product);
        EXPECT_EQ((m(c.b) * m(c.a)).toDecimalString(), c.product);
        EXPECT_EQ(m(c.a).dividedBy(m(c.b)).toDecimalString(), c.quotient);
    }
    // A default Money is zero, and dividing by it throws instead of returning a value.
    EXPECT_THROW(m("1").dividedBy(Money()), std::domain_error);
}

TEST(Money, IntegerFactorsAndSignsAreExact)
{
    // An integer factor multiplies the raw value directly, 12345 * 3 = 37035, so no rounding step
    // is involved.
    EXPECT_EQ((m("1.2345") * 3).toDecimalString(), "3.7035");
    EXPECT_EQ((-2 * m("1.2345")).toDecimalString(), "-2.4690");
    EXPECT_EQ((m("1.5") + m("2.25") - m("0.0001")).toDecimalString(), "3.7499");
    EXPECT_EQ((-m("1.5")).toDecimalString(), "-1.5000");
    EXPECT_EQ(m("-1.5").abs(), m("1.5"));

    Money total;
    total += m("2.5");
    total -= m("0.75");
    EXPECT_EQ(total, m("1.75"));

    EXPECT_LT(m("-0.0001"), Money());
    EXPECT_GT(m("10"), m("9.9999"));
    EXPECT_NE(m("1"), m("1.0001"));
    EXPECT_TRUE(m("-0.0000").isZero());
}

TEST(Money, RoundsToFewerDecimalsHalfAwayFromZero)
{
    // Rounding still yields a four-decimal Money. For 2.675 to 2 decimals the raw 26750 is rounded
    // to a multiple of 100, and the remainder 50 is a half, so it becomes 26800. 9.9999 to 3
    // decimals carries through all digits to 10.0000.
    const struct {
        const char* value;
        int decimals;
        const char* rounded;
    } cases[] = {
        {"2.675", 2, "2.6800"},  {"-2.675", 2, "-2.6800"}, {"2.6749", 2, "2.6700"}, {"1.0005", 3, "1.0010"},
        {"-1.0005", 3, "-1.0010"}, {"2.5", 0, "3.0000"},   {"-2.5", 0, "-3.0000"},  {"2.4999", 0, "2.0000"},
        {"1.2345", 4, "1.2345"}, {"1.2345", 1, "1.2000"},  {"0.05", 1, "0.1000"},   {"9.9999", 3, "10.0000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.value) + " to " + std::to_string(c.decimals));
        EXPECT_EQ(m(c.value).roundedTo(c.decimals).toDecimalString(), c.rounded);
    }
}

TEST(Money, FromDoubleRoundsTheDecimalReading)
{
    // NaN, infinity and values too large for the type give zero here without an exception, unlike
    // overflow in arithmetic.
    const struct {
        double value;
        const char* expected;
    } cases[] = {
        {2.675, "2.6750"},          // stored as 2.67499999..., reads as 2.675
        {1.00005, "1.0001"},        // stored below the half, still reads as the half
        {-1.00005, "-1.0001"},
        {0.1 + 0.2, "0.3000"},
        {-0.0, "0.0000"},
        {1e-300, "0.0000"},
        {123456789.12344, "123456789.1234"},
        {std::numeric_limits<double>::quiet_NaN(), "0.0000"},
        {std::numeric_limits<double>::infinity(), "0.0000"},
        {1e20, "0.0000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(Money::fromDouble(c.value).toDecimalString(), c.expected);
    }
}

TEST(Money, ArithmeticLeavingTheRangeThrowsInsteadOfWrapping)
{
    const Money top = Money::fromRaw(INT64_MAX);
    const Money bottom = Money::fromRaw(INT64_MIN);
    // A quantity of 999 999 999 999 at 10 000,00: the exact product is far beyond.
    const Money quantity = m("999999999999");
    const Money price = m("10000");
    // Wrapping each expression in a lambda delays it until the try block, where its exception can
    // be caught one case at a time. top.roundedTo(0) belongs here because .5807 rounds up to
    // 922337203685478, which is above the maximum. Negating bottom, or taking its abs(), needs one
    // more than the largest raw value.
    const std::function<Money()> overflowing[] = {
        [&] { return top + Money::fromRaw(1); },
        [&] { return bottom - Money::fromRaw(1); },
        [&] { return -bottom; },
        [&] { return bottom.abs(); },
        [&] { return quantity * price; },
        [&] { return quantity.timesRoundedTo(price, 2); },
        [&] { return quantity.timesHalfEven(price); },
        [&] { return top * 2; },
        [&] { return Money::fromInt(INT64_MAX / 1000); },
        [&] { return Money::fromCents(INT64_MAX / 10); },
        [&] { return top.dividedBy(m("0.5")); },
        [&] { return top.roundedTo(0); },
        [&] {
            Money t = top;
            t += m("1");
            return t;
        },
    };
    for (size_t i = 0; i < std::size(overflowing); ++i) {
        SCOPED_TRACE(i);
        try {
            overflowing[i]();
            ADD_FAILURE() << "no overflow reported";
        } catch (const std::overflow_error& e) {
            // The whole message is compared, so changing its wording in Money means changing it
            // here too.
            EXPECT_STREQ(e.what(), "Valor fora do limite: a conta passa do maior valor aceito.");
        }
    }
    // Right at the edges nothing throws.
    EXPECT_EQ((top - Money::fromRaw(1)) + Money::fromRaw(1), top);
    EXPECT_EQ(-top, Money::fromRaw(-INT64_MAX));
    // The raw product is 999999999990000 * 10000, which is more than 64 bits can hold, but the
    // scaled result fits. Overflow has to be judged on the result, not on the intermediate
    // product.
    EXPECT_EQ((m("99999999999") * m("1")).toDecimalString(), "99999999999.0000");
}
