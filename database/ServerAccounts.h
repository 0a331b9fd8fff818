#pragma once

#include "DbConnection.h"

#include <QString>
#include <optional>

// The accounts of our own database server: root's password, which the installation
// makes and keeps in the settings file, and the network account "root2" of a shop's
// server. Passwords and addresses are bound values of the statements (the server's
// account statements take no parameters, so the accounts are written to its grant
// tables and the privileges reloaded).
namespace ServerAccounts {

// A new random password (letters and digits).
QString newPassword();

// Gives every root account of the server the password.
void setRootPassword(Db::Connection& root, const QString& password);

// Makes sure root has the password of [banco] Senha in the settings file: one is
// made (and written, the file being its owner's only) when the file has none, and
// set on a server whose root still has an empty one (a new server, or one made
// before passwords). False, with the reason, when the server refuses both.
bool ensureRootPassword(const Db::ConnectionSettings& server, const QString& settingsFile, QString* error);

// The host mask of the network account for what an installer typed: an address
// ("192.168.0.10"), a network with its prefix ("192.168.0.0/24") or its mask
// ("192.168.0.0/255.255.255.0"). Nothing for anything else.
std::optional<QString> hostMask(const QString& typed);
// The local network of one of this machine's addresses ("192.168.0.0/24"), or an
// empty text when no interface has that address.
QString localNetworkOf(const QString& address);

// Makes "root2" (replacing any earlier one) with the password, reachable only from
// the hosts of the mask and with rights on the named database only (reading and
// changing rows).
void makeNetworkAccount(Db::Connection& root, const QString& hostMask, const QString& password,
                        const QString& database);

// The restore account: [restauracao] Usuario of the settings file, "root3" unless set.
QString restoreUser(const QString& settingsFile);
// The two databases a restore works in beside the shop's: the one the dump is loaded
// into first, and the one that holds the shop's tables while they are swapped.
QString restoreWorkDatabase(const QString& database);
QString restorePreviousDatabase(const QString& database);

// Makes the restore account (replacing any earlier one of that name) with the
// password, reachable from this machine only, with what loading a dump and swapping
// it in needs (tables, views, triggers and routines made, read, filled and dropped;
// rows changed, as the triggers and routines it makes run with its rights) on the
// shop's database and the restore's two work databases, and nothing else: no rights
// on other databases, no global rights, no granting.
void makeRestoreAccount(Db::Connection& root, const QString& user, const QString& password, const QString& database);
// Makes sure the restore account exists with the password of [restauracao] Senha in
// the settings file: one is made (and written first) when the file has none. False,
// with the reason, when the account name cannot be used or the file not written.
bool ensureRestoreAccount(Db::Connection& root, const QString& settingsFile, const QString& database,
                          QString* error);

} // namespace ServerAccounts
