#pragma once

#include "DbConnection.h"
#include "LocalDatabaseServer.h"

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>

// A database server of one test's own, in a temporary folder, set up as an
// installation's is (root with the password of its own settings file, folders the
// owner's only, files only in its own folder). It runs as a child process that the
// kernel ends with the test program, however that ends; a test may kill it hard and
// start it again under running programs.
class PrivateServer {
public:
    // Any free port of the address when port is 0. A server that is not durable
    // trades the last second of commits for speed (fine unless it is killed and what
    // it acknowledged is checked afterwards).
    explicit PrivateServer(const QString& bindAddress = QStringLiteral("127.0.0.1"), unsigned port = 0,
                           bool durable = false);
    ~PrivateServer();
    PrivateServer(const PrivateServer&) = delete;
    PrivateServer& operator=(const PrivateServer&) = delete;

    // Makes the data folder when there is none, starts the server and waits until it
    // answers; the first time, root gets its password. False, with the reason, when
    // it does not come up.
    bool start(QString* error = nullptr);
    // Ends the server at once (SIGKILL), as a crash or a power cut would.
    void kill();
    // Asks it to shut down and waits.
    void stop();
    bool restart(QString* error = nullptr) {
        kill();
        return start(error);
    }

    unsigned port() const { return server_->options().port; }
    QString settingsFile() const { return server_->settingsFile(); }
    // Root on this server (no database selected).
    Db::ConnectionSettings rootSettings() const { return server_->rootSettings(); }
    LocalDatabaseServer& server() { return *server_; }

private:
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<LocalDatabaseServer> server_;
    std::unique_ptr<QProcess> process_;
};
