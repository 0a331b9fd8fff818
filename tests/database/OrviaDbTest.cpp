// orvia-db as the installation runs it: the port of the settings file, root's
// password made there once and set on the server.
#include "DbConnection.h"
#include "IniFile.h"
#include "LocalDatabaseServer.h"
#include "Paths.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Runs the tool; `input` is what is typed at its questions.
int orviaDb(const QStringList& arguments, QString* output = nullptr, const QByteArray& input = QByteArray()) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(ORVIA_DB_TOOL), arguments);
    p.write(input);
    p.closeWriteChannel();
    if (!p.waitForFinished(120000))
        return -1;
    if (output)
        *output = QString::fromUtf8(p.readAll());
    return p.exitCode();
}

// However a test ends, no server is left behind.
struct StopAtEnd {
    QString folder;
    ~StopAtEnd() { orviaDb({QStringLiteral("stop"), QStringLiteral("--dir"), folder}); }
};

// A throw-away installation: its server's folder and its settings file, the server
// stopped at the end.
struct Installation {
    QTemporaryDir dir{QStringLiteral("/tmp/orvia-db-XXXXXX")};
    QString folder = dir.path() + QStringLiteral("/mysql");
    QString settingsFile = dir.path() + QStringLiteral("/instalacao.ini");
    StopAtEnd stop{folder};
};

// Processes running a watching script for the server folder.
QList<qint64> watchersOf(const QString& folder) {
    QList<qint64> pids;
    for (const QString& name : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(name));
        if (!cmdline.open(QIODevice::ReadOnly))
            continue;
        const QList<QByteArray> parts = cmdline.readAll().split('\0');
        if (parts.size() > 2 && parts[1].endsWith("servico-banco.sh") && parts[2] == folder.toLocal8Bit())
            pids << name.toLongLong();
    }
    return pids;
}

qint64 parentOf(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray text = stat.readAll();
    // pid (name) state ppid ...
    return text.mid(text.lastIndexOf(')') + 2).split(' ').value(1).toLongLong();
}

TEST(OrviaDb, StartsOnThePortOfTheSettingsAndGivesRootAPasswordOnce) {
    const Installation installation;
    const QString& folder = installation.folder;
    const QString& settingsFile = installation.settingsFile;
    const unsigned port = LocalDatabaseServer::freeLoopbackPort();
    ASSERT_TRUE(IniFile(settingsFile).writeInteger(QStringLiteral("banco"), QStringLiteral("Porta"), static_cast<int>(port)));
    const QStringList start{QStringLiteral("start"), QStringLiteral("--dir"), folder, QStringLiteral("--settings"),
                            settingsFile, QStringLiteral("--no-database")};
    QString output;
    ASSERT_EQ(orviaDb(start, &output), 0) << output.toStdString();

    const Db::ConnectionSettings root = [&] {
        Db::ConnectionSettings s = Db::ConnectionSettings::fromFile(settingsFile);
        s.database.clear();
        return s;
    }();
    EXPECT_EQ(root.port, port);
    EXPECT_GE(root.password.size(), 20);
    EXPECT_TRUE(IniFile(settingsFile).ownerOnly());
    Db::Connection db(root);
    EXPECT_EQ(db.select(QStringLiteral("select @@port as p")).rows.at(0)[u"p"].toInt(), port);
    db.close();

    // A second start keeps the password; a settings file others can read is refused.
    ASSERT_EQ(orviaDb(start, &output), 0) << output.toStdString();
    EXPECT_EQ(Db::ConnectionSettings::fromFile(settingsFile).password, root.password);
    ASSERT_TRUE(QFile::setPermissions(settingsFile, QFile::permissions(settingsFile) | QFileDevice::ReadOther));
    EXPECT_EQ(orviaDb(start, &output), 1);
    EXPECT_TRUE(output.contains(QStringLiteral("chmod 600"))) << output.toStdString();
}

