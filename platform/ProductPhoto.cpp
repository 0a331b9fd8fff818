/*
 * Builds photo paths from a barcode, giving an empty path when a part is unfit as a file name.
 */
#include "ProductPhoto.h"

#include "DbConnection.h"
#include "IniFile.h"
#include "NetworkMode.h"
#include "Paths.h"

namespace ProductPhoto {

namespace {

QString fileName(const QString& barcode) {
    const QString name = barcode + QStringLiteral(".jpg");
    return Paths::isPlainFileName(barcode) && Paths::isPlainFileName(name) ? name : QString();
}

} // namespace

QString localPath(const QString& barcode) {
    const QString name = fileName(barcode);
    return name.isEmpty() ? QString() : Paths::productPhotosDir() + QLatin1Char('/') + name;
}

QString serverPath(const QString& host, const QString& barcode) {
    const QString folder =
        IniFile(Paths::installationSettingsFile()).readString(QStringLiteral("rede"), QStringLiteral("PastaFotosServidor"));
    // Tested before the host, so a station without the setting gets its own folder even when the
    // host is unfit for a path.
    if (folder.isEmpty())
        return localPath(barcode);
    const QString name = fileName(barcode);
    if (name.isEmpty() || !Paths::isPlainFileName(host))
        return QString();
    // The replacement works on a copy of the setting: "/mnt/%1/fotos" with host "loja" becomes
    // "/mnt/loja/fotos" before the conversion.
    QString path = Paths::fromWindows(QString(folder).replace(QStringLiteral("%1"), host));
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path + name;
}

QString forEntry(const Db::Connection& connection, const QString& barcode) {
    return NetworkMode::isActive(connection) ? serverPath(connection.settings().host, barcode) : localPath(barcode);
}

} // namespace ProductPhoto
