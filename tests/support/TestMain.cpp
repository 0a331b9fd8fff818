// main() of every test program: a headless QApplication, the pt-BR locale, the
// password library and the test database.
#include "ApplicationSetup.h"
#include "Passwords.h"
#include "ScriptedMessageBoxes.h"
#include "TestDatabase.h"

#include <QApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <iostream>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Nothing a test writes may land in the user's own folders.
    QTemporaryDir root;
    if (qEnvironmentVariableIsEmpty("TAVORY_ROOT"))
        qputenv("TAVORY_ROOT", root.path().toLocal8Bit());
    QApplication app(argc, argv);
    const QString program = QFileInfo(QString::fromLocal8Bit(argv[0])).baseName();
    setupApplication(program);
    ::testing::InitGoogleTest(&argc, argv);
    if (!Passwords::initialize()) {
        std::cerr << "libsodium did not start\n";
        return 1;
    }
    try {
        TestDatabase::setUp(program);
    } catch (const std::exception& e) {
        std::cerr << e.what() << '\n';
        return 1;
    }
    int rc = 0;
    {
        // No test may open a real message box: one nobody expected fails the test.
        ScriptedMessageBoxes strict;
        rc = RUN_ALL_TESTS();
    }
    TestDatabase::tearDown();
    return rc;
}
