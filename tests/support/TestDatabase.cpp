#include "TestDatabase.h"

#include "DatabaseSetup.h"
#include "LocalDatabaseServer.h"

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
    QString database;
    std::unique_ptr<QTemporaryDir> privateDir;
    std::unique_ptr<LocalDatabaseServer> privateServer;
    std::unique_ptr<QProcess> privateProcess;
};

// Starts the private server as a child that the kernel ends when this test program
// ends, however it ends, so that a crashed test leaves no server behind.
bool startChild(State& s, QString* error) {
    const LaunchRequest r = s.privateServer->startRequest();
    s.privateProcess = std::make_unique<QProcess>();
    s.privateProcess->setProgram(r.program);
    s.privateProcess->setArguments(r.arguments);
    s.privateProcess->setStandardInputFile(QProcess::nullDevice());
    s.privateProcess->setStandardOutputFile(QProcess::nullDevice());
    s.privateProcess->setStandardErrorFile(QProcess::nullDevice());
    s.privateProcess->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    s.privateProcess->start();
    if (!s.privateProcess->waitForStarted(10000)) {
        *error = QStringLiteral("mariadbd did not start");
        return false;
    }
    return true;
}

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
    const QByteArray port = qgetenv("ORVIA_TEST_PORT");
    if (!port.isEmpty()) {
        s.port = port.toUInt();
    } else {
        // Short path: the server's socket path must stay under the system's limit.
        s.privateDir = std::make_unique<QTemporaryDir>(QStringLiteral("/tmp/orvia-XXXXXX"));
        LocalDatabaseServer::Options o;
        o.baseDir = s.privateDir->path();
        o.port = LocalDatabaseServer::freeLoopbackPort();
        o.extraServerOptions << QStringLiteral("innodb_flush_log_at_trx_commit=0")
                             << QStringLiteral("innodb_doublewrite=0");
        s.port = o.port;
        s.privateServer = std::make_unique<LocalDatabaseServer>(o);
        QString error;
        if (!s.privateServer->initialize(&error) || !startChild(s, &error) ||
            !s.privateServer->waitUntilAnswers(serverSettings(), 60000, &error)) {
            s.privateServer->stop(); // never leave a server behind its deleted folder
            throw std::runtime_error(("test database server: " + error).toStdString());
        }
    }
    recreate();
}

void TestDatabase::tearDown() {
    State& s = state();
    try {
        Db::Connection server(serverSettings());
        DatabaseSetup::dropDatabase(server, s.database);
    } catch (const Db::Error&) {
    }
    if (s.privateServer) {
        s.privateServer->stop();
        if (s.privateProcess)
            s.privateProcess->waitForFinished(30000);
        s.privateProcess.reset();
        s.privateServer.reset();
        s.privateDir.reset();
    }
}

Db::ConnectionSettings TestDatabase::serverSettings() {
    Db::ConnectionSettings c;
    c.host = QStringLiteral("localhost");
    c.port = state().port;
    c.user = QStringLiteral("root");
    c.password.clear();
    c.database.clear();
    return c;
}

Db::ConnectionSettings TestDatabase::settings() {
    Db::ConnectionSettings c = serverSettings();
    c.database = state().database;
    return c;
}

QString TestDatabase::name() { return state().database; }

void TestDatabase::recreate() {
    Db::Connection server(serverSettings());
    DatabaseSetup::dropDatabase(server, state().database);
    DatabaseSetup::createDatabase(server, state().database);
}
