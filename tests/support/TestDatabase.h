#pragma once

#include "DbConnection.h"

#include <QString>

// The database server of the tests. test.sh starts one server for the whole run and
// names its port in ORVIA_TEST_PORT; without it, the test program starts a private
// server of its own in a temporary folder on a free port and stops it at the end.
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
};
