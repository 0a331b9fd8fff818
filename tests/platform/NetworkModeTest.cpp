/*
 * The table rede holds the address of another server, and these tests check which server a station
 * ends up using after the login rule has read it. Each test stores an address through db, then
 * applies the rule to a separate connection named station. The rule can switch that connection to
 * another server and account, so db stays apart for preparing the table.
 */
#include "DbConnection.h"
#include "NetworkMode.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

namespace {

class NetworkModeTest : public ::testing::Test {
protected:
    void SetUp() override {
        db.execute(QStringLiteral("delete from rede"));
        TestDatabase::writeInstallationPassword();
    }
    // Leaves rede empty, so that a stored address does not affect tests that run later.
    void TearDown() override {
        Db::Connection cleanup(TestDatabase::settings());
        cleanup.execute(QStringLiteral("delete from rede"));
    }
    void store(const Db::Value& ip) {
        db.execute(QStringLiteral("insert into rede (IP) values (:IP)"), {{"IP", ip}});
    }

    Db::Connection db{TestDatabase::settings()};
};

TEST_F(NetworkModeTest, NoAddressMeansThisServer) {
    // Null, an empty string and blanks only must all count as no address. The case after the loop
    // covers a table with no row at all.
    for (const Db::Value& ip : {Db::Value(), Db::Value(QString()), Db::Value(QStringLiteral("   "))}) {
        db.execute(QStringLiteral("delete from rede"));
        store(ip);
        Db::Connection station(TestDatabase::settings());
        EXPECT_EQ(NetworkMode::applyLoginRule(station), NetworkMode::LoginOutcome::Local);
        EXPECT_FALSE(NetworkMode::isActive(station));
    }
    db.execute(QStringLiteral("delete from rede"));
    Db::Connection station(TestDatabase::settings());
    EXPECT_EQ(NetworkMode::applyLoginRule(station), NetworkMode::LoginOutcome::Local);
}

TEST_F(NetworkModeTest, UnreachableServerFallsBackAndKeepsTheAddress) {
    store(TestDatabase::unreachableAddress());
    Db::Connection station(TestDatabase::settings());
    EXPECT_EQ(NetworkMode::applyLoginRule(station), NetworkMode::LoginOutcome::NetworkFailed);
    EXPECT_FALSE(NetworkMode::isActive(station));
    // After the failed attempt the connection must be back on its former account and not left with
    // the network one.
    EXPECT_EQ(station.settings().user, QStringLiteral("root"));
    EXPECT_EQ(NetworkMode::storedAddress(station), TestDatabase::unreachableAddress());
}

TEST_F(NetworkModeTest, ReachableServerIsUsedAsRoot2) {
    Db::Connection server(TestDatabase::serverSettings());
    // "if not exists" lets the test run even when an earlier run ended before the final drop.
    server.execute(QStringLiteral("create user if not exists 'root2'@'127.0.0.1'"));
    server.execute(QStringLiteral("grant select, insert, update, delete on %1.* to 'root2'@'127.0.0.1'")
                       .arg(Db::identifier(TestDatabase::name())));
    // The blanks around the address are deliberate: they must be trimmed before connecting.
    store(QStringLiteral(" 127.0.0.1 "));

    Db::Connection station(TestDatabase::settings());
    EXPECT_EQ(NetworkMode::applyLoginRule(station), NetworkMode::LoginOutcome::Network);
    EXPECT_TRUE(NetworkMode::isActive(station));
    // current_user() names the account the server matched at login, so this proves the switch on
    // the server's side.
    EXPECT_TRUE(station.select(QStringLiteral("select current_user() as u"))
                    .rows[0][u"u"]
                    .toString()
                    .startsWith(QStringLiteral("root2@")));
    // The drop goes through server because root2 was granted only the four data rights and could
    // not remove an account.
    server.execute(QStringLiteral("drop user 'root2'@'127.0.0.1'"));
}

} // namespace
