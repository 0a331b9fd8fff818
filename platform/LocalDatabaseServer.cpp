/*
 * Keeps a private MariaDB server inside one base folder: writes its option file, has
 * mariadb-install-db create the data, launches the server detached and later finds it again
 * through its pid file. The calls build on one another: initialize() prepares what start() needs,
 * start() returns before the server is ready, and waitUntilAnswers() tells when it replies. The
 * object holds nothing but its options; whether a server runs, and whether it has read the current
 * option file, is worked out from files and /proc at each call. Separate objects given the same
 * folder therefore see the same server.
 */
#include "LocalDatabaseServer.h"

#include "IniFile.h"
#include "Paths.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <QThread>

#include <csignal>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

// For values in the option file: inside quotes a '#' in a folder name does not start a comment.
QString quoted(const QString& path) { return u'"' + path + u'"'; }

void setError(QString* error, const QString& text) {
    if (error)
        *error = text;
}

// PATH comes first; the fixed folders help where PATH lacks /usr/sbin, as it often does for
// ordinary users. Empty when the program is in neither, which callers must test.
QString findProgram(const QString& name) {
    QString found = QStandardPaths::findExecutable(name);
    if (found.isEmpty())
        found = QStandardPaths::findExecutable(name, {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin")});
    return found;
}

// Alive and not a zombie left unreaped by a parent that does not wait.
bool processAlive(qint64 pid) {
    // Signal 0 delivers nothing and only asks whether the process could be signalled. The call
    // also fails for a process this user may not signal, which then counts as not alive.
    if (::kill(static_cast<pid_t>(pid), 0) != 0)
        return false;
    // The line reads "pid (name) state ...", and the name may itself hold blanks or parentheses,
    // so the state is looked for after the last ')'. In "812 (mariadbd) Z 1" that parenthesis is
    // at index 13 and the state at 15: 'Z', a zombie, so the answer is false.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    // With no stat file to read, the answer of kill() stands.
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray text = stat.readAll();
    const qsizetype close = text.lastIndexOf(')');
    return close < 0 || close + 2 >= text.size() || text[close + 2] != 'Z';
}

} // namespace

LocalDatabaseServer::LocalDatabaseServer(Options options) : options_(std::move(options)) {
    // Every path below is built from baseDir and ends up in the option file or in the arguments of
    // a process with a working directory of its own, where a relative path would lead somewhere
    // else.
    options_.baseDir = QDir(options_.baseDir).absolutePath();
}

LocalDatabaseServer LocalDatabaseServer::forInstallation() {
    Options o;
    o.baseDir = Paths::databaseDir();
    return LocalDatabaseServer(o);
}

QString LocalDatabaseServer::optionFile() const { return options_.baseDir + QStringLiteral("/my.cnf"); }
QString LocalDatabaseServer::dataDir() const { return options_.baseDir + QStringLiteral("/data"); }
QString LocalDatabaseServer::runDir() const { return options_.baseDir + QStringLiteral("/run"); }
QString LocalDatabaseServer::pidFile() const { return runDir() + QStringLiteral("/mariadbd.pid"); }
QString LocalDatabaseServer::socketFile() const { return runDir() + QStringLiteral("/mariadbd.sock"); }
QString LocalDatabaseServer::tmpDir() const { return options_.baseDir + QStringLiteral("/tmp"); }
QString LocalDatabaseServer::filesDir() const { return options_.baseDir + QStringLiteral("/arquivos"); }
QString LocalDatabaseServer::settingsFile() const {
    return options_.settingsFile.isEmpty() ? Paths::installationSettingsFile() : options_.settingsFile;
}
QString LocalDatabaseServer::errorLog() const { return options_.baseDir + QStringLiteral("/mariadbd.err"); }

// Looks for the folder of the system tables, not for data/ itself: an empty data/ still makes
// initialize() run the installer.
bool LocalDatabaseServer::hasDataDir() const { return QFileInfo::exists(dataDir() + QStringLiteral("/mysql")); }

// Used only when no option file exists. A changed line here does not reach existing installations
// unless writeOptionFile() also brings it into their file, as it does for the port and
// secure_file_priv.
QString LocalDatabaseServer::optionFileText() const {
    QStringList lines{
        QStringLiteral("# Servidor de banco de dados local do Tavory Orvia"),
        QStringLiteral("[mysqld]"),
        QStringLiteral("port=%1").arg(options_.port),
        QStringLiteral("bind-address=%1").arg(options_.bindAddress),
        QStringLiteral("datadir=%1").arg(quoted(dataDir())),
        QStringLiteral("socket=%1").arg(quoted(socketFile())),
        QStringLiteral("pid-file=%1").arg(quoted(pidFile())),
        QStringLiteral("log-error=%1").arg(quoted(errorLog())),
        // Temporary files of its own: servers made side by side must not meet in /tmp.
        QStringLiteral("tmpdir=%1").arg(quoted(tmpDir())),
        // Files are read and written only in a folder of its own (SELECT ... INTO
        // OUTFILE, LOAD DATA), never anywhere the account that runs it can write.
        QStringLiteral("secure_file_priv=%1").arg(quoted(filesDir())),
        // Table names are compared without regard to letter case; this must be set
        // before the data folder is made and never changed afterwards.
        QStringLiteral("lower_case_table_names=1"),
        QStringLiteral("character-set-server=utf8mb4"),
        QStringLiteral("collation-server=utf8mb4_unicode_ci"),
        QStringLiteral("skip-name-resolve"),
        // Room for a large catalogue in memory: a scan reads one product row, and a
        // row that has to come from disk is what a cashier would feel.
        QStringLiteral("innodb_buffer_pool_size=512M"),
    };
    // These must stay before [client] to belong to [mysqld]. The server takes the last of a
    // repeated option, so "innodb_buffer_pool_size=64M" given here wins over the 512M above.
    lines += options_.extraServerOptions;
    // The same port and socket for client programs that are given this file. The empty last item
    // makes the joined text end with a line break.
    lines << QString() << QStringLiteral("[client]") << QStringLiteral("port=%1").arg(options_.port)
          << QStringLiteral("socket=%1").arg(quoted(socketFile())) << QString();
    return lines.join(u'\n');
}

QStringList LocalDatabaseServer::userArguments() const {
    // mariadbd refuses to run as root unless told to.
    if (::geteuid() == 0)
        return {QStringLiteral("--user=root")};
    return {};
}

bool LocalDatabaseServer::makeFolders(QString* error) const {
    // The server's folders are its owner's only: the socket in run/ then cannot be
    // reached by other users of the machine, nor the data, the log or the files.
    constexpr QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                   QFileDevice::ExeOwner;
    // The base folder comes first because the others lie in it. Folders that already exist pass
    // mkpath() and get their permissions set again. The data folder is not in the list: creating
    // it is left to mariadb-install-db.
    for (const QString& folder : {options_.baseDir, runDir(), tmpDir(), filesDir()}) {
        if (!QDir().mkpath(folder) || !QFile::setPermissions(folder, ownerOnly)) {
            setError(error, QStringLiteral("Não foi possível criar a pasta %1").arg(folder));
            return false;
        }
    }
    return true;
}

bool LocalDatabaseServer::writeOptionFile(QString* error) {
    if (!makeFolders(error))
        return false;
    if (!QFileInfo::exists(optionFile())) {
        // The text goes to a temporary file that takes the final name only at commit(), so a
        // failure at any step leaves no half-written option file to be taken for a finished one
        // next time. Permissions are narrowed before the text is written.
        QSaveFile file(optionFile());
        if (!file.open(QIODevice::WriteOnly) ||
            !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
            file.write(optionFileText().toUtf8()) < 0 || !file.commit()) {
            setError(error, QStringLiteral("Não foi possível gravar %1: %2").arg(optionFile(), file.errorString()));
            return false;
        }
        return true;
    }
    // An option file made before: the port of the installation's settings, and what
    // it lacks of today's.
    const IniFile options(optionFile());
    const QString port = QString::number(options_.port);
    // From here on ok carries the first failure: once it is false no further write is tried, and
    // the text that write left in *error is kept.
    bool ok = QFile::setPermissions(optionFile(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // Written only where the port differs, because a write renews the file's modification time and
    // runsOnOlderOptions() would then report a running server as outdated. With 3306 in the file
    // and 3310 in the options both sections are rewritten; the next call writes neither.
    for (const char* section : {"mysqld", "client"})
        if (options.readString(QLatin1String(section), QStringLiteral("port")) != port)
            ok = ok && options.writeString(QLatin1String(section), QStringLiteral("port"), port, error);
    // Tests for the key, not its value, so a folder somebody chose by hand stays.
    if (!options.valueExists(QStringLiteral("mysqld"), QStringLiteral("secure_file_priv")))
        ok = ok && options.writeString(QStringLiteral("mysqld"), QStringLiteral("secure_file_priv"), quoted(filesDir()),
                                       error);
    // A failed setPermissions() leaves no text of its own, unlike a failed writeString().
    if (!ok && error && error->isEmpty())
        *error = QStringLiteral("Não foi possível gravar %1").arg(optionFile());
    return ok;
}

bool LocalDatabaseServer::setListenAddress(const QString& address, QString* error) {
    // Must come first: on a missing file, writeString() would create one holding nothing but the
    // bind address.
    if (!writeOptionFile(error))
        return false;
    // The loopback address stays in front of any other, so programs on this machine can still
    // connect. Only the file changes: options_.bindAddress keeps its value, and rootSettings()
    // goes on using that.
    const QString value = address == QLatin1String("127.0.0.1") ? address : QStringLiteral("127.0.0.1,") + address;
    return IniFile(optionFile()).writeString(QStringLiteral("mysqld"), QStringLiteral("bind-address"), value, error);
}

bool LocalDatabaseServer::initialize(QString* error) {
    // Needed before the lock, whose file lies in the base folder.
    if (!makeFolders(error))
        return false;
    QLockFile lock(options_.baseDir + QStringLiteral("/.install.lock"));
    // Without this, QLockFile treats a lock older than 30 seconds as stale, and creating the data
    // may take up to three minutes.
    lock.setStaleLockTime(0);
    if (!lock.tryLock(120000)) {
        setError(error, QStringLiteral("Outra instalação do banco de dados está em andamento."));
        return false;
    }
    if (!writeOptionFile(error))
        return false;
    // Checked with the lock held: a caller that waited for another one's installation finds the
    // data made and has nothing left to do.
    if (hasDataDir())
        return true;

    const QString installDb = findProgram(QStringLiteral("mariadb-install-db"));
    if (installDb.isEmpty()) {
        setError(error, QStringLiteral("O programa mariadb-install-db não foi encontrado (pacote mariadb-server-core)."));
        return false;
    }
    QProcess process;
    // MariaDB programs accept --defaults-file only as the first argument. The "normal" method
    // gives a root account that logs in by password, as rootSettings() does, instead of by the
    // system user's identity.
    QStringList args{QStringLiteral("--defaults-file=%1").arg(optionFile()),
                     QStringLiteral("--auth-root-authentication-method=normal"), QStringLiteral("--skip-test-db")};
    // The same user arguments as in startRequest(), so the data is made for the account the server
    // runs under.
    args += userArguments();
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(installDb, args);
    // False from waitForFinished() covers both a program that did not start and one still busy
    // after three minutes; in the latter case destroying the QProcess on return kills it.
    if (!process.waitForFinished(180000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        setError(error, QStringLiteral("Falha ao criar o banco de dados local:\n%1")
                            .arg(QString::fromLocal8Bit(process.readAll()).right(2000)));
        return false;
    }
    return true;
}

LaunchRequest LocalDatabaseServer::startRequest() const {
    LaunchRequest r;
    r.program = findProgram(QStringLiteral("mariadbd"));
    r.arguments = QStringList{QStringLiteral("--defaults-file=%1").arg(optionFile())} + userArguments();
    // With a supervisor the command becomes: /bin/sh, script, baseDir, mariadbd,
    // --defaults-file=... A server program that was not found leaves r.program empty instead of
    // hiding behind /bin/sh, and start() relies on that to report it.
    if (!options_.supervisor.isEmpty() && !r.program.isEmpty()) {
        r.arguments = QStringList{options_.supervisor, options_.baseDir, r.program} + r.arguments;
        r.program = QStringLiteral("/bin/sh");
    }
    r.workingDirectory = options_.baseDir;
    r.hidden = true;
    return r;
}

bool LocalDatabaseServer::start(QString* error) {
    const LaunchRequest r = startRequest();
    if (r.program.isEmpty()) {
        setError(error, QStringLiteral("O programa mariadbd não foi encontrado (pacote mariadb-server-core)."));
        return false;
    }
    // The server puts its socket and pid file here.
    QDir().mkpath(runDir());
    if (!processLauncher().startDetached(r)) {
        setError(error, QStringLiteral("Não foi possível iniciar o servidor de banco de dados."));
        return false;
    }
    return true;
}

qint64 LocalDatabaseServer::runningPid() const {
    QFile file(pidFile());
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    bool ok = false;
    const qint64 pid = QString::fromLatin1(file.readAll()).trimmed().toLongLong(&ok);
    // Zero and negative numbers must not get through: kill() takes them as process groups, and
    // stop() sends SIGTERM to whatever this method returns.
    if (!ok || pid <= 0 || !processAlive(pid))
        return 0;
    // A pid file left by a crash may name a number the system has since given to another program,
    // so the process name must match too. When the name cannot be read, the pid is accepted.
    QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
    if (comm.open(QIODevice::ReadOnly) && !comm.readAll().trimmed().startsWith("mariadbd"))
        return 0;
    return pid;
}

bool LocalDatabaseServer::isRunning() const { return runningPid() != 0; }

Db::ConnectionSettings LocalDatabaseServer::rootSettings() const {
    // The account and password come from the file; the host, port and database it may give are
    // replaced below.
    Db::ConnectionSettings s = Db::ConnectionSettings::fromFile(settingsFile());
    // A server listening on another address only (a test's shop server) is reached there.
    const QString bind = options_.bindAddress.trimmed();
    s.host = bind.isEmpty() || bind == QLatin1String("127.0.0.1") || bind == QLatin1String("0.0.0.0") ||
                     bind.startsWith(QLatin1String("127.0.0.1,"))
                 ? QStringLiteral("localhost")
                 : bind;
    s.port = options_.port;
    s.database.clear();
    return s;
}

bool LocalDatabaseServer::waitUntilAnswers(const Db::ConnectionSettings& settings, int timeoutMs,
                                           QString* error) const {
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        try {
            Db::Connection probe(settings);
            probe.open();
            return true;
        } catch (const Db::Error& e) {
            // A refusal comes from a server that is already up, so waiting longer would change
            // nothing.
            if (e.code() == Db::ErrorCode::AccessDenied)
                return true;
            // Checked only after a failed attempt, so even a timeout of 0 tries once. The error
            // given is that of the last attempt.
            if (timer.elapsed() > timeoutMs) {
                setError(error, e.text());
                return false;
            }
        }
        QThread::msleep(100);
    }
}

bool LocalDatabaseServer::stop(int timeoutMs) {
    const qint64 pid = runningPid();
    if (pid == 0)
        return true;
    ::kill(static_cast<pid_t>(pid), SIGTERM);
    QElapsedTimer timer;
    timer.start();
    // Follows the number read before the signal instead of asking runningPid() again: the server
    // removes its pid file while shutting down, before its process is gone. On a timeout the
    // process is left running, not killed.
    while (processAlive(pid)) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QThread::msleep(50);
    }
    return true;
}

QString LocalDatabaseServer::watcherLockFile() const { return runDir() + QStringLiteral("/servico.lock"); }

bool LocalDatabaseServer::runsOnOlderOptions() const {
    if (!isRunning())
        return false;
    // The server writes its pid file once it has read its options: an option file
    // changed after that is one it has not read. Both times come from the same file
    // system clock.
    const QDateTime serverStarted = QFileInfo(pidFile()).fileTime(QFileDevice::FileModificationTime);
    const QDateTime optionsChanged = QFileInfo(optionFile()).fileTime(QFileDevice::FileModificationTime);
    // Equal times count as up to date, and a missing time on either side gives false. A restart
    // writes a new pid file, which turns the answer back to false.
    return serverStarted.isValid() && optionsChanged.isValid() && optionsChanged > serverStarted;
}

bool LocalDatabaseServer::restart(QString* error) {
    if (!stop()) {
        setError(error, QStringLiteral("O servidor de banco de dados não parou a tempo."));
        return false;
    }
    // The script that watched the old server ends once it has seen it end; a new one
    // started while it still holds its lock would end at once, and nothing would
    // start the server.
    const int lock = ::open(QFile::encodeName(watcherLockFile()).constData(), O_RDONLY | O_CLOEXEC);
    // The file is opened without being created: when it does not exist there is no script to wait
    // for, and the server is started at once.
    if (lock >= 0) {
        QElapsedTimer timer;
        timer.start();
        bool free = false;
        while (!(free = ::flock(lock, LOCK_EX | LOCK_NB) == 0) && timer.elapsed() < 30000)
            QThread::msleep(50);
        ::close(lock); // also lets the lock go
        // Getting the lock proved that the old script had ended; it was given back at once because
        // the new script needs it.
        if (!free) {
            setError(error, QStringLiteral("O serviço do banco de dados não liberou a pasta %1.").arg(options_.baseDir));
            return false;
        }
    }
    return start(error);
}

unsigned LocalDatabaseServer::freeLoopbackPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return 0;
    // The port stays 0, which makes bind() pick a free one; getsockname() then reads back which.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    unsigned port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
        port = ntohs(addr.sin_port);
    ::close(fd);
    // The socket is already closed, so the port is not reserved: another program may take it
    // before the caller does.
    return port;
}
