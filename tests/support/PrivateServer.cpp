/*
 * Runs a MariaDB server for one test in a temporary folder. The constructor only settles the
 * options; start() prepares the data folder, launches the process and sets root's password.
 * process_ is set only from a start() until kill() or stop(), and both do nothing without it.
 */
#include "PrivateServer.h"

#include "ServerAccounts.h"

#include <QDir>

#include <csignal>
#include <sys/prctl.h>

PrivateServer::PrivateServer(const QString& bindAddress, unsigned port, bool durable)
    // Short path: the server's socket path must stay under the system's limit.
    : dir_(std::make_unique<QTemporaryDir>(QStringLiteral("/tmp/orvia-XXXXXX"))) {
    LocalDatabaseServer::Options o;
    o.baseDir = dir_->path() + QStringLiteral("/mysql");
    o.settingsFile = dir_->path() + QStringLiteral("/instalacao.ini");
    o.bindAddress = bindAddress;
    // Port 0 is replaced here, once, so a restart comes back on the same port.
    o.port = port ? port : LocalDatabaseServer::freeLoopbackPort();
    o.extraServerOptions << QStringLiteral("max_connections=500");
    if (!durable)
        o.extraServerOptions << QStringLiteral("innodb_flush_log_at_trx_commit=0") << QStringLiteral("innodb_doublewrite=0");
    server_ = std::make_unique<LocalDatabaseServer>(o);
}

// The server is stopped before the members go; dir_ is declared first and so destroyed last, which
// keeps the folder until then.
PrivateServer::~PrivateServer() { stop(); }

bool PrivateServer::start(QString* error) {
    QString why;
    if (!server_->initialize(&why)) {
        if (error)
            *error = why;
        return false;
    }
    const LaunchRequest r = server_->startRequest();
    process_ = std::make_unique<QProcess>();
    process_->setProgram(r.program);
    process_->setArguments(r.arguments);
    process_->setStandardInputFile(QProcess::nullDevice());
    process_->setStandardOutputFile(QProcess::nullDevice());
    process_->setStandardErrorFile(QProcess::nullDevice());
    // Ends with the test program, however it ends: no server is left behind.
    process_->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    process_->start();
    Db::ConnectionSettings root = server_->rootSettings();
    // The first connection is tried without a password; ensureRootPassword then works with the one
    // in the settings file.
    root.password.clear();
    // The order counts: the password can be set only once the server answers. When the process
    // does not even start, why is still empty and the general message is used.
    if (!process_->waitForStarted(10000) || !server_->waitUntilAnswers(root, 60000, &why) ||
        !ServerAccounts::ensureRootPassword(root, server_->settingsFile(), &why)) {
        if (error)
            *error = why.isEmpty() ? QStringLiteral("mariadbd did not start") : why;
        // Leaves no half-started process, so start() may be called again.
        kill();
        return false;
    }
    return true;
}

void PrivateServer::kill() {
    if (!process_)
        return;
    process_->kill();
    process_->waitForFinished(30000);
    process_.reset();
    // The pid file of a killed server stays; the next start replaces it.
    QFile::remove(server_->pidFile());
}

void PrivateServer::stop() {
    if (!process_)
        return;
    server_->stop();
    process_->waitForFinished(30000);
    process_.reset();
}
