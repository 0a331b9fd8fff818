#pragma once

#include "DbConnection.h"
#include "ProcessLauncher.h"

#include <QString>
#include <QStringList>

// Our own MariaDB server, run from a folder of its own (option file, data folder,
// socket, pid file and log), never the system's server. The back office's database
// service, the installation script and the test setup all use this class.
class LocalDatabaseServer {
public:
    struct Options {
        QString baseDir;                                   // holds my.cnf, data/, run/
        unsigned port = 3310;
        // Where a new option file makes the server listen; an existing option file
        // keeps its own (setListenAddress() changes it).
        QString bindAddress = QStringLiteral("127.0.0.1");
        // The settings file whose [banco] Senha is root's password on this server:
        // the installation's, unless a test or benchmark server has its own.
        QString settingsFile;
        QStringList extraServerOptions;                    // more [mysqld] lines, "name=value"
        // A shell script that runs the server and watches it (it is given baseDir,
        // then the server program and its arguments). Empty: mariadbd is started
        // directly.
        QString supervisor;
    };

    explicit LocalDatabaseServer(Options options);
    // The installation's server: <install>/mysql, port 3310.
    static LocalDatabaseServer forInstallation();

    const Options& options() const { return options_; }
    QString optionFile() const;
    QString dataDir() const;
    QString runDir() const;
    QString pidFile() const;
    QString socketFile() const;
    QString errorLog() const;
    QString tmpDir() const;
    // The one folder the server may read and write files in (secure_file_priv).
    QString filesDir() const;

    // A data folder has been made (the server's own system tables are there).
    bool hasDataDir() const;
    // Writes the option file when there is none (making the folders it lives in,
    // the owner's only); an existing one gets the port of the options and the
    // settings an older installation lacks (the folder for files).
    bool writeOptionFile(QString* error = nullptr);
    // Makes the server listen on 127.0.0.1 and on the address given (the shop's
    // server, reached by the stations), from its next start on.
    bool setListenAddress(const QString& address, QString* error = nullptr);
    // Writes the option file when there is none, then makes the data folder when there
    // is none (mariadb-install-db), waiting for it. Safe against a second caller.
    bool initialize(QString* error = nullptr);

    // How the server process is started: mariadbd with our option file, through the
    // supervisor when one is set.
    LaunchRequest startRequest() const;
    // Starts the server without waiting for it to answer.
    bool start(QString* error = nullptr);
    // The process named by the pid file is alive and is a MariaDB server.
    bool isRunning() const;
    qint64 runningPid() const; // 0 when not running
    // Tries to connect until the server answers (a refused password is an answer
    // too) or the time is up.
    bool waitUntilAnswers(const Db::ConnectionSettings& settings, int timeoutMs, QString* error = nullptr) const;
    // Asks the server to shut down and waits for its process to end.
    bool stop(int timeoutMs = 30000);

    // The running server read its option file before the file last changed (an update
    // brought it up to date, a port or an address was set): it runs on settings the
    // file no longer holds until it is restarted. False when no server runs.
    bool runsOnOlderOptions() const;
    // Stops the server, waits until the script that watched it has let the folder go,
    // and starts it again (through the supervisor when one is set) without waiting
    // for it to answer.
    bool restart(QString* error = nullptr);
    // The lock the watching script (servico-banco.sh) holds while it watches the folder.
    QString watcherLockFile() const;

    // A TCP port of 127.0.0.1 that nothing listens on now (0 when none was found).
    static unsigned freeLoopbackPort();

    // Settings that reach this server as root (no database selected), with the
    // password of the settings file.
    Db::ConnectionSettings rootSettings() const;
    QString settingsFile() const;

private:
    QString optionFileText() const;
    bool makeFolders(QString* error) const;
    QStringList userArguments() const;

    Options options_;
};
