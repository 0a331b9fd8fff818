/*
 * Builds the sales screen with no arguments and checks its object name.
 */
#include "UVendas.h"

#include <gtest/gtest.h>

TEST(PointOfSale, SalesScreenCanBeCreated) {
    TFrmVendas vendas;
    EXPECT_EQ(vendas.objectName(), QStringLiteral("FrmVendas"));
}
