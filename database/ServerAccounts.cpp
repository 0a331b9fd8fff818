/*
 * Writes the database server's accounts straight into its grant tables and keeps their passwords
 * in step with the settings file. The two ensure functions take a password from that file, where
 * one is made if missing, and then bring the server into line with it; the network account gets
 * its password from the caller instead. Every change to the grant tables ends with "flush
 * privileges", since the server goes on using the privileges it has in memory until it reloads
 * them. The address helpers work on IPv4 addresses as 32-bit numbers in host byte order, and turn
 * typed text or an interface's address into the host masks those accounts are limited to.
 */
#include "ServerAccounts.h"

#include "IniFile.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStringList>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>

namespace ServerAccounts {

namespace {

// A dotted IPv4 address in its plain form ("192.168.0.10"), or nothing.
std::optional<quint32> ipv4(const QString& text) {
    // The form only limits each part to three digits, so 999 gets this far and is refused by the
    // 255 check below.
    static const QRegularExpression form(QStringLiteral("^\\d{1,3}(\\.\\d{1,3}){3}$"));
    if (!form.match(text).hasMatch())
        return std::nullopt;
    quint32 value = 0;
    for (const QString& part : text.split(u'.')) {
        const int n = part.toInt();
        if (n > 255)
            return std::nullopt;
        value = (value << 8) | static_cast<quint32>(n);
    }
    return value;
}

QString dotted(quint32 v) {
    return QStringLiteral("%1.%2.%3.%4").arg(v >> 24).arg((v >> 16) & 255).arg((v >> 8) & 255).arg(v & 255);
}

int prefixOf(quint32 mask) {
    int bits = 0;
    while (bits < 32 && (mask & (0x80000000u >> bits)))
        ++bits;
    // The test for 32 comes first because shifting a 32-bit value by 32 is undefined.
    return (bits == 32 || (mask << bits) == 0) ? bits : -1;
}

// Prefix 0 is handled apart, as it would shift by 32; 24 gives 0xFFFFFF00.
quint32 maskOf(int prefix) { return prefix == 0 ? 0 : 0xFFFFFFFFu << (32 - prefix); }

} // namespace

QString newPassword() {
    // I, O, l, 0 and 1 are left out, being easy to confuse when a password is read or copied by
    // hand.
    static const QString alphabet = QStringLiteral("ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789");
    QString password;
    for (int i = 0; i < 24; ++i)
        password += alphabet[static_cast<qsizetype>(QRandomGenerator::system()->bounded(alphabet.size()))];
    return password;
}

void setRootPassword(Db::Connection& root, const QString& password) {
    // json_set replaces just these three keys, so the rest of each root account's Priv, such as
    // its global rights, stays. With no condition on Host, root's accounts for all hosts get the
    // same password.
    root.execute(QStringLiteral("update mysql.global_priv set Priv = json_set(Priv, '$.plugin', 'mysql_native_password', "
                                "'$.authentication_string', password(:S), '$.password_last_changed', unix_timestamp()) "
                                "where User = 'root'"),
                 {{QStringLiteral("S"), password}});
    root.execute(QStringLiteral("flush privileges"));
}

namespace {

// The password of an account kept in Senha of the section; a new one is made and
// written when there is none. Written first: a password set on the server and then
// lost would lock the installation out; one written and not yet set is set on the next
// run. Empty when it could not be written.
QString keptPassword(const QString& settingsFile, const QString& section, QString* error) {
    const IniFile settings(settingsFile);
    QString password = settings.readString(section, QStringLiteral("Senha"));
    if (password.isEmpty()) {
        password = newPassword();
        if (!settings.writeString(section, QStringLiteral("Senha"), password, error))
            return QString();
    }
    return password;
}

} // namespace

// Tries the kept password first, so a server that already has it is left unchanged. Only a refused
// login leads to the attempt with an empty password; any other error, such as a server that does
// not answer, is reported at once.
bool ensureRootPassword(const Db::ConnectionSettings& server, const QString& settingsFile, QString* error) {
    const QString password = keptPassword(settingsFile, QStringLiteral("banco"), error);
    if (password.isEmpty())
        return false;
    Db::ConnectionSettings withPassword = server;
    withPassword.password = password;
    withPassword.problem.clear();
    try {
        Db::Connection(withPassword).open();
        return true;
    } catch (const Db::Error& e) {
        if (e.code() != Db::ErrorCode::AccessDenied) {
            if (error)
                *error = e.text();
            return false;
        }
    }
    Db::ConnectionSettings empty = withPassword;
    empty.password.clear();
    try {
        Db::Connection root(empty);
        setRootPassword(root, password);
        return true;
    } catch (const Db::Error& e) {
        // Reached when the empty password is refused too, or when setting the new one fails.
        if (error)
            *error = QStringLiteral("O servidor recusou a senha de root de %1: %2").arg(settingsFile, e.text());
        return false;
    }
}

std::optional<QString> hostMask(const QString& typed) {
    const QString t = typed.trimmed();
    const QStringList parts = t.split(u'/');
    if (parts.size() > 2)
        return std::nullopt;
    const std::optional<quint32> address = ipv4(parts[0]);
    if (!address)
        return std::nullopt;
    if (parts.size() == 1)
        return dotted(*address);
    int prefix = -1;
    // A dotted mask is tried first; "24" does not have that form and falls through to the prefix
    // test. A mask with gaps gives -1, which the range check below refuses.
    if (const std::optional<quint32> mask = ipv4(parts[1]))
        prefix = prefixOf(*mask);
    else if (QRegularExpression(QStringLiteral("^\\d{1,2}$")).match(parts[1]).hasMatch())
        prefix = parts[1].toInt();
    if (prefix < 8 || prefix > 32)
        return std::nullopt;
    if (prefix == 32)
        return dotted(*address);
    // The host bits are cleared because the server compares the client's masked address with this
    // one; with bits left over, no client would match.
    return dotted(*address & maskOf(prefix)) + u'/' + dotted(maskOf(prefix));
}

QString localNetworkOf(const QString& address) {
    const std::optional<quint32> wanted = ipv4(address.trimmed());
    if (!wanted)
        return QString();
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0)
        return QString();
    QString network;
    for (ifaddrs* i = list; i && network.isEmpty(); i = i->ifa_next) {
        // An interface may have no address at all, and the casts below hold for AF_INET entries
        // only.
        if (!i->ifa_addr || !i->ifa_netmask || i->ifa_addr->sa_family != AF_INET)
            continue;
        // The system gives addresses in network byte order, while ipv4() builds its number in host
        // order.
        const quint32 a = ntohl(reinterpret_cast<sockaddr_in*>(i->ifa_addr)->sin_addr.s_addr);
        const quint32 m = ntohl(reinterpret_cast<sockaddr_in*>(i->ifa_netmask)->sin_addr.s_addr);
        if (a == *wanted && prefixOf(m) >= 0)
            network = dotted(a & m) + u'/' + QString::number(prefixOf(m));
    }
    ::freeifaddrs(list);
    return network;
}

