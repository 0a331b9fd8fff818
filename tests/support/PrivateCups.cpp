/*
 * Runs a cupsd configured entirely from a temporary folder and points this process's print clients
 * at its socket. The constructor finds the program; start() lays out the folders, settings and
 * queues, launches the child and polls the socket. The environment changes only after the server
 * answers, so a failed start leaves it as it was and leaves its reason in error_. Jobs pass from
 * cupsd to the backend script, which writes them under saida, where printed(), options() and
 * anythingPrinted() look. The destructor puts the environment back, then ends the server.
 */
#include "PrivateCups.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QThread>

#include <cups/cups.h>

#include <csignal>
#include <cstring>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// False when the file cannot be opened or takes fewer bytes than given. Permissions are set once
// the text is written; the empty default leaves those the system gave the new file.
bool writeFile(const QString& path, const QByteArray& text, QFile::Permissions permissions = {}) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size())
        return false;
    f.close();
    return permissions == QFile::Permissions() || f.setPermissions(permissions);
}

// The printer of every test queue: each job lands whole in the file its address
// names, beside the options it came with.
const QByteArray kBackend = R"sh(#!/bin/sh
[ $# -eq 0 ] && exit 0
saida="${DEVICE_URI#arquivo:}"
printf '%s\n' "$5" > "$saida.opcoes"
if [ -n "$6" ]; then cat "$6"; else cat; fi > "$saida.parcial" && mv "$saida.parcial" "$saida"
)sh";

// A text printer's driver: plain text is what the printer takes, passed on as it is.
const QByteArray kTextDriver = R"ppd(*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "TEXTO.PPD"
*Manufacturer: "Teste"
*Product: "(Impressora de texto)"
*ModelName: "Impressora de texto"
*ShortNickName: "Impressora de texto"
*NickName: "Impressora de texto"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: False
*DefaultColorSpace: Gray
*cupsFilter: "text/plain 0 -"
*OpenUI *PageSize: PickOne
*DefaultPageSize: A4
*PageSize A4/A4: "<</PageSize[595 842]>>setpagedevice"
*CloseUI: *PageSize
*DefaultImageableArea: A4
*ImageableArea A4/A4: "0 0 595 842"
*DefaultPaperDimension: A4
*PaperDimension A4/A4: "595 842"
)ppd";

