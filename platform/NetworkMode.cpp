/*
 * Chooses which database server a station's connection works on. Settings for either server start
 * as a copy of the current ones with host, user and password replaced, so the other fields carry
 * over. The login rule must read the stored address before it switches, because afterwards the
 * same query would run on the other server.
 */
#include "NetworkMode.h"

#include "IniFile.h"
#include "Paths.h"

namespace NetworkMode {

QString storedAddress(Db::Connection& connection) {
    const Db::ResultSet rows = connection.select(QStringLiteral("select id, IP from rede order by id limit 1"));
    if (rows.empty())
        return QString();
    return rows.rows[0][u"IP"].toString().trimmed();
}

Db::ConnectionSettings serverSettings(const Db::ConnectionSettings& current, const QString& address) {
    Db::ConnectionSettings s = current;
    const IniFile ini(Paths::installationSettingsFile());
    s.host = address.trimmed();
    s.user = ini.readString(QStringLiteral("rede"), QStringLiteral("Usuario"), QStringLiteral("root2"));
    s.password = ini.readString(QStringLiteral("rede"), QStringLiteral("Senha"), QString());
    return s;
}

Db::ConnectionSettings localSettings(const Db::ConnectionSettings& current) {
    Db::ConnectionSettings s = current;
    // The account is read again from the installation, since the current settings may hold the one
    // used on the shop's server.
    const Db::ConnectionSettings installed = Db::ConnectionSettings::fromInstallation();
    s.host = QStringLiteral("localhost");
    s.user = installed.user;
    s.password = installed.password;
    return s;
}

LoginOutcome applyLoginRule(Db::Connection& connection) {
    // This query is outside the try block, so an error in it reaches the caller and is not
    // reported as NetworkFailed.
    const QString address = storedAddress(connection);
    if (address.isEmpty())
        return LoginOutcome::Local;
    // Taken before setSettings replaces them, as the fallback is built from them too.
    const Db::ConnectionSettings local = connection.settings();
    try {
        connection.setSettings(serverSettings(local, address));
        connection.open();
        return LoginOutcome::Network;
    } catch (const Db::Error&) {
        connection.setSettings(localSettings(local));
        connection.open();
        return LoginOutcome::NetworkFailed;
    }
}

} // namespace NetworkMode
