#include "ApplicationSetup.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

// Qt's own dialogs speak Portuguese: its translations are loaded at start (TestMain
// sets the programs' application up as they do).
TEST(Translations, QtsOwnTextsArePortuguese) {
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancelar"));
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Procurar em:"));
}

} // namespace
