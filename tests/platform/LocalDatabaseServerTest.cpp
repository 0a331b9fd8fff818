#include "DbConnection.h"
#include "LocalDatabaseServer.h"
#include "RecordingLauncher.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>


namespace {

TEST(LocalDatabaseServer, StartsFromTheOptionFileWithoutAShell) {
    QTemporaryDir dir(QStringLiteral("/tmp/orvia-srv-XXXXXX"));
    LocalDatabaseServer::Options o;
    o.baseDir = dir.path() + QStringLiteral("/pasta com espaço");
    LocalDatabaseServer server(o);
    RecordingLauncher launcher;
    ASSERT_TRUE(server.start());
    ASSERT_EQ(launcher.launched.size(), 1u);
    const LaunchRequest& r = launcher.launched[0];
    EXPECT_TRUE(r.program.endsWith(QStringLiteral("mariadbd")));
    EXPECT_TRUE(r.hidden);
    EXPECT_EQ(r.arguments.value(0), QStringLiteral("--defaults-file=") + server.optionFile());
    EXPECT_FALSE(server.isRunning()); // nothing was really started
}

// The whole life of a server folder: made, started, answering with the settings the
// schema needs, stopped.
TEST(LocalDatabaseServer, MakesStartsAndStopsItsOwnServer) {
    QTemporaryDir dir(QStringLiteral("/tmp/orvia-srv-XXXXXX"));
    LocalDatabaseServer::Options o;
    o.baseDir = dir.path();
    o.port = LocalDatabaseServer::freeLoopbackPort();
    LocalDatabaseServer server(o);
    EXPECT_FALSE(server.hasDataDir());
    QString error;
    ASSERT_TRUE(server.initialize(&error)) << error.toStdString();
    EXPECT_TRUE(server.hasDataDir());
    ASSERT_TRUE(server.initialize(&error)) << "a second initialisation must leave the folder alone";

    QFile options(server.optionFile());
    ASSERT_TRUE(options.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(options.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("lower_case_table_names=1")));
    EXPECT_TRUE(text.contains(QStringLiteral("port=%1").arg(o.port)));

    ASSERT_TRUE(server.start(&error)) << error.toStdString();
    ASSERT_TRUE(server.waitUntilAnswers(server.rootSettings(), 60000, &error)) << error.toStdString();
    EXPECT_TRUE(server.isRunning());
    {
        Db::Connection root(server.rootSettings());
        const Db::Row row = root.select(QStringLiteral("select @@lower_case_table_names as l, @@port as p, "
                                                       "@@character_set_server as c, @@sql_mode as m"))
                                .rows.at(0);
        EXPECT_EQ(row[u"l"].toInt(), 1);
        EXPECT_EQ(row[u"p"].toInt(), o.port);
        EXPECT_EQ(row[u"c"].toString(), QStringLiteral("utf8mb4"));
        EXPECT_TRUE(row[u"m"].toString().contains(QStringLiteral("STRICT_TRANS_TABLES")));
    }
    EXPECT_TRUE(server.stop());
    EXPECT_FALSE(server.isRunning());
}

} // namespace
