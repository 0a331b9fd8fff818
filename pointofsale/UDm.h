#pragma once

#include "DbConnection.h"
#include "DbQuery.h"

#include <functional>
#include <memory>

namespace Pellion {

// The point of sale's data module: the one database connection of the program and
// the datasets the windows share. It is made first and lives for the whole run.
class TDmDados {
public:
    // Connects while it is made, before any window exists; a connection that cannot
    // be opened is thrown as Db::Error.
    explicit TDmDados(const Db::ConnectionSettings& settings);
    TDmDados(const TDmDados&) = delete;
    TDmDados& operator=(const TDmDados&) = delete;

    // The module as the program's start makes it. While the connection cannot be
    // opened (the station may have come up before its server) the cashier is asked
    // whether to try again, the settings read again at each try; nullptr once the
    // cashier answers "Não".
    static std::unique_ptr<TDmDados> criaNoInicio(const std::function<Db::ConnectionSettings()>& settings);

    // Every query of every window of the point of sale runs on it. Network mode
    // points it at the shop's server when the login is shown.
    Db::Connection ConexaoA;

    // The rows of usuario read at login for the typed name; its current row is the
    // user whose password passed.
    Db::Query QLogin;
    // Scratch query: the sales screen sets its text for each insert or update.
    Db::Query Q_executa;
    // The shop's company row (the first row), every column but the picture.
    Db::Query tb_empresa;
    // The address of network mode (first row of rede). The login reads it through
    // the network-mode rule, which runs this same statement.
    Db::Query ZtblRede;
};

} // namespace Pellion
