#pragma once

#include "DbConnection.h"

#include <QString>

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

} // namespace DatabaseSetup
