/*
 * Checks the cart's arithmetic and line bookkeeping, then the text its grid model shows, all in
 * memory. Quantities and prices go in as decimal-comma text, and results are compared either as
 * amounts or as formatted text, so both rounding and display are covered.
 */
#include "SaleCart.h"

#include "NumberFormat.h"

#include <gtest/gtest.h>

using namespace Pellion;

namespace {

// The parse result is dereferenced unchecked, so the text must be a valid number with a decimal
// comma.
Money m(const char* text) { return *parseDecimalBr(QString::fromUtf8(text)); }

TEST(SaleCart, LineTotalsRoundToTheCent) {
    // Only the product is rounded, with halves going up: 2,5 x 0,01 = 0,025 gives 0,03. The price
    // keeps its third decimal, since 12,35 x 10 would give 123,50.
    struct Case {
        const char* qtd;
        const char* price;
        const char* total;
    } cases[] = {
        {"3,000", "1,99", "5,97"}, {"0,333", "3,00", "1,00"}, {"1,000", "0,005", "0,01"},
        {"2,5", "0,01", "0,03"},   {"0,001", "4,99", "0,00"}, {"10", "12,345", "123,45"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatMoney(VendeItem(m(c.qtd), m(c.price))), QString::fromUtf8(c.total)) << c.qtd << " x " << c.price;
}

TEST(SaleCart, OneLinePerProductWithTheFirstPrice) {
    SaleCart cart;
    EXPECT_EQ(cart.add(7, "CAFE", "789", m("1"), m("10,00"), m("10,00")), 0);
    EXPECT_EQ(cart.add(8, "PAO", "123", m("2"), m("0,50"), m("1,00")), 1);
    // Same product again, at another price: summed into its line, first price kept.
    EXPECT_EQ(cart.add(7, "CAFE", "789", m("2"), m("9,00"), m("18,00")), 0);
    // Same barcode but another product (a shared barcode) gets a line of its own.
    EXPECT_EQ(cart.add(9, "CAFE 2", "789", m("1"), m("5,00"), m("5,00")), 2);

    ASSERT_EQ(cart.size(), 3);
    EXPECT_EQ(cart.at(0).qtd, m("3"));
    EXPECT_EQ(cart.at(0).vl_item, m("10,00"));
    // Line totals are added as given, 10,00 + 18,00, not recomputed as 3 x 10,00.
    EXPECT_EQ(cart.at(0).Total_Item, m("28,00"));
    EXPECT_EQ(cart.quantityOf("789", 7), m("3"));
    EXPECT_EQ(cart.quantityOf("789", 8), Money());
    EXPECT_EQ(cart.total(), m("34,00"));

    cart.removeAt(0);
    EXPECT_EQ(cart.total(), m("6,00"));
    cart.removeAt(5); // out of range: nothing
    EXPECT_EQ(cart.size(), 2);
    // Later lines move up after a removal, so index 0 works twice.
    cart.removeAt(0);
    cart.removeAt(0);
    EXPECT_TRUE(cart.isEmpty());
    EXPECT_EQ(formatMoney(cart.total()), "0,00");
}

TEST(SaleCart, GridShowsTheColumnsInTheirFormats) {
    SaleCart cart;
    cart.add(7, "CAFE", "789", m("1234,5"), m("1,99"), m("2456,66"));
    SaleCartModel model(cart);
    model.refresh();
    ASSERT_EQ(model.rowCount(), 1);
    QStringList headers, cells;
    for (int c = 0; c < model.columnCount(); ++c) {
        headers << model.headerData(c, Qt::Horizontal).toString();
        cells << model.index(0, c).data().toString();
    }
    EXPECT_EQ(headers, (QStringList{"Código de Barras", "Nome do Produto", "Qtd.", "Vl. Unit (R$)", "Total Item (R$)"}));
    // The leading space stands where a negative amount has its minus sign.
    EXPECT_EQ(cells, (QStringList{"789", "CAFE", " 1.234,500", " 1,99", " 2.456,66"}));
    EXPECT_EQ(SaleCartModel::amountText(m("-3,5")), "- 3,50");
}

} // namespace
