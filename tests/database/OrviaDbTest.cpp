// orvia-db as the installation runs it: the port of the settings file, root's
// password made there once and set on the server.
#include "DbConnection.h"
#include "IniFile.h"
#include "LocalDatabaseServer.h"
#include "Paths.h"

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

int orviaDb(const QStringList& arguments, QString* output = nullptr) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(ORVIA_DB_TOOL), arguments);
    p.closeWriteChannel();
    if (!p.waitForFinished(120000))
        return -1;
    if (output)
        *output = QString::fromUtf8(p.readAll());
    return p.exitCode();
}

TEST(OrviaDb, StartsOnThePortOfTheSettingsAndGivesRootAPasswordOnce) {
    QTemporaryDir dir(QStringLiteral("/tmp/orvia-db-XXXXXX"));
    const QString folder = dir.path() + QStringLiteral("/mysql");
    const QString settingsFile = dir.path() + QStringLiteral("/instalacao.ini");
    // However the test ends, no server is left behind.
    struct Stop {
        QString folder;
        ~Stop() { orviaDb({QStringLiteral("stop"), QStringLiteral("--dir"), folder}); }
    } stop{folder};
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

// The point of sale's receipt settings come with the installation: the start puts them
// in place when they are missing and never replaces the shop's own.
TEST(OrviaDb, StartPutsThePointOfSaleReceiptSettingsInPlaceOnce) {
    QTemporaryDir dir(QStringLiteral("/tmp/orvia-db-XXXXXX"));
    const QString folder = dir.path() + QStringLiteral("/mysql");
    const QString settingsFile = dir.path() + QStringLiteral("/instalacao.ini");
    struct Stop {
        QString folder;
        ~Stop() { orviaDb({QStringLiteral("stop"), QStringLiteral("--dir"), folder}); }
    } stop{folder};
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
