/*
 * Checks password hashing, comparison, login lookup and the replacement of stored plain passwords
 * against a real usuario table. Tests insert a user with a chosen stored text, hand the row to the
 * check, and read the table again, since a successful check may itself rewrite the password. The
 * last test alters the column, so it must restore it for the tests that follow.
 */
#include "DbConnection.h"
#include "Passwords.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

namespace {

class PasswordsTest : public ::testing::Test {
protected:
    void SetUp() override { db.execute(QStringLiteral("delete from usuario")); }

    // The password is stored exactly as given, so the caller decides whether the row is a plain or
    // a hashed one.
    qint64 addUser(const QString& name, const QString& storedPassword) {
        return static_cast<qint64>(
            db.execute(QStringLiteral("insert into usuario (NOME_USU, SENHA_USU, COD_EMPR, OPERADOR_CAIXA) "
                                      "values (:N, :S, 1, 'S')"),
                       {{"N", name}, {"S", storedPassword}})
                .insertId);
    }
    // Reads the table anew at each call. A row kept from before a check would still show the old
    // password.
    Db::Row user(qint64 cod) {
        return db.select(QStringLiteral("select * from usuario where COD_USU = :C"), {{"C", cod}}).rows.at(0);
    }
    QString stored(qint64 cod) { return user(cod)[u"SENHA_USU"].toString(); }

    Db::Connection db{TestDatabase::settings()};
};

TEST_F(PasswordsTest, HashIsSaltedSelfDescribingAndFitsTheColumn) {
    // The same password is hashed twice: the random salt makes the texts differ, yet both must
    // match it.
    const QString a = Passwords::makeHash(QStringLiteral("123456"));
    const QString b = Passwords::makeHash(QStringLiteral("123456"));
    EXPECT_NE(a, b);
    EXPECT_TRUE(a.startsWith(QStringLiteral("$argon2id$")));
    EXPECT_LE(a.size(), 255);
    EXPECT_TRUE(Passwords::isHash(a));
    EXPECT_TRUE(Passwords::matches(QStringLiteral("123456"), a));
    EXPECT_TRUE(Passwords::matches(QStringLiteral("123456"), b));
    // The third text is the bare prefix of a hash, which must not be enough to count as one.
    for (const char* plain : {"123456", "", "$argon2id$", "abc"})
        EXPECT_FALSE(Passwords::isHash(QString::fromUtf8(plain))) << plain;
}

struct TypedCase {
    const char* storedFrom;
    const char* typed;
    bool passes;
};

TEST_F(PasswordsTest, BlanksAndLetterCaseDoNotMatter) {
    // Blanks around the typed text are dropped, a tab included, but one inside counts: "ab c" does
    // not match "abc". A single blank therefore equals an empty password.
    const TypedCase cases[] = {
        {"123456", "123456", true},   {"123456", " 123456 ", true}, {"123456", "\t123456", true},
        {"abcdef", "abcDEF", true},   {"AbCdEf", "abcdef", true},   {"123456", "12345", false},
        {"123456", "1234567", false}, {"", "", true},               {"", " ", true},
        {"abc", "ab c", false},
    };
    for (const TypedCase& c : cases) {
        const QString hash = Passwords::makeHash(QString::fromUtf8(c.storedFrom));
        EXPECT_EQ(Passwords::matches(QString::fromUtf8(c.typed), hash), c.passes)
            << "'" << c.typed << "' against '" << c.storedFrom << "'";
    }
}

TEST_F(PasswordsTest, PlainPasswordOfAnOlderDatabaseIsUpgradedOnceOnAMatch) {
    const qint64 cod = addUser(QStringLiteral("JOSE"), QStringLiteral("123456"));

    EXPECT_FALSE(Passwords::check(db, QStringLiteral("654321"), user(cod)));
    EXPECT_EQ(stored(cod), QStringLiteral("123456")); // a wrong password changes nothing

    EXPECT_TRUE(Passwords::check(db, QStringLiteral(" 123456 "), user(cod)));
    const QString upgraded = stored(cod);
    EXPECT_TRUE(upgraded.startsWith(QStringLiteral("$argon2id$")));

    EXPECT_TRUE(Passwords::check(db, QStringLiteral("123456"), user(cod)));
    // Hashing again would bring a new salt and another text, so equality proves that nothing was
    // written.
    EXPECT_EQ(stored(cod), upgraded); // verified against the hash; not rewritten
    EXPECT_FALSE(Passwords::check(db, QStringLiteral("123457"), user(cod)));

    // Letter case must be ignored for a plain stored password too, before there is a hash to
    // compare with.
    const qint64 mixed = addUser(QStringLiteral("ANA"), QStringLiteral("AbC"));
    EXPECT_TRUE(Passwords::check(db, QStringLiteral("abc"), user(mixed)));
    EXPECT_TRUE(Passwords::isHash(stored(mixed)));
}

TEST_F(PasswordsTest, WrongPasswordLeavesAHashedRowUnchanged) {
    const qint64 cod = addUser(QStringLiteral("JOSE"), Passwords::makeHash(QStringLiteral("111111")));
    const QString before = stored(cod);
    EXPECT_FALSE(Passwords::check(db, QStringLiteral("222222"), user(cod)));
    EXPECT_EQ(stored(cod), before);
}

TEST_F(PasswordsTest, UsersOfOneNameAreToldApartByTheirPasswords) {
    const qint64 first = addUser(QStringLiteral("MARIA"), Passwords::makeHash(QStringLiteral("111111")));
    const qint64 second = addUser(QStringLiteral("MARIA"), Passwords::makeHash(QStringLiteral("222222")));
    addUser(QStringLiteral("JOAO"), Passwords::makeHash(QStringLiteral("333333")));

    const auto a = Passwords::findUser(db, QStringLiteral("MARIA"), QStringLiteral("111111"));
    const auto b = Passwords::findUser(db, QStringLiteral(" maria "), QStringLiteral("222222"));
    // Both results are dereferenced below, so the test has to stop here if one is empty.
    ASSERT_TRUE(a && b);
    EXPECT_EQ((*a)[u"COD_USU"].toInt(), first);
    EXPECT_EQ((*b)[u"COD_USU"].toInt(), second);
    // This password exists but belongs to JOAO: name and password must fit the same user.
    EXPECT_FALSE(Passwords::findUser(db, QStringLiteral("MARIA"), QStringLiteral("333333")));
    EXPECT_FALSE(Passwords::findUser(db, QStringLiteral("PEDRO"), QStringLiteral("111111")));
    // A name is a value, never statement text.
    EXPECT_FALSE(Passwords::findUser(db, QStringLiteral("' or '1'='1"), QStringLiteral("111111")));
}

TEST_F(PasswordsTest, FailedUpgradeStillLetsTheRightPasswordIn) {
    // An older dump restored with a narrow password column cannot take the hash.
    db.execute(QStringLiteral("alter table usuario modify SENHA_USU varchar(6) not null"));
    const qint64 cod = addUser(QStringLiteral("JOSE"), QStringLiteral("123456"));
    EXPECT_TRUE(Passwords::check(db, QStringLiteral("123456"), user(cod)));
    EXPECT_EQ(stored(cod), QStringLiteral("123456"));
    // SetUp deletes rows but does not restore the column. The checks above are EXPECTs, which do
    // not end the test, so a failed one still lets this statement run.
    db.execute(QStringLiteral("alter table usuario modify SENHA_USU varchar(255) not null"));
}

} // namespace
