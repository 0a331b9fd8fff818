/*
 * Starts MariaDB servers in folders of their own and checks the command that launches them, the
 * settings they answer with and how closed they are to other local users. The first test only
 * records the launch, the last one needs nothing but an ini file, and those between run a real
 * server. With a real server the order matters: the folder is made, the server started, then
 * waited for until it answers, and only then queried through Db::Connection. Two tests leave that
 * setting up to PrivateServer and work on the server it holds.
 */
#include "DbConnection.h"
#include "IniFile.h"
#include "LocalDatabaseServer.h"
#include "PrivateServer.h"
#include "RecordingLauncher.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>


namespace {

// The launcher exists before start() is called, so the request is recorded instead of run; that is
// why start() succeeds and isRunning() is still false afterwards.
TEST(LocalDatabaseServer, StartsFromTheOptionFileWithoutAShell) {
    QTemporaryDir dir(QStringLiteral("/tmp/orvia-srv-XXXXXX"));
    LocalDatabaseServer::Options o;
    // A space and an accented letter in the path: the option file has to arrive as one unquoted
    // argument, equal character for character to what optionFile() gives.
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
    // A port that is free now, so the test does not meet a server already running on the machine.
    // The same number is looked for in the option file and in the server's own @@port.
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
    // A started process does not take connections at once, so the test waits up to 60000 ms before
    // it opens the first one.
    ASSERT_TRUE(server.waitUntilAnswers(server.rootSettings(), 60000, &error)) << error.toStdString();
    EXPECT_TRUE(server.isRunning());
    {
        Db::Connection root(server.rootSettings());
        // Asked of the server rather than read in the file: this shows that the option file was
        // really the one it started with.
        const Db::Row row = root.select(QStringLiteral("select @@lower_case_table_names as l, @@port as p, "
                                                       "@@character_set_server as c, @@sql_mode as m"))
                                .rows.at(0);
        EXPECT_EQ(row[u"l"].toInt(), 1);
        EXPECT_EQ(row[u"p"].toInt(), o.port);
        EXPECT_EQ(row[u"c"].toString(), QStringLiteral("utf8mb4"));
        EXPECT_TRUE(row[u"m"].toString().contains(QStringLiteral("STRICT_TRANS_TABLES")));
    }
    // The root connection ended with the block above, so none of this test's connections is open
    // when the server stops.
    EXPECT_TRUE(server.stop());
    EXPECT_FALSE(server.isRunning());
}

} // namespace

