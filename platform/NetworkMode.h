#pragma once

#include "DbConnection.h"

#include <QString>

// Network mode: a station whose own table `rede` holds the server's address works on
// that server's database as user "root2" instead of on its own server.
//
// The accounts' passwords are settings of the installation (instalacao.ini):
// [banco] Senha for "root" on the station's own server, [rede] Senha for "root2" on
// the shop's server. Both are empty unless the installation sets them.
namespace NetworkMode {

// The address kept in the first row of `rede` on this connection's database; empty
// when there is no row or its IP is NULL, empty or blank.
QString storedAddress(Db::Connection& connection);

// Settings that reach the shop's server at an address, as "root2".
Db::ConnectionSettings serverSettings(const Db::ConnectionSettings& current, const QString& address);
// Settings that reach the station's own server, as "root".
Db::ConnectionSettings localSettings(const Db::ConnectionSettings& current);

// A station is in network mode while its connection's host is not "localhost".
inline bool isActive(const Db::Connection& connection) { return !connection.settings().isLocal(); }

enum class LoginOutcome {
    Local,         // no address stored: the connection stays on this server
    Network,       // switched to the server at the stored address
    NetworkFailed, // the server did not answer: back on this server, the address kept
};

// The rule both logins apply when they are shown: read the stored address on the
// current (local) connection and, when there is one, reopen the connection on it.
// Shows nothing: each login shows its own message for the outcome. A failure to
// reach even the local server afterwards is thrown as Db::Error.
LoginOutcome applyLoginRule(Db::Connection& connection);

} // namespace NetworkMode