void makeNetworkAccount(Db::Connection& root, const QString& hostMask, const QString& password,
                        const QString& database) {
    Db::Transaction t(root);
    // Rows go by user name whatever their host, so an account made for an earlier mask does not
    // stay beside the new one.
    root.execute(QStringLiteral("delete from mysql.global_priv where User = 'root2'"));
    root.execute(QStringLiteral("delete from mysql.db where User = 'root2'"));
    // Access 0 means no global rights; what the account may do comes from the mysql.db row
    // inserted next.
    root.execute(QStringLiteral("insert into mysql.global_priv (Host, User, Priv) values (:H, 'root2', "
                                "json_object('access', 0, 'plugin', 'mysql_native_password', 'authentication_string', "
                                "password(:S), 'password_last_changed', unix_timestamp()))"),
                 {{QStringLiteral("H"), hostMask}, {QStringLiteral("S"), password}});
    root.execute(QStringLiteral("insert into mysql.db (Host, Db, User, Select_priv, Insert_priv, Update_priv, "
                                "Delete_priv) values (:H, :D, 'root2', 'Y', 'Y', 'Y', 'Y')"),
                 {{QStringLiteral("H"), hostMask}, {QStringLiteral("D"), database}});
    t.commit();
    root.execute(QStringLiteral("flush privileges"));
}

// A value of blanks counts as unset. The name is not checked here but in makeRestoreAccount().
QString restoreUser(const QString& settingsFile) {
    const QString user = IniFile(settingsFile).readString(QStringLiteral("restauracao"), QStringLiteral("Usuario")).trimmed();
    return user.isEmpty() ? QStringLiteral("root3") : user;
}

// For "rovirozur" the two names are "rovirozur_restauracao" and "rovirozur_anterior".
// makeRestoreAccount() grants rights on exactly these, so a restore must take its names from here.
QString restoreWorkDatabase(const QString& database) { return database + QStringLiteral("_restauracao"); }
QString restorePreviousDatabase(const QString& database) { return database + QStringLiteral("_anterior"); }

