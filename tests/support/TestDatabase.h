#pragma once

#include "DbConnection.h"

#include <QString>

// The database server of the tests. test.sh starts one server for the whole run and
// names its settings file (port and root's password) in ORVIA_TEST_SETTINGS (a server
// started by hand, whose root has no password, can be named by its port in
// ORVIA_TEST_PORT); without either, the test program starts a private server of its
// own in a temporary folder on a free port and stops it at the end.
// Each test program works in a database of its own, made fresh at its start.
class TestDatabase {
public:
    static void setUp(const QString& programName);
    static void tearDown();

    // Settings that reach the test program's database, and the server without one.
    static Db::ConnectionSettings settings();
    static Db::ConnectionSettings serverSettings();
    static QString name();

    // Drops the database and makes it again: tables, seed rows, nothing else.
    static void recreate();

    // A loopback address of this test process's own where nothing listens (no test
    // starts a server there), for the tests of a server that does not answer.
    static QString unreachableAddress();
    // Writes root's password into the installation settings of the test process, so
    // that the programs' own way back to the station's server reaches the test server.
    static void writeInstallationPassword();
};
