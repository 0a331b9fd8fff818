#pragma once

#include "DbConnection.h"
#include "TestDatabase.h"

#include <QElapsedTimer>
#include <QThread>

// Waits until the server shows a statement of the connection `connectionId` (of any
// connection to the test's database but the caller's, when 0) that starts with
// `statementStart` and is still running: for a statement that waits on a lock, that
// is the moment a fault test acts, however busy the machine is. False when none
// shows within the time.
inline bool waitForRunningStatement(const QString& statementStart, qint64 connectionId = 0, int timeoutMs = 30000) {
    Db::Connection watch(TestDatabase::settings());
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        const Db::ResultSet running = watch.select(
            QStringLiteral("select ID from information_schema.processlist where DB = :DB and ID <> CONNECTION_ID() "
                           "and (:ID = 0 or ID = :ID) and COMMAND in ('Query', 'Execute') and INFO like :S"),
            {{QStringLiteral("DB"), TestDatabase::name()},
             {QStringLiteral("ID"), connectionId},
             {QStringLiteral("S"), statementStart + u'%'}});
        if (!running.empty())
            return true;
        QThread::msleep(5);
    }
    return false;
}

// The server's id of a connection (opening it when closed).
inline qint64 connectionIdOf(Db::Connection& connection) {
    return connection.select(QStringLiteral("select CONNECTION_ID() as id")).rows.at(0)[u"id"].toInt();
}

// Kills a connection from another one.
inline void killConnection(qint64 id) {
    Db::Connection killer(TestDatabase::settings());
    killer.execute(QStringLiteral("KILL :id"), {{QStringLiteral("id"), id}});
}