void makeRestoreAccount(Db::Connection& root, const QString& user, const QString& password, const QString& database) {
    // Checked before any statement runs, so a refused name leaves the grant tables as they were.
    static const QRegularExpression name(QStringLiteral("^[A-Za-z0-9_]{1,32}$"));
    if (!name.match(user).hasMatch())
        throw Db::Error(QStringLiteral("Nome inválido para a conta de restauração: %1 (use letras, dígitos e _).").arg(user));
    // A database name in the grant tables is a pattern: its _ and % are taken as they are.
    auto pattern = [](QString db) {
        // The backslash must be doubled first, or those added for _ and % would be doubled as
        // well. "rovirozur_anterior" becomes "rovirozur\_anterior"; unescaped, its _ would match
        // any character there.
        return db.replace(u'\\', QStringLiteral("\\\\"))
            .replace(u'_', QStringLiteral("\\_"))
            .replace(u'%', QStringLiteral("\\%"));
    };
    // Reached over TCP on 127.0.0.1 by the programs, or through the socket by hand.
    const QStringList hosts{QStringLiteral("localhost"), QStringLiteral("127.0.0.1")};
    // What a dump does (tables, indexes, views, triggers and routines made and filled,
    // tables locked), and what the views, triggers and routines it makes need to work:
    // they run with the rights of the account that made them, this one.
    const QStringList rights{
        QStringLiteral("Select_priv"),         QStringLiteral("Insert_priv"),      QStringLiteral("Update_priv"),
        QStringLiteral("Delete_priv"),         QStringLiteral("Execute_priv"),     QStringLiteral("Create_priv"),
        QStringLiteral("Drop_priv"),           QStringLiteral("Index_priv"),       QStringLiteral("Alter_priv"),
        QStringLiteral("Create_tmp_table_priv"), QStringLiteral("Lock_tables_priv"), QStringLiteral("Create_view_priv"),
        QStringLiteral("Show_view_priv"),      QStringLiteral("Create_routine_priv"), QStringLiteral("Alter_routine_priv"),
        QStringLiteral("Trigger_priv")};
    // One 'Y' is repeated for each column in the list, so a right added above needs no change
    // here. Only these fixed column names enter the text; host, database and user are bound.
    const QString grant = QStringLiteral("insert into mysql.db (Host, Db, User, %1) values (:H, :D, :U%2)")
                              .arg(rights.join(QStringLiteral(", ")), QStringLiteral(", 'Y'").repeated(rights.size()));
    Db::Transaction t(root);
    root.execute(QStringLiteral("delete from mysql.global_priv where User = :U"), {{QStringLiteral("U"), user}});
    root.execute(QStringLiteral("delete from mysql.db where User = :U"), {{QStringLiteral("U"), user}});
    // Two hosts and three databases make two account rows and six rows of rights.
    for (const QString& host : hosts) {
        root.execute(QStringLiteral("insert into mysql.global_priv (Host, User, Priv) values (:H, :U, "
                                    "json_object('access', 0, 'plugin', 'mysql_native_password', "
                                    "'authentication_string', password(:S), 'password_last_changed', "
                                    "unix_timestamp()))"),
                     {{QStringLiteral("H"), host}, {QStringLiteral("U"), user}, {QStringLiteral("S"), password}});
        for (const QString& db : {database, restoreWorkDatabase(database), restorePreviousDatabase(database)})
            root.execute(grant, {{QStringLiteral("H"), host}, {QStringLiteral("D"), pattern(db)}, {QStringLiteral("U"), user}});
    }
    t.commit();
    root.execute(QStringLiteral("flush privileges"));
}

// Makes the account anew on each call rather than testing it first, so a changed Senha or database
// name in the settings takes effect the next time this runs.
bool ensureRestoreAccount(Db::Connection& root, const QString& settingsFile, const QString& database,
                          QString* error) {
    const QString password = keptPassword(settingsFile, QStringLiteral("restauracao"), error);
    if (password.isEmpty())
        return false;
    try {
        // An unusable account name arrives here as a Db::Error, just like a refused statement, and
        // both become the reason given to the caller.
        makeRestoreAccount(root, restoreUser(settingsFile), password, database);
        return true;
    } catch (const Db::Error& e) {
        if (error)
            *error = e.text();
        return false;
    }
}

} // namespace ServerAccounts
