// The supervisor password of the withdrawals: a hash of the exact text, in
// Supervisao.ini or, until it has one, the installation's default.
#include "IniFile.h"
#include "Passwords.h"
#include "Paths.h"
#include "SupervisorPassword.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Points TAVORY_ROOT at a temporary folder of its own for each case, so that a case starts without
// the settings files another one wrote.
class SupervisorPasswordTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        // Read before the next line overwrites it, since TearDown puts this value back.
        previous = qgetenv("TAVORY_ROOT");
        qputenv("TAVORY_ROOT", root.path().toLocal8Bit());
    }
    void TearDown() override { qputenv("TAVORY_ROOT", previous); }

    static int mode(const QString& path) {
        struct stat info {};
        // The mask keeps the permission bits and drops the file type. A file that cannot be
        // examined gives -1, which no expected mode equals.
        return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? static_cast<int>(info.st_mode & 0777) : -1;
    }
    static QByteArray contents(const QString& path) {
        QFile f(path);
        // A file that cannot be opened reads as empty, so checking that a text is absent needs the
        // mode check beside it, which fails for a missing file.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir root;
    QByteArray previous;
};

TEST_F(SupervisorPasswordTest, TheCheckIsExactAndCaseSensitive) {
    const QString hash = Passwords::makeExactHash(QStringLiteral("Mestre 1"));
    EXPECT_TRUE(Passwords::isHash(hash));
    EXPECT_TRUE(SupervisorPassword::matches(QStringLiteral("Mestre 1"), hash));
    // Each entry differs from the password in one respect: letter case, a blank before, after or
    // inside, or no text at all.
    for (const char* other : {"mestre 1", "MESTRE 1", " Mestre 1", "Mestre 1 ", "Mestre1", ""})
        EXPECT_FALSE(SupervisorPassword::matches(QString::fromUtf8(other), hash)) << other;
    // A plain value is not a password to check against.
    EXPECT_FALSE(SupervisorPassword::matches(QStringLiteral("Mestre 1"), QStringLiteral("Mestre 1")));
    // Empty against empty must fail too, because current() is empty while no password is set.
    EXPECT_FALSE(SupervisorPassword::matches(QString(), QString()));
}

TEST_F(SupervisorPasswordTest, NothingIsInForceUntilTheInstallationSetsADefault) {
    EXPECT_TRUE(SupervisorPassword::current().isEmpty());
    // A plain password written by hand is not taken.
    IniFile(Paths::installationSettingsFile()).writeString(QStringLiteral("Supervisao"), QStringLiteral("SenhaPadrao"),
                                                           QStringLiteral("1234"));
    EXPECT_TRUE(SupervisorPassword::current().isEmpty());
    // An empty password is refused before anything is written, so the file must not exist
    // afterwards.
    EXPECT_FALSE(SupervisorPassword::store(QString()));
    EXPECT_FALSE(QFile::exists(Paths::supervisionIni()));
}

TEST_F(SupervisorPasswordTest, TheDefaultCountsUntilTheWindowStoresOneAndNoFileHoldsThePassword) {
    ASSERT_TRUE(SupervisorPassword::storeInstallationDefault(QStringLiteral("Padrão#1")));
    EXPECT_EQ(mode(Paths::installationSettingsFile()), 0600);
    EXPECT_FALSE(contents(Paths::installationSettingsFile()).contains(QStringLiteral("Padrão#1").toUtf8()));
    // With no password stored yet, current() gives the default's hash, kept here to compare with
    // after the store and the fallback.
    const QString padrao = SupervisorPassword::current();
    EXPECT_EQ(padrao, SupervisorPassword::installationDefault());
    EXPECT_TRUE(SupervisorPassword::matches(QStringLiteral("Padrão#1"), padrao));

    // The = and $ would matter in an ini line if the text were written as it is; what goes into
    // the file is the hash.
    ASSERT_TRUE(SupervisorPassword::store(QStringLiteral("Nova=Senha$2")));
    EXPECT_EQ(mode(Paths::supervisionIni()), 0600);
    const QByteArray arquivo = contents(Paths::supervisionIni());
    EXPECT_TRUE(arquivo.startsWith("[Dados]\nKeyM=$argon2id$")) << arquivo.constData();
    EXPECT_FALSE(arquivo.contains("Nova=Senha"));
    const QString nova = SupervisorPassword::current();
    EXPECT_TRUE(SupervisorPassword::matches(QStringLiteral("Nova=Senha$2"), nova));
    EXPECT_FALSE(SupervisorPassword::matches(QStringLiteral("Padrão#1"), nova));

    // Read under any letter case of the key; a value that is no hash gives the default back.
    IniFile(Paths::supervisionIni()).writeString(QStringLiteral("dados"), QStringLiteral("keym"), QStringLiteral("xyz"));
    EXPECT_EQ(SupervisorPassword::current(), padrao);
}

TEST_F(SupervisorPasswordTest, AFileOthersCouldReadIsNarrowedAndAFailedWriteKeepsTheOldValue) {
    QDir().mkpath(Paths::installDir());
    IniFile(Paths::supervisionIni()).writeString(QStringLiteral("Outros"), QStringLiteral("Chave"), QStringLiteral("1"));
    // Leaves the file at mode 0604. The store below must bring it to 0600 and still keep the
    // unrelated section.
    QFile::setPermissions(Paths::supervisionIni(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
    ASSERT_TRUE(SupervisorPassword::store(QStringLiteral("abc")));
    EXPECT_EQ(mode(Paths::supervisionIni()), 0600);
    EXPECT_EQ(IniFile(Paths::supervisionIni()).readString(QStringLiteral("Outros"), QStringLiteral("Chave")),
              QStringLiteral("1"));

    // Where the file cannot be written, nothing changes.
    QFile::remove(Paths::supervisionIni());
    // A folder under the file's own name makes the write fail for any user, where permission bits
    // would not stop root.
    QDir().mkpath(Paths::supervisionIni());
    QString erro;
    EXPECT_FALSE(SupervisorPassword::store(QStringLiteral("abc"), &erro));
    EXPECT_FALSE(erro.isEmpty());
    // The file is gone and this case never set a default, so the failed store must leave no
    // password in force.
    EXPECT_TRUE(SupervisorPassword::current().isEmpty());
}

} // namespace
