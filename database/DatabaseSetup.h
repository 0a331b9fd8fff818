#pragma once

#include "DbConnection.h"

#include <QString>

#include <functional>
#include <optional>

// Making a new rovirozur database: the tables, the rows a new shop needs and the
// first administrator.
namespace DatabaseSetup {

QString schemaScript();
QString seedScript();

bool databaseExists(Db::Connection& server, const QString& name);
// Creates the database with its tables and seed rows; the connection is left using it.
void createDatabase(Db::Connection& server, const QString& name);
// Brings an existing database up to this version's schema: the tables and indexes
// it lacks are added; rows and existing tables stay as they are.
void upgradeDatabase(Db::Connection& database);
// Removes a database and everything in it (tests start from a fresh one).
void dropDatabase(Db::Connection& server, const QString& name);

bool hasAdministrator(Db::Connection& connection);
// Checks the first administrator's name and password; empty when they can be used,
// else the reason, for the installer to show.
QString administratorProblem(const QString& name, const QString& password);
// Inserts an administrator (OPERADOR_CAIXA 'N', seller 1) and gives its COD_USU.
qint64 createAdministrator(Db::Connection& connection, const QString& name, const QString& password);

// The installer's conversation for the first administrator: the name (its limit
// said) until it can be used, then the password, asked again with its repetition
// until both agree; the name is not asked again for a password's fault. Gives the
// new COD_USU; throws Db::Error when the input ends or after five refusals.
struct Conversation {
    // Reads one answer (secret: not echoed); nullopt when the input ended.
    std::function<std::optional<QString>(const QString& prompt, bool secret)> read;
    std::function<void(const QString&)> say;
    std::function<void(const QString&)> complain;
};
qint64 askForAdministrator(Db::Connection& connection, const Conversation& conversation);

} // namespace DatabaseSetup
