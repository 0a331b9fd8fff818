// main() of every test program: a headless QApplication, the pt-BR locale, the
// password library and the test database.
#include "ApplicationSetup.h"
#include "Passwords.h"
#include "ScriptedMessageBoxes.h"
#include "TestDatabase.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <iostream>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Nothing a test writes may land in the user's own folders, nor in another test
    // process's: every process gets a root folder of its own (inside the one test.sh
    // gives, when it gives one).
    const QString outer = qEnvironmentVariable("TAVORY_ROOT");
    QTemporaryDir root(outer.isEmpty() ? QDir::tempPath() + QStringLiteral("/orvia-root-XXXXXX")
                                       : outer + QStringLiteral("/p-XXXXXX"));
    qputenv("TAVORY_ROOT", root.path().toLocal8Bit());
    QApplication app(argc, argv);
    const QString program = QFileInfo(QString::fromLocal8Bit(argv[0])).baseName();
    setupApplication(program);
    ::testing::InitGoogleTest(&argc, argv);
    // ctest asks for the list of cases: no database is needed for that.
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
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
