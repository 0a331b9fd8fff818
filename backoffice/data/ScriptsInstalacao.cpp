#include "ScriptsInstalacao.h"

#include "Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace Kordane {

namespace ScriptsInstalacao {

QStringList nomes() { return {ServicoBanco, FazerBackup, SairDaRede}; }

QString caminho(const QString& nome) { return Paths::installDir() + u'/' + nome; }

bool instalaFaltantes() {
    bool ok = QDir().mkpath(Paths::installDir());
    for (const QString& nome : nomes()) {
        const QString destino = caminho(nome);
        if (QFileInfo::exists(destino))
            continue;
        QFile origem(QStringLiteral(":/instalacao/") + nome);
        QSaveFile arquivo(destino);
        if (!origem.open(QIODevice::ReadOnly) || !arquivo.open(QIODevice::WriteOnly) ||
            arquivo.write(origem.readAll()) < 0 || !arquivo.commit()) {
            ok = false;
            continue;
        }
        // Run with /bin/sh; executable for a person starting one by hand, writable
        // by the installation's owner only.
        QFile::setPermissions(destino, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                           QFileDevice::ReadGroup | QFileDevice::ExeGroup |
                                           QFileDevice::ReadOther | QFileDevice::ExeOther);
    }
    return ok;
}

} // namespace ScriptsInstalacao

} // namespace Kordane