// Whether a server listens on the socket.
bool answers(const QString& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    // An equal length is refused too: the name needs one byte more for its closing zero, which the
    // zeroed structure supplies. A path such as /tmp/orvia-cups-XXXXXX/cups.sock takes 32 bytes of
    // the 108 that Linux allows.
    if (name.size() >= static_cast<qsizetype>(sizeof address.sun_path))
        return false;
    std::memcpy(address.sun_path, name.constData(), static_cast<size_t>(name.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    // Connecting, rather than looking for the file, tells a listening server from a socket file
    // that nobody serves.
    const bool connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return connected;
}

} // namespace

PrivateCups::PrivateCups(const std::vector<Queue>& queues) {
    // The sbin folders come first because an ordinary user's PATH often lacks them; PATH is the
    // second try. If both fail, cupsd_ stays empty and installed() is false.
    cupsd_ = QStandardPaths::findExecutable(QStringLiteral("cupsd"), {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
    if (cupsd_.isEmpty())
        cupsd_ = QStandardPaths::findExecutable(QStringLiteral("cupsd"));
    if (cupsd_.isEmpty()) {
        error_ = QStringLiteral("cupsd is not installed (Debian package cups-daemon)");
        return;
    }
    // Short path: the socket's path must stay under the system's limit.
    dir_ = std::make_unique<QTemporaryDir>(QStringLiteral("/tmp/orvia-cups-XXXXXX"));
    if (!dir_->isValid() || !start(queues)) {
        // start() gives a reason only when cupsd itself failed. A folder, link or file that could
        // not be made returns false with error_ empty, and gets this general text.
        if (error_.isEmpty())
            error_ = QStringLiteral("the print server's folder could not be made");
        return;
    }
    // The clients of this process: this server only, no setting of the user's.
    setEnvironment("CUPS_SERVER", QFile::encodeName(dir_->filePath(QStringLiteral("cups.sock"))));
    setEnvironment("CUPS_SERVERROOT", QFile::encodeName(clientFolder() + QStringLiteral("/cliente")));
    setEnvironment("HOME", QFile::encodeName(home()));
    // An empty value removes the variable, so no default queue of the user's is picked up from it.
    setEnvironment("LPDEST", QByteArray());
    setEnvironment("PRINTER", QByteArray());
    // Null drops any server set earlier in the library, so that the default is worked out again
    // from the CUPS_SERVER just set.
    cupsSetServer(nullptr);
}

PrivateCups::~PrivateCups() {
    for (const auto& [name, saved] : savedEnvironment_) {
        if (saved.first)
            qputenv(name.constData(), saved.second);
        else
            qunsetenv(name.constData());
    }
    // Must follow the restoring above, or the library could settle again on the socket of the
    // server about to end.
    cupsSetServer(nullptr);
    if (process_ && process_->state() != QProcess::NotRunning) {
        // A polite end gets 10 seconds, then a hard kill gets 5 more. The folder outlives the
        // process, as dir_ is declared before process_ and so destroyed after it.
        process_->terminate();
        if (!process_->waitForFinished(10000)) {
            process_->kill();
            process_->waitForFinished(5000);
        }
    }
}

void PrivateCups::setEnvironment(const char* name, const QByteArray& value) {
    // Only the first change of a name is saved, so a second call cannot overwrite the user's value
    // with one of ours. The flag tells an unset variable from one set to nothing.
    if (!savedEnvironment_.count(name))
        savedEnvironment_[name] = {qEnvironmentVariableIsSet(name), qgetenv(name)};
    if (value.isEmpty())
        qunsetenv(name);
    else
        qputenv(name, value);
}

// The print library reads the home and client folders once per process: they are the
// same for every server of the process, and emptied of what an earlier one left.
QString PrivateCups::clientFolder() {
    static QTemporaryDir folder(QStringLiteral("/tmp/orvia-cups-clientes-XXXXXX"));
    return folder.path();
}

QString PrivateCups::home() const { return clientFolder() + QStringLiteral("/home"); }

QString PrivateCups::outputOf(const QString& queue) const {
    return dir_->filePath(QStringLiteral("saida/") + queue);
}

bool PrivateCups::start(const std::vector<Queue>& queues) {
    const QString d = dir_->path();
    QDir root(d);
    for (const char* folder : {"spool", "tmp", "cache", "state", "log", "ppd", "bin/backend", "saida"})
        if (!root.mkpath(QString::fromLatin1(folder)))
            return false;
    // Removes the folder itself as well; mkpath() below brings it back at the same path, which the
    // print library may already have remembered.
    QDir(clientFolder()).removeRecursively();
    if (!QDir().mkpath(home()) || !QDir().mkpath(clientFolder() + QStringLiteral("/cliente")))
        return false;
    // The server's programs are the system's, but for the printers' backend.
    for (const char* folder : {"filter", "daemon", "notifier"})
        if (!QFile::link(QStringLiteral("/usr/lib/cups/") + QLatin1String(folder),
                         d + QStringLiteral("/bin/") + QLatin1String(folder)))
            return false;
    // Owner-only: a server run by root then runs it as root, and writes where we read.
    if (!writeFile(d + QStringLiteral("/bin/backend/arquivo"), kBackend,
                   QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return false;

    QByteArray files = "ServerRoot " + QFile::encodeName(d) + "\n";
    // Each pair becomes one line with an absolute path: RequestRoot and spool give "RequestRoot",
    // a space, the folder, then "/spool". Whatever the server writes at these places stays in the
    // test's folder.
    for (const auto& [key, folder] : std::vector<std::pair<const char*, const char*>>{{"RequestRoot", "spool"},
                                                                                       {"TempDir", "tmp"},
                                                                                       {"CacheDir", "cache"},
                                                                                       {"StateDir", "state"},
                                                                                       {"ServerBin", "bin"},
                                                                                       {"AccessLog", "log/access_log"},
                                                                                       {"ErrorLog", "log/error_log"},
                                                                                       {"PageLog", "log/page_log"},
                                                                                       {"Printcap", "printcap"}})
        files += QByteArray(key) + ' ' + QFile::encodeName(d) + '/' + folder + '\n';
    files += "DataDir /usr/share/cups\n";
    // The socket is the one Listen line, so no network port is opened and servers of several tests
    // cannot collide. The policy asks for no login, so a test can print as whichever user runs it.
    const QByteArray conf = "Listen " + QFile::encodeName(d) + "/cups.sock\n"
                            "Browsing No\nDefaultShared No\nWebInterface No\nLogLevel warn\n"
                            "<Location />\nOrder allow,deny\nAllow all\n</Location>\n"
                            "<Policy default>\n<Limit All>\nOrder deny,allow\n</Limit>\n</Policy>\n";
    QByteArray printers;
    for (const Queue& q : queues) {
        const QByteArray name = q.name.toUtf8();
        const QByteArray tag = q.isDefault ? "DefaultPrinter" : "Printer";
        // The address carries the full output path. For a queue "caixa" it is "arquivo:" followed
        // by the folder and "/saida/caixa"; the scheme selects the backend script of that name,
        // which strips the prefix and writes to the rest. Hence outputOf() must give the same path
        // here and when the tests read.
        printers += '<' + tag + ' ' + name + ">\nDeviceURI arquivo:" + QFile::encodeName(outputOf(q.name)) +
                    "\nState Idle\nAccepting " + (q.accepting ? "Yes" : "No") + "\nShared No\n</" + tag + ">\n";
        // The server finds a queue's driver by name in the ppd folder; a Raw queue gets no such
        // file.
        if (q.kind == Queue::Kind::TextDriver &&
            !writeFile(d + QStringLiteral("/ppd/") + q.name + QStringLiteral(".ppd"), kTextDriver))
            return false;
    }
    if (!writeFile(d + QStringLiteral("/cups-files.conf"), files) || !writeFile(d + QStringLiteral("/cupsd.conf"), conf) ||
        !writeFile(d + QStringLiteral("/printers.conf"), printers, QFile::ReadOwner | QFile::WriteOwner))
        return false;

    process_ = std::make_unique<QProcess>();
    process_->setProgram(cupsd_);
    // With -f the server stays in the foreground, so process_ is the server itself and the
    // destructor's signals reach it. Both settings files are named, so none of the system's is
    // read.
    process_->setArguments({QStringLiteral("-f"), QStringLiteral("-c"), d + QStringLiteral("/cupsd.conf"),
                            QStringLiteral("-s"), d + QStringLiteral("/cups-files.conf")});
    process_->setProcessChannelMode(QProcess::MergedChannels);
    // Ends with the test program, however it ends: no server is left behind.
    process_->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    // The kernel ties the death signal to the thread that starts the child: built in a short-lived
    // thread, the server would be killed when that thread ends.
    process_->start();
    // Joins the child's output with its error log; a log that cannot be opened counts as empty.
    const auto why = [&] {
        QFile log(d + QStringLiteral("/log/error_log"));
        const QByteArray logged = log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
        return QStringLiteral("cupsd did not start: ") + QString::fromLocal8Bit(process_->readAll() + logged);
    };
    if (!process_->waitForStarted(10000)) {
        error_ = why();
        return false;
    }
    QElapsedTimer clock;
    clock.start();
    // A started process is not yet a listening one, so the socket is tried every 50 ms for up to
    // 30 seconds.
    while (clock.elapsed() < 30000) {
        if (process_->state() == QProcess::NotRunning) {
            error_ = why();
            return false;
        }
        if (answers(d + QStringLiteral("/cups.sock")))
            return true;
        QThread::msleep(50);
    }
    error_ = why();
    return false;
}

QByteArray PrivateCups::printed(const QString& queue, int timeoutMs) const {
    QElapsedTimer clock;
    clock.start();
    // Looks at least once, even with a timeout of 0. The backend writes to a .parcial file and
    // renames it when complete, so a file under the final name is never half a job. An empty job
    // and no job both give an empty result.
    do {
        QFile f(outputOf(queue));
        if (f.open(QIODevice::ReadOnly))
            return f.readAll();
        QThread::msleep(50);
    } while (clock.elapsed() < timeoutMs);
    return QByteArray();
}

bool PrivateCups::anythingPrinted(const QString& queue) const {
    // Does not wait. The .parcial file counts too, so a job still arriving, or one cut short, is
    // noticed.
    return QFile::exists(outputOf(queue)) || QFile::exists(outputOf(queue) + QStringLiteral(".parcial"));
}

QString PrivateCups::options(const QString& queue) const {
    // Does not wait either, so call it after printed() has returned the job: the backend writes
    // the options before the job's bytes. Trimming takes off the newline the script adds.
    QFile f(outputOf(queue) + QStringLiteral(".opcoes"));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed() : QString();
}
