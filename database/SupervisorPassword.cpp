/*
 * Keeps a password hash in either of two INI files and decides which one counts. Reads pass
 * through hashOrEmpty, so a value that is not in the hash form is treated as absent, and current
 * then falls back to the installation's default. Both store functions go through storeHash, which
 * refuses an empty password and hands the finished hash to writeOwnerOnly. Passwords::initialize
 * has to run before any of this.
 */
#include "SupervisorPassword.h"

#include "IniFile.h"
#include "InstallationSettings.h"
#include "Passwords.h"
#include "Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace SupervisorPassword {

namespace {

const QString kDados = QStringLiteral("Dados");
const QString kSupervisao = QStringLiteral("Supervisao");
const QString kSenhaPadrao = QStringLiteral("SenhaPadrao");

QString hashOrEmpty(const QString& value) { return Passwords::isHash(value) ? value : QString(); }

// Returns false so that a caller can set the reason and leave in one statement; error may be null.
bool fail(QString* error, const QString& text) {
    if (error)
        *error = text;
    return false;
}

// The file is made readable by its owner only before the hash goes into it (an
// existing one is narrowed too); the write's temporary file takes its permissions.
bool writeOwnerOnly(const QString& path, const QString& section, const QString& key, const QString& value,
                    QString* error) {
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        return fail(error, QStringLiteral("Não foi possível criar a pasta %1").arg(folder));
    const QByteArray name = QFile::encodeName(path);
    // O_EXCL creates the file with owner-only permissions from its first moment. EEXIST is the
    // ordinary case of a file already there, which the steps below check and narrow.
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd >= 0) {
        ::close(fd);
    } else if (errno != EEXIST) {
        return fail(error, QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                               .arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    }
    struct stat info {};
    // lstat does not follow links, so a symbolic link is refused here just like a folder.
    if (::lstat(name.constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return fail(error, QStringLiteral("Não foi possível gravar o arquivo %1").arg(path));
    // Only the permission bits are compared: an existing file with 0644 is changed to 0600, and
    // one already at 0600 is left alone.
    if ((info.st_mode & 0777) != (S_IRUSR | S_IWUSR) && ::chmod(name.constData(), S_IRUSR | S_IWUSR) != 0)
        return fail(error, QStringLiteral("Não foi possível proteger o arquivo %1: %2")
                               .arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    return IniFile(path).writeString(section, key, value, error);
}

bool storeHash(const QString& path, const QString& section, const QString& key, const QString& password,
               QString* error) {
    // Tested before hashing, because the hash of an empty text would look like any other stored
    // hash.
    if (password.isEmpty())
        return fail(error, QStringLiteral("A senha mestre não pode ser vazia."));
    return writeOwnerOnly(path, section, key, Passwords::makeExactHash(password), error);
}

} // namespace

QString installationDefault() { return hashOrEmpty(InstallationSettings::value(kSupervisao, kSenhaPadrao)); }

QString current() {
    // Read under keyM, written under KeyM: one key, as INI keys ignore case.
    const QString own = hashOrEmpty(IniFile(Paths::supervisionIni()).readString(kDados, QStringLiteral("keyM")).trimmed());
    // A value in Supervisao.ini that is not a hash also ends up here as empty, so the default
    // applies then too.
    return own.isEmpty() ? installationDefault() : own;
}

bool matches(const QString& typed, const QString& hash) {
    return !hash.isEmpty() && Passwords::matchesExactHash(typed, hash);
}

bool store(const QString& password, QString* error) {
    return storeHash(Paths::supervisionIni(), kDados, QStringLiteral("KeyM"), password, error);
}

bool storeInstallationDefault(const QString& password, QString* error) {
    return storeHash(Paths::installationSettingsFile(), kSupervisao, kSenhaPadrao, password, error);
}

} // namespace SupervisorPassword