// An update brings the option file up to date under a server that an older version
// started: the next start restarts that server, through the watching script, so that
// it runs on what the file now holds; a server already up to date is left alone.
TEST(OrviaDb, RestartsAServerThatRunsOnAnOlderOptionFile) {
    const Installation installation;
    const QString& folder = installation.folder;
    const QString& settingsFile = installation.settingsFile;
    LocalDatabaseServer::Options o;
    o.baseDir = folder;
    o.port = LocalDatabaseServer::freeLoopbackPort();
    o.settingsFile = settingsFile;
    o.supervisor = QStringLiteral(ORVIA_WATCH_SCRIPT);
    ASSERT_TRUE(IniFile(settingsFile).writeInteger(QStringLiteral("banco"), QStringLiteral("Porta"), static_cast<int>(o.port)));
    LocalDatabaseServer server(o);
    QString error;
    ASSERT_TRUE(server.initialize(&error)) << error.toStdString();

    // The option file of a version before the server had a folder for files of its own.
    QFile optionFile(server.optionFile());
    ASSERT_TRUE(optionFile.open(QIODevice::ReadOnly));
    QByteArrayList lines = optionFile.readAll().split('\n');
    optionFile.close();
    lines.removeIf([](const QByteArray& line) { return line.startsWith("secure_file_priv"); });
    ASSERT_TRUE(optionFile.open(QIODevice::WriteOnly | QIODevice::Truncate));
    optionFile.write(lines.join('\n'));
    optionFile.close();
    ASSERT_TRUE(server.start(&error)) << error.toStdString();
    ASSERT_TRUE(server.waitUntilAnswers(server.rootSettings(), 60000, &error)) << error.toStdString();
    const auto readsAnyFile = [&] {
        Db::Connection root(server.rootSettings());
        return !root.select(QStringLiteral("select load_file('/etc/passwd') as f")).rows.at(0)[u"f"].isNull();
    };
    ASSERT_TRUE(readsAnyFile());
    const qint64 older = server.runningPid();

    const QStringList start{QStringLiteral("start"),      QStringLiteral("--dir"),        folder,
                            QStringLiteral("--settings"), settingsFile,                   QStringLiteral("--no-database"),
                            QStringLiteral("--supervisor"), QStringLiteral(ORVIA_WATCH_SCRIPT)};
    QString output;
    ASSERT_EQ(orviaDb(start, &output), 0) << output.toStdString();
    const qint64 restarted = server.runningPid();
    EXPECT_NE(restarted, older);
    EXPECT_FALSE(readsAnyFile());
    {
        Db::Connection root(server.rootSettings());
        EXPECT_EQ(root.select(QStringLiteral("select @@secure_file_priv as f")).rows.at(0)[u"f"].toString(),
                  server.filesDir() + u'/');
    }
    // Watched by one script, its parent: the one that watched the older server ended.
    EXPECT_EQ(watchersOf(folder), QList<qint64>{parentOf(restarted)});

    ASSERT_EQ(orviaDb(start, &output), 0) << output.toStdString();
    EXPECT_EQ(server.runningPid(), restarted);
}

