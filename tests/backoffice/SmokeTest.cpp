/*
 * Builds the main window without arguments and checks its object name.
 */
#include "UPrincipal.h"

#include <gtest/gtest.h>

TEST(BackOffice, MainWindowCanBeCreated) {
    TFrmPrincipal principal;
    EXPECT_EQ(principal.objectName(), QStringLiteral("FrmPrincipal"));
}
