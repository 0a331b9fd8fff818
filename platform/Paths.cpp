/*
 * Maps file locations written as paths on Windows drive C: to paths under a root folder of the
 * running machine. The location functions each pass one fixed path to the mapper, which puts the
 * root in place of the drive. The root is worked out again on each mapping, and nothing here
 * creates a file or checks that it exists.
 */
#include "Paths.h"

#include <QCoreApplication>
#include <QDir>

namespace Paths {

QString root()
{
    const QString configured = qEnvironmentVariable("TAVORY_ROOT");
    if (configured.isEmpty())
        return QDir::cleanPath(QDir::homePath());
    // A relative value is resolved against the current directory, so changing that directory would
    // move the mapped locations.
    return QDir::cleanPath(QDir(configured).absolutePath());
}

QString fromWindows(const QString& windowsPath)
{
    QString path = windowsPath;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // The slash after the colon is required, so "C:file" is left as it is. The size test comes
    // first because it guards the indexing.
    const bool onDriveC = path.size() >= 3 && (path[0] == QLatin1Char('C') || path[0] == QLatin1Char('c'))
        && path[1] == QLatin1Char(':') && path[2] == QLatin1Char('/');
    if (!onDriveC)
        return path;
    const QString base = root();
    // Drops "C:/". With /srv/loja as root, C:\A\b.ini leaves A/b.ini and gives /srv/loja/A/b.ini;
    // with / as root it gives /A/b.ini, without a double slash.
    const QString rest = path.mid(3);
    if (rest.isEmpty())
        return base;
    // Only the file system's own root keeps its trailing slash.
    return base.endsWith(QLatin1Char('/')) ? base + rest : base + QLatin1Char('/') + rest;
}

QString installDir()
{
    return fromWindows(QStringLiteral("C:\\TavoryOrvia"));
}

QString configIni()
{
    return fromWindows(QStringLiteral("C:\\TavoryOrvia\\Cofiguracao.ini"));
}

QString cashDeskIni()
{
    return fromWindows(QStringLiteral("C:\\TavoryOrvia\\NCaixa.ini"));
}

QString pointOfSaleConfigIni()
{
    // Same file name as configIni() but in another folder, so the two hold separate settings.
    return fromWindows(QStringLiteral("C:\\RoviroZUR-Pro\\Cofiguracao.ini"));
}

QString backupDir()
{
    return fromWindows(QStringLiteral("C:\\TavoryOrvia-Backup"));
}

QString databaseDir()
{
    return fromWindows(QStringLiteral("C:\\TavoryOrvia\\mysql"));
}

QString installationSettingsFile()
{
    return fromWindows(QStringLiteral("C:\\TavoryOrvia\\instalacao.ini"));
}

QString supervisionIni()
{
    return fromWindows(QStringLiteral("C:\\TavoryOrvia\\Supervisao.ini"));
}

QString logoFile()
{
    return fromWindows(QStringLiteral("C:\\TavoryOrvia\\images\\logo.jpg"));
}

QString logoCopyFile()
{
    return fromWindows(QStringLiteral("C:\\TavoryOrvia\\logo.jpg"));
}

QString updaterDir()
{
    return fromWindows(QStringLiteral("C:\\TavoryOrvia\\Atualizador"));
}

QString productPhotosDir()
{
    return fromWindows(QStringLiteral("C:\\TavoryOrvia\\imgProdutos"));
}

QString programDir()
{
    return QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
}

bool isPlainFileName(const QString& name)
{
    // The backslash is refused even where a file system allows it in names, because fromWindows()
    // would turn it into a folder separator.
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(u'\0'));
}

} // namespace Paths
