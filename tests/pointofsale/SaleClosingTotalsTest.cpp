/*
 * Checks the sums of closing a sale and the rules tied to its payment code. The amounts flow one
 * way: the surcharge is a percentage of the cart total, the subtotal adds it, the discount comes
 * off the subtotal, and the change is what was received minus that total. The payment code rules
 * are static and take today's date as an argument, so no clock is involved.
 */
#include "NumberFormat.h"
#include "SaleClosingTotals.h"

#include <gtest/gtest.h>

using namespace Pellion;

namespace {

Money m(const char* text) { return *parseDecimalBr(QString::fromUtf8(text)); }

TEST(SaleClosingTotals, SurchargeDiscountTotalAndChange) {
    struct Case {
        const char* cart;
        const char* rate;
        const char* discount;
        const char* received;
        const char* surcharge;
        const char* subtotal;
        const char* total;
        const char* change;
    };
    // Second row: 100 + 5% = 105, less 10 = 95, and 100 received leaves 5. A negative change is
    // the amount still to be paid.
    const Case cases[] = {
        {"100", "5", "0", "0", "5", "105", "105", "-105"},
        {"100", "5", "10", "100", "5", "105", "95", "5"},
        {"37,5", "0", "0", "50", "0", "37,5", "37,5", "12,5"},
        {"33,33", "5", "0", "0", "1,67", "35", "35", "-35"},     // 1,6665 rounded once
        {"10,01", "5", "0", "0", "0,5", "10,51", "10,51", "-10,51"}, // 0,5005
        {"100", "-5", "0", "0", "0", "100", "100", "-100"},        // no surcharge below 0
        {"20", "0", "20", "0", "0", "20", "0", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.cart) + " " + c.rate + " " + c.discount);
        SaleClosingTotals t;
        t.setCartTotal(m(c.cart));
        t.setSurchargeRate(m(c.rate));
        t.setDiscount(m(c.discount));
        t.setReceived(m(c.received));
        EXPECT_EQ(t.surcharge(), m(c.surcharge));
        EXPECT_EQ(t.subtotal(), m(c.subtotal));
        EXPECT_EQ(t.total(), m(c.total));
        EXPECT_EQ(t.change(), m(c.change));
    }
}

TEST(SaleClosingTotals, RefusalsOfDiscountAndAmountReceived) {
    SaleClosingTotals t;
    t.setCartTotal(m("100"));
    t.setSurchargeRate(m("5"));
    t.setDiscount(m("105"));
    // The limit is the subtotal with surcharge, 105, not the cart's 100, and a discount equal to
    // it is accepted.
    EXPECT_FALSE(t.discountTooLarge());
    t.setDiscount(m("105,01"));
    EXPECT_TRUE(t.discountTooLarge());

    t.setDiscount(m("10"));
    t.setReceived(m("94,99"));
    EXPECT_TRUE(t.receivedShort());
    t.setReceived(m("95"));
    EXPECT_FALSE(t.receivedShort());
    // A total of 0 is never paid at once.
    t.setDiscount(m("105"));
    t.setReceived(m("0"));
    EXPECT_TRUE(t.receivedShort());
}

TEST(SaleClosingTotals, WhatThePaymentCodeMeans) {
    const QDate today(2024, 3, 15);
    struct Case {
        qint64 code;
        bool dated;
        bool credit;
        std::optional<QDate> date;
        std::optional<int> days; // with the date box at today + 10
    };
    // Codes 2 and 3 have fixed terms of 1 and 14 days and ignore the date box; code 4 takes its
    // days from the box. Code 7 stands for a code without a rule: it has no day count at all,
    // unlike code 1, which has 0.
    const Case cases[] = {
        {1, false, false, std::nullopt, 0},
        {2, true, true, today.addDays(1), 1},
        {3, true, false, today.addDays(14), 14},
        {4, true, true, std::nullopt, 10},
        {7, false, false, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(SaleClosingTotals::isDated(c.code), c.dated);
        EXPECT_EQ(SaleClosingTotals::testsCredit(c.code), c.credit);
        EXPECT_EQ(SaleClosingTotals::receiveDate(c.code, today), c.date);
        EXPECT_EQ(SaleClosingTotals::daysToReceive(c.code, today.addDays(10), today), c.days);
    }
    // A date already past gives negative days; it is not raised to 0.
    EXPECT_EQ(SaleClosingTotals::daysToReceive(4, today.addDays(-2), today), -2);
    // The available credit comes first and the sale's amount second; using up the credit exactly
    // is allowed.
    EXPECT_TRUE(SaleClosingTotals::withinCredit(m("80"), m("80")));
    EXPECT_FALSE(SaleClosingTotals::withinCredit(m("79,99"), m("80")));
}

} // namespace