// The installation makes the restore account as it makes root's password: on a new
// installation and on one made before it, its password kept in [restauracao] Senha,
// with rights on the shop's database and the restore's work databases only.
TEST(OrviaDb, StartMakesTheRestoreAccount) {
    const Installation installation;
    const QString& folder = installation.folder;
    const QString& settingsFile = installation.settingsFile;
    const IniFile settings(settingsFile);
    ASSERT_TRUE(settings.writeInteger(QStringLiteral("banco"), QStringLiteral("Porta"),
                                      static_cast<int>(LocalDatabaseServer::freeLoopbackPort())));
    // A database of its own name, as [banco] Banco may give.
    ASSERT_TRUE(settings.writeString(QStringLiteral("banco"), QStringLiteral("Banco"), QStringLiteral("loja_teste")));
    const QStringList start{QStringLiteral("start"), QStringLiteral("--dir"), folder, QStringLiteral("--settings"),
                            settingsFile, QStringLiteral("--for-tests")};
    // The first administrator, then no supervisor password for now.
    const QByteArray administrador("ADMIN\n1234\n1234\n\n");
    QString output;
    ASSERT_EQ(orviaDb(start, &output, administrador), 0) << output.toStdString();

    auto restauracao = [&settings] {
        Db::ConnectionSettings s = Db::ConnectionSettings::fromFile(settings.path());
        s.user = QStringLiteral("root3");
        s.password = settings.readString(QStringLiteral("restauracao"), QStringLiteral("Senha"));
        return s;
    };
    const QString senha = restauracao().password;
    ASSERT_GE(senha.size(), 20);
    EXPECT_TRUE(settings.ownerOnly());
    {
        Db::Connection root3(restauracao());
        EXPECT_EQ(root3.select(QStringLiteral("select count(*) as N from usuario")).rows.at(0)[u"N"].toInt(), 1);
        QStringList grants;
        for (const Db::Row& r : root3.select(QStringLiteral("show grants")).rows)
            grants << r.at(0).toString();
        ASSERT_EQ(grants.size(), 4) << grants.join(u'\n').toStdString();
        EXPECT_TRUE(grants[0].startsWith(QStringLiteral("GRANT USAGE ON *.* TO `root3`@"))) << "no global right";
        for (const QString& db : {QStringLiteral("`loja\\_teste`"), QStringLiteral("`loja\\_teste\\_restauracao`"),
                                  QStringLiteral("`loja\\_teste\\_anterior`")})
            EXPECT_TRUE(grants.join(u'\n').contains(QStringLiteral(" ON %1.* TO `root3`@").arg(db))) << db.toStdString();
        EXPECT_FALSE(grants.join(u'\n').contains(QStringLiteral("GRANT OPTION")));
    }

    // A second start keeps it; an installation made before the account gets one.
    ASSERT_EQ(orviaDb(start, &output), 0) << output.toStdString();
    EXPECT_EQ(restauracao().password, senha);
    {
        Db::ConnectionSettings root = Db::ConnectionSettings::fromFile(settingsFile);
        root.database.clear();
        Db::Connection(root).executeText(QStringLiteral("drop user 'root3'@'localhost', 'root3'@'127.0.0.1'"));
    }
    ASSERT_TRUE(settings.writeString(QStringLiteral("restauracao"), QStringLiteral("Senha"), QString()));
    ASSERT_EQ(orviaDb(start, &output), 0) << output.toStdString();
    EXPECT_FALSE(restauracao().password.isEmpty());
    EXPECT_NE(restauracao().password, senha);
    Db::Connection root3(restauracao());
    EXPECT_NO_THROW(root3.open());
}

// The point of sale's receipt settings come with the installation: the start puts them
// in place when they are missing and never replaces the shop's own.
TEST(OrviaDb, StartPutsThePointOfSaleReceiptSettingsInPlaceOnce) {
    const Installation installation;
    const QString& folder = installation.folder;
    const QString& settingsFile = installation.settingsFile;
    const QString cupom = Paths::pointOfSaleConfigIni();
    ASSERT_FALSE(QFile::exists(cupom));
    ASSERT_TRUE(IniFile(settingsFile).writeInteger(QStringLiteral("banco"), QStringLiteral("Porta"),
                                                   static_cast<int>(LocalDatabaseServer::freeLoopbackPort())));
    const QStringList start{QStringLiteral("start"), QStringLiteral("--dir"), folder, QStringLiteral("--settings"),
                            settingsFile, QStringLiteral("--no-database")};
    QString output;
    ASSERT_EQ(orviaDb(start, &output), 0) << output.toStdString();
    EXPECT_EQ(IniFile(cupom).readInteger(QStringLiteral("Cupom"), QStringLiteral("TipoCupo"), 0), 2);
    EXPECT_EQ(IniFile(cupom).readInteger(QStringLiteral("Cupom"), QStringLiteral("colunas"), 0), 45);

    ASSERT_TRUE(IniFile(cupom).writeInteger(QStringLiteral("Cupom"), QStringLiteral("TipoCupo"), 1));
    ASSERT_EQ(orviaDb(start, &output), 0) << output.toStdString();
    EXPECT_EQ(IniFile(cupom).readInteger(QStringLiteral("Cupom"), QStringLiteral("TipoCupo"), 0), 1);
}

} // namespace
