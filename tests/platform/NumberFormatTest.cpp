/*
 * Tables of inputs and expected texts pin down how amounts, quantities, dates and times are
 * written, and how typed text becomes a Money value. Parsed amounts are compared through
 * toDecimalString, which gives four decimals, so a slip in the fourth place still shows. Table
 * rows run under SCOPED_TRACE, so a failure names the input that caused it.
 */
#include "NumberFormat.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The result is unwrapped without a check, so the text must be a decimal with a point that
// fromDecimalString accepts, such as 1.005.
Money m(const char* text)
{
    return Money::fromDecimalString(text).value();
}

} // namespace

TEST(NumberFormat, FormatsRoundingHalfAwayFromZero)
{
    using Formatter = QString (*)(Money);
    // Each row carries its own formatter, so one loop covers all three. A product is rounded only
    // when formatted: 0.333 * 3.00 is 0.999 and shows as 1,00. 1.005 must give 1,01, where
    // rounding half to even would give 1,00.
    const struct {
        Money value;
        Formatter format;
        const char* expected;
    } cases[] = {
        {m("0.333") * m("3.00"), formatMoney, "1,00"},
        {m("3.000") * m("1.99"), formatMoney, "5,97"},
        {m("1.005"), formatMoney, "1,01"},
        {m("-1.005"), formatMoney, "-1,01"},
        {m("2.675"), formatMoney, "2,68"},
        {m("1.0005"), formatQuantity, "1,001"},
        {m("-1.0005"), formatQuantity, "-1,001"},
        {m("1234.567"), formatMoney, "1234,57"},
        {m("-0.5"), formatMoney, "-0,50"},
        {Money(), formatMoney, "0,00"},
        {m("-0.004"), formatMoney, "0,00"},      // no sign once rounded to zero
        {m("999.995"), formatMoney, "1000,00"},
        {m("2"), formatQuantity, "2,000"},
        {m("0.0004"), formatQuantity, "0,000"},
        {m("1234567.891"), formatMoneyGrouped, "1.234.567,89"},
        {m("-1234.5"), formatMoneyGrouped, "-1.234,50"},
        {m("999.995"), formatMoneyGrouped, "1.000,00"}, // grouped after the carry
        {m("123"), formatMoneyGrouped, "123,00"},
        {m("123456"), formatMoneyGrouped, "123.456,00"},
        {Money(), formatMoneyGrouped, "0,00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.toDecimalString());
        EXPECT_EQ(c.format(c.value).toStdString(), c.expected);
    }
}

TEST(NumberFormat, CentsTypedKeepOnlyDigitsOf32Bits)
{
    // The digits form a count of cents and all else is dropped, the minus included: "1a2" is 12
    // cents, 0.1200. Above 2147483647 the result is zero, not a clipped amount.
    const struct {
        const char* typed;
        const char* amount;
    } cases[] = {
        {"1", "0.0100"},
        {"12", "0.1200"},
        {"125", "1.2500"},
        {"1a2", "0.1200"},
        {"99999999999", "0.0000"},
        {"2147483647", "21474836.4700"},
        {"2147483648", "0.0000"},
        {"", "0.0000"},
        {"-5", "0.0500"},
        {"R$ 1.234,56", "1234.5600"},
        {"000000000000125", "1.2500"}, // leading zeros do not count against the 32 bits
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(centsTyped(QString::fromUtf8(c.typed)).toDecimalString(), c.amount);
    }
}

TEST(NumberFormat, ParsesDecimalCommaOnly)
{
    // One side of the comma may be empty, and a fifth decimal is rounded half away from zero.
    const struct {
        const char* text;
        const char* value;
    } accepted[] = {
        {"12,5", "12.5000"}, {"-3", "-3.0000"}, {" 7,25 ", "7.2500"}, {"+2", "2.0000"},
        {",5", "0.5000"},    {"5,", "5.0000"},  {"0,00005", "0.0001"}, {"-0,00005", "-0.0001"},
    };
    for (const auto& c : accepted) {
        SCOPED_TRACE(c.text);
        const auto value = parseDecimalBr(QString::fromUtf8(c.text));
        // Fatal on purpose, since the next check dereferences the value.
        ASSERT_TRUE(value.has_value());
        EXPECT_EQ(value->toDecimalString(), c.value);
    }

    // A point is refused even as a thousands separator, so 1.500 is read neither as 1,5 nor as
    // 1500.
    const char* rejected[] = {"1.500", "1.500,00", "12.5", "abc", "12a", "", "   ", "-", ",", "1,2,3", "1 000",
                              "1e3", "- 5", "\xd9\xa3"}; // the last is an Arabic-Indic digit
    for (const char* text : rejected) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(parseDecimalBr(QString::fromUtf8(text)).has_value());
    }
}

TEST(NumberFormat, DatesAndTimesInBrazilianForm)
{
    EXPECT_EQ(formatDateBr(QDate(2024, 3, 5)).toStdString(), "05/03/2024");
    EXPECT_EQ(formatDateBr(QDate(1999, 12, 31)).toStdString(), "31/12/1999");
    EXPECT_EQ(formatTimeBr(QTime(7, 4, 9)).toStdString(), "07:04:09");
    EXPECT_EQ(formatTimeBr(QTime(23, 59, 59)).toStdString(), "23:59:59");
    // A null date or time gives empty text.
    EXPECT_TRUE(formatDateBr(QDate()).isEmpty());
    EXPECT_TRUE(formatTimeBr(QTime()).isEmpty());
}
