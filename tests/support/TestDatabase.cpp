/*
 * Gives each test process its own database on one of three servers: one named by a settings file,
 * one given by port, or a private one started here. setUp() must come first, because it fills the
 * shared state from which the connection settings are built. tearDown() drops the database and
 * ends the private server, if there is one.
 */
#include "TestDatabase.h"

#include "DatabaseSetup.h"
#include "IniFile.h"
#include "Paths.h"
#include "LocalDatabaseServer.h"
#include "PrivateServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <csignal>
#include <memory>
#include <sys/prctl.h>
#include <stdexcept>

namespace {

struct State {
    unsigned port = 0;
    QString password;
    QString database;
    std::unique_ptr<PrivateServer> privateServer;
};

// Created at the first call and shared by all functions of the class in this process.
State& state() {
    static State s;
    return s;
}

} // namespace

void TestDatabase::setUp(const QString& programName) {
    State& s = state();
    // A database of its own for each process: ctest runs the cases of one program as
    // processes side by side.
    s.database = QStringLiteral("t_") +
                 QString(programName).replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_]")), QStringLiteral("_")) +
                 QStringLiteral("_") + QString::number(QCoreApplication::applicationPid());
    const QString settingsFile = qEnvironmentVariable("ORVIA_TEST_SETTINGS");
    const QByteArray port = qgetenv("ORVIA_TEST_PORT");
    if (!settingsFile.isEmpty()) {
        // test.sh's server: its port and root's password are in its settings file.
        const Db::ConnectionSettings server = Db::ConnectionSettings::fromFile(settingsFile);
        if (!server.problem.isEmpty())
            throw std::runtime_error(server.problem.toStdString());
        s.port = server.port;
        s.password = server.password;
    } else if (!port.isEmpty()) {
        // A server someone started by hand, whose root has no password.
        s.port = port.toUInt();
    } else {
        // Held in the state, not in a local, so that the server runs until tearDown().
        s.privateServer = std::make_unique<PrivateServer>();
        QString error;
        if (!s.privateServer->start(&error))
            throw std::runtime_error(("test database server: " + error).toStdString());
        s.port = s.privateServer->port();
        s.password = s.privateServer->rootSettings().password;
    }
    recreate();
}

void TestDatabase::tearDown() {
    State& s = state();
    // A database error here is swallowed, so the private server is still ended. The connection
    // lives inside the block and is closed before that.
    try {
        Db::Connection server(serverSettings());
        DatabaseSetup::dropDatabase(server, s.database);
    } catch (const Db::Error&) {
    }
    s.privateServer.reset();
}

Db::ConnectionSettings TestDatabase::serverSettings() {
    Db::ConnectionSettings c;
    c.host = QStringLiteral("localhost");
    c.port = state().port;
    c.user = QStringLiteral("root");
    c.password = state().password;
    // No database is selected, because these settings also serve to create and drop the test's
    // own.
    c.database.clear();
    return c;
}

Db::ConnectionSettings TestDatabase::settings() {
    Db::ConnectionSettings c = serverSettings();
    c.database = state().database;
    return c;
}

QString TestDatabase::name() { return state().database; }

// Dropping first gives an empty database whether or not one of that name was left over.
void TestDatabase::recreate() {
    Db::Connection server(serverSettings());
    DatabaseSetup::dropDatabase(server, state().database);
    DatabaseSetup::createDatabase(server, state().database);
}

QString TestDatabase::unreachableAddress() {
    // The two low bytes of the process id become the last two parts of a loopback address: 4660 is
    // 0x1234 and gives 127.62.18.52. Processes running side by side thus normally get different
    // addresses.
    const qint64 pid = QCoreApplication::applicationPid();
    return QStringLiteral("127.62.%1.%2").arg((pid >> 8) & 0xff).arg(pid & 0xff);
}

void TestDatabase::writeInstallationPassword() {
    // Writes the password that setUp() found, so it has to run after it.
    IniFile(Paths::installationSettingsFile()).writeString(QStringLiteral("banco"), QStringLiteral("Senha"), state().password);
}
