#pragma once

#include <QString>
#include <QStringList>

namespace Kordane {

// The shell scripts that the install folder holds: the database service's watcher,
// the daily backup and the exit from network mode. The program carries them and
// puts back the ones missing from the install folder; a script already there is
// left as it is.
namespace ScriptsInstalacao {

inline const QString ServicoBanco = QStringLiteral("servico-banco.sh");
inline const QString FazerBackup = QStringLiteral("Fazer Backup.sh");
inline const QString SairDaRede = QStringLiteral("Sair da rede.sh");

QStringList nomes();
// Path of a script in the install folder.
QString caminho(const QString& nome);
// Writes the missing scripts into the install folder; false when one could not be
// written. Never asks and never shows anything.
bool instalaFaltantes();

} // namespace ScriptsInstalacao

} // namespace Kordane