namespace {

// Mask of the six group and other bits. A file's permissions and-ed with it are empty only when
// nobody but the owner has access; mode 0640, for example, would leave ReadGroup.
QFileDevice::Permissions others() {
    return QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
           QFileDevice::WriteOther | QFileDevice::ExeOther;
}

// What an installation's server must never allow any local user: its root without a
// password, its socket or folders open to others, files written anywhere.
TEST(LocalDatabaseServer, OnlyItsOwnerAndRootsPasswordReachIt) {
    PrivateServer p;
    QString error;
    ASSERT_TRUE(p.start(&error)) << error.toStdString();
    LocalDatabaseServer& server = p.server();

    const Db::ConnectionSettings root = p.rootSettings();
    EXPECT_GE(root.password.size(), 20);
    EXPECT_TRUE(IniFile(p.settingsFile()).ownerOnly());
    for (const QString& path : {server.options().baseDir, server.runDir(), server.tmpDir(), server.filesDir(),
                                server.dataDir(), server.optionFile(), p.settingsFile()})
        EXPECT_EQ(QFileInfo(path).permissions() & others(), QFileDevice::Permissions()) << path.toStdString();

    Db::ConnectionSettings noPassword = root;
    noPassword.password.clear();
    for (const QString& host : {QStringLiteral("localhost"), QStringLiteral("127.0.0.1")}) {
        noPassword.host = host;
        try {
            Db::Connection(noPassword).open();
            ADD_FAILURE() << "root without a password was let in";
        } catch (const Db::Error& e) {
            // The code matters: a server that could not be reached would also throw, but would
            // prove nothing about the password.
            EXPECT_EQ(e.code(), Db::ErrorCode::AccessDenied);
        }
    }

    Db::Connection db(root);
    // The server reports this folder with a slash at its end, hence the one added to filesDir().
    EXPECT_EQ(db.select(QStringLiteral("select @@secure_file_priv as f")).rows.at(0)[u"f"].toString(),
              server.filesDir() + u'/');
    QTemporaryDir elsewhere;
    try {
        db.execute(QStringLiteral("select 1 into outfile :F"), {{"F", elsewhere.path() + QStringLiteral("/x")}});
        ADD_FAILURE() << "the server wrote a file outside its own folder";
    } catch (const Db::Error&) {
    }
    EXPECT_FALSE(QFileInfo::exists(elsewhere.path() + QStringLiteral("/x")));

    // A second start keeps the password it was given.
    p.stop();
    ASSERT_TRUE(p.start(&error)) << error.toStdString();
    EXPECT_EQ(p.rootSettings().password, root.password);
    // These settings were copied before the stop, so they open a connection only if the restarted
    // server still answers at the same place with the same password.
    EXPECT_NO_THROW(Db::Connection(root).open());
}

// A server runs on its option file as it read it when it started: a change made
// after that shows until the server restarts on it.
TEST(LocalDatabaseServer, TellsWhenItRunsOnAnOlderOptionFile) {
    PrivateServer p;
    QString error;
    ASSERT_TRUE(p.start(&error)) << error.toStdString();
    LocalDatabaseServer& server = p.server();
    EXPECT_FALSE(server.runsOnOlderOptions());

    // Changes the file alone; the running server still has the limit it read when it started.
    ASSERT_TRUE(IniFile(server.optionFile()).writeString(QStringLiteral("mysqld"), QStringLiteral("max_connections"),
                                                         QStringLiteral("123")));
    EXPECT_TRUE(server.runsOnOlderOptions());
    // Kept to show that restart() put a new process in place.
    const qint64 older = server.runningPid();
    ASSERT_TRUE(server.restart(&error)) << error.toStdString();
    ASSERT_TRUE(server.waitUntilAnswers(p.rootSettings(), 60000, &error)) << error.toStdString();
    EXPECT_NE(server.runningPid(), older);
    EXPECT_FALSE(server.runsOnOlderOptions());
    EXPECT_EQ(Db::Connection(p.rootSettings()).select(QStringLiteral("select @@max_connections as m")).rows.at(0)[u"m"].toInt(),
              123);

    ASSERT_TRUE(server.stop());
    EXPECT_FALSE(server.runsOnOlderOptions()) << "no server runs";
}

TEST(LocalDatabaseServer, SettingsFilesThatOthersCanReadAreRefused) {
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/instalacao.ini");
    ASSERT_TRUE(IniFile(path).writeString(QStringLiteral("banco"), QStringLiteral("Senha"), QStringLiteral("x")));
    // Made by a write: its owner's only.
    EXPECT_EQ(QFileInfo(path).permissions() & others(), QFileDevice::Permissions());
    EXPECT_TRUE(Db::ConnectionSettings::fromFile(path).problem.isEmpty());
    EXPECT_EQ(Db::ConnectionSettings::fromFile(path).password, QStringLiteral("x"));

    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther));
    // Reading refused settings does not throw: they come back with an empty password and the
    // reason in problem, and open() later fails with that same text.
    const Db::ConnectionSettings refused = Db::ConnectionSettings::fromFile(path);
    EXPECT_TRUE(refused.password.isEmpty());
    EXPECT_TRUE(refused.problem.contains(QStringLiteral("pode ser lido por outros usuários")));
    try {
        Db::Connection(refused).open();
        ADD_FAILURE() << "settings from a file others can read were used";
    } catch (const Db::Error& e) {
        EXPECT_EQ(e.text(), refused.problem);
    }
    // A write keeps the file's permissions as they are.
    ASSERT_TRUE(IniFile(path).writeString(QStringLiteral("banco"), QStringLiteral("Porta"), QStringLiteral("1")));
    EXPECT_TRUE(QFileInfo(path).permissions() & QFileDevice::ReadOther);
}

} // namespace
