/*
 * Checks that missing installation scripts are put back without replacing a shop's own, and that
 * the backup script dumps the database into a file named after the day. The backup tests run the
 * real script through /bin/sh against the test database and judge it by its exit code and the file
 * it leaves. The script takes account and port from the installation's settings, so a test alters
 * those between runs to make it succeed or fail.
 */
#include "BackofficeTestSupport.h"
#include "LocalDatabaseServer.h"
#include "ScriptsInstalacao.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace Kordane;

namespace {

// One script is written by hand before the installation, so the same call has to fill the gaps and
// leave that file byte for byte as it was.
TEST(ScriptsInstalacao, MissingScriptsArePutBackAndPresentOnesKept) {
    RaizDeTeste raiz;
    QFile proprio(ScriptsInstalacao::caminho(ScriptsInstalacao::SairDaRede));
    ASSERT_TRUE(proprio.open(QIODevice::WriteOnly));
    proprio.write("# da loja\n");
    proprio.close();

    ASSERT_TRUE(ScriptsInstalacao::instalaFaltantes());
    for (const QString& nome : ScriptsInstalacao::nomes()) {
        const QFileInfo info(ScriptsInstalacao::caminho(nome));
        EXPECT_TRUE(info.isFile()) << nome.toStdString();
        // Users outside the owner and group must not be able to change a script that the program
        // runs.
        EXPECT_FALSE(info.permissions() & QFileDevice::WriteOther) << nome.toStdString();
    }
    ASSERT_TRUE(proprio.open(QIODevice::ReadOnly));
    EXPECT_EQ(proprio.readAll(), QByteArray("# da loja\n"));
}

class FazerBackupTest : public ::testing::Test {
protected:
    // The added brand is a marker: finding its name in the dump proves that rows were copied and
    // not just table definitions. The brand with code 1 is kept.
    void SetUp() override {
        ASSERT_TRUE(ScriptsInstalacao::instalaFaltantes());
        db.execute(QStringLiteral("delete from marcas where CODIGO > 1"));
        db.execute(QStringLiteral("insert into marcas (DESCRICAO) values ('MARCA DO BACKUP')"));
    }
    void TearDown() override { db.execute(QStringLiteral("delete from marcas where CODIGO > 1")); }

    // Runs the script as the back office does, but waits for it.
    int faz() {
        QProcess p;
        p.setWorkingDirectory(Paths::installDir());
        p.start(QStringLiteral("/bin/sh"), {ScriptsInstalacao::caminho(ScriptsInstalacao::FazerBackup)});
        EXPECT_TRUE(p.waitForFinished(60000));
        // A script killed by a signal has no exit code of its own, so -1 keeps it from passing for
        // a success.
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }
    QString arquivo() const {
        // The day is padded to two digits: the 5th gives BBackup_05.sql, and the next month's 5th
        // has the same name.
        return Paths::backupDir() + QStringLiteral("/BBackup_%1.sql").arg(QDate::currentDate().day(), 2, 10, QChar(u'0'));
    }
    QByteArray conteudo() const {
        // A file that cannot be opened reads as empty, so a test that compares two copies must
        // first check that the first one has content.
        QFile f(arquivo());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    RaizDeTeste raiz;
    Db::Connection db{TestDatabase::settings()};
};

TEST_F(FazerBackupTest, DumpsTheDatabaseIntoTheDayFile) {
    ASSERT_EQ(faz(), 0);
    const QByteArray dump = conteudo();
    EXPECT_TRUE(dump.contains("CREATE TABLE `produto`"));
    EXPECT_TRUE(dump.contains("MARCA DO BACKUP"));
    EXPECT_FALSE(QFile::exists(arquivo() + QStringLiteral(".tmp")));
}

// The account and its password come from the installation's settings; a password
// with the characters an option file treats specially still works.
TEST_F(FazerBackupTest, UsesTheInstallationsAccount) {
    Db::Connection server(TestDatabase::serverSettings());
    // Removes an account left by a run that stopped before its last line.
    server.execute(QStringLiteral("drop user if exists 'copia'@'127.0.0.1'"));
    // The account is made from the password's hash, which is hex digits only.
    const QString hash = server.select(QStringLiteral("select password(:SENHA) as h"),
                                       {{QStringLiteral("SENHA"), QStringLiteral("s\"e#g\\r;o")}})
                             .rows.at(0)[u"h"]
                             .toString();
    // The hash is pasted into the next statement as text, so its form is checked first.
    ASSERT_TRUE(QRegularExpression(QStringLiteral("^\\*[0-9A-F]{40}$")).match(hash).hasMatch());
    server.execute(QStringLiteral("create user 'copia'@'127.0.0.1' identified by password '%1'").arg(hash));
    server.execute(QStringLiteral("grant select, show view, trigger, lock tables on %1.* to 'copia'@'127.0.0.1'")
                       .arg(Db::identifier(TestDatabase::name())));
    RaizDeTeste::instalacao().writeString(QStringLiteral("banco"), QStringLiteral("Usuario"), QStringLiteral("copia"));
    RaizDeTeste::instalacao().writeString(QStringLiteral("banco"), QStringLiteral("Senha"), QStringLiteral("s\"e#g\\r;o"));
    EXPECT_EQ(faz(), 0);
    EXPECT_TRUE(conteudo().contains("MARCA DO BACKUP"));

    // Proves that the password is really taken from the settings: with a wrong one the same run
    // must fail.
    RaizDeTeste::instalacao().writeString(QStringLiteral("banco"), QStringLiteral("Senha"), QStringLiteral("errada"));
    EXPECT_NE(faz(), 0);
    server.execute(QStringLiteral("drop user 'copia'@'127.0.0.1'"));
}

TEST_F(FazerBackupTest, AFailedDumpKeepsTheDaysLastGoodCopy) {
    ASSERT_EQ(faz(), 0);
    const QByteArray bom = conteudo();
    ASSERT_FALSE(bom.isEmpty());
    // Nothing listens on a free port, so the dump cannot connect and fails after a good copy
    // already exists.
    RaizDeTeste::instalacao().writeInteger(QStringLiteral("banco"), QStringLiteral("Porta"),
                                           static_cast<int>(LocalDatabaseServer::freeLoopbackPort()));
    EXPECT_NE(faz(), 0);
    EXPECT_EQ(conteudo(), bom);
    EXPECT_FALSE(QFile::exists(arquivo() + QStringLiteral(".tmp")));
}

} // namespace
