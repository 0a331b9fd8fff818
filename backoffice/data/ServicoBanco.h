#pragma once

#include "LocalDatabaseServer.h"

#include <QString>

namespace Kordane {

// The local database service, in place of the Windows service "mysql_Orvia": our own
// MariaDB server in the install folder's mysql folder, started through the watching
// script servico-banco.sh of the install folder, which restarts it after a failure
// as the recovery policy (servico.ini of the server's folder) says.
class ServicoBanco {
public:
    // The service states in the numbers of the Windows service manager.
    enum Estado {
        Desconhecido = 0, // no server made in the folder, or its state unreadable
        Parado = 1,
        IniciandoSe = 2,  // the process lives but does not answer yet
        EmExecucao = 4,
    };

    static inline const QString Nome = QStringLiteral("mysql_Orvia");
    static inline const QString Descricao = QStringLiteral("Servico do Tavory Orvia");
    // Reset of the failure count after 86400 s; restart 15 s after the first failure,
    // 30 s after the second; nothing after the third.
    static constexpr int ZerarSegundos = 86400;
    static inline const QString Acoes = QStringLiteral("restart/15000/restart/30000//1000");

    explicit ServicoBanco(LocalDatabaseServer servidor);
    // The installation's server: <install>/mysql, on the port of the installation's
    // connection settings, watched by <install>/servico-banco.sh.
    static ServicoBanco daInstalacao();

    const LocalDatabaseServer& servidor() const { return servidor_; }
    QString arquivoPolitica() const;

    // Never blocks for more than a short probe of the server's port.
    Estado estado() const;
    // Makes the server's option file, then starts the watching script, hidden and
    // not awaited; the script makes the data folder when there is none and runs the
    // server. False when it could not even be started; nothing is shown.
    bool instalaEInicia();
    // Writes the recovery policy and the description for the watching script; false
    // when the file could not be written.
    bool configuraRecuperacao();

private:
    LocalDatabaseServer servidor_;
};

} // namespace Kordane
