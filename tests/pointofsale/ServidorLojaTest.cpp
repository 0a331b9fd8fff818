// A station in network mode against a shop's server made as the installation tool
// makes it: two servers on loopback addresses (the station's on 127.0.0.1, the shop's
// on an address of this test process's own, so that test processes side by side
// never meet), the network account limited to the addresses of a mask and to the
// database, with a password the station keeps in its settings.
#include "DatabaseSetup.h"
#include "IniFile.h"
#include "Paths.h"
#include "PosTestSupport.h"
#include "PrivateServer.h"
#include "ServerAccounts.h"
#include "UDm.h"
#include "UVendas.h"
#include "UfrmLogin.h"

#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

using namespace Pellion;

namespace {

QString shopAddress() {
    const qint64 pid = QCoreApplication::applicationPid();
    return QStringLiteral("127.63.%1.%2").arg((pid >> 8) & 0xff).arg(pid & 0xff);
}

class ServidorLojaTest : public PosTest {
protected:
    static void SetUpTestSuite() {
        PosTest::SetUpTestSuite();
        // Network mode reaches the shop's server on the station's own port.
        shop = std::make_unique<PrivateServer>(shopAddress(), TestDatabase::settings().port);
        QString error;
        ASSERT_TRUE(shop->start(&error)) << error.toStdString();
        Db::Connection root(shop->rootSettings());
        DatabaseSetup::createDatabase(root, TestDatabase::name());
        root.execute(QStringLiteral("insert into usuario (NOME_USU, SENHA_USU, COD_EMPR, OPERADOR_CAIXA) "
                                    "values ('loja', :S, 1, 'S')"),
                     {{QStringLiteral("S"), Passwords::makeHash(QStringLiteral("123"))}});
        root.execute(QStringLiteral("insert into caixa (COD_USU, DATA_ABERTURA, HORA_ABERTURA, VL_ABERTURA, STATUS) "
                                    "values (last_insert_id(), '2024-03-15', '08:00:00', 0, 'A')"));
    }
    static void TearDownTestSuite() { shop.reset(); }

    void SetUp() override {
        PosTest::SetUp();
        TestDatabase::writeInstallationPassword();
        storeAddress(shopAddress());
        addUser(QStringLiteral("local"), QStringLiteral("S"));
    }
    void TearDown() override {
        PosTest::TearDown();
    }
    // The shop's server as `orvia-db servidor` leaves it, and the station's password.
    void makeShopServer(const QString& mask, const QString& stationPassword) {
        Db::Connection root(shop->rootSettings());
        ServerAccounts::makeNetworkAccount(root, *ServerAccounts::hostMask(mask), QStringLiteral("segredo-da-loja"),
                                           TestDatabase::name());
        ASSERT_TRUE(IniFile(Paths::installationSettingsFile())
                        .writeString(QStringLiteral("rede"), QStringLiteral("Senha"), stationPassword));
    }
    QString currentUser() {
        return dm.ConexaoA.select(QStringLiteral("select current_user() as u")).rows[0][u"u"].toString();
    }

    inline static std::unique_ptr<PrivateServer> shop;
    OwnRoot root_;
    TDmDados dm{TestDatabase::settings()};
    TFrmVendas vendas{dm, TFrmVendas::Criacao::SemLogin};
};

TEST_F(ServidorLojaTest, AStationLogsInOnTheShopsServerAndIsRefusedOtherwise) {
    struct Case {
        const char* mask;
        const char* stationPassword;
        bool network;
    };
    const Case cases[] = {
        {"127.0.0.1/32", "segredo-da-loja", true},  // the station's address, the right password
        {"127.0.0.0/8", "segredo-da-loja", true},   // a network holding it
        {"127.0.0.1", "outra-senha", false},        // a wrong password
        {"10.0.0.0/8", "segredo-da-loja", false},   // an address outside the mask
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask + std::string(" ") + c.stationPassword);
        makeShopServer(QString::fromLatin1(c.mask), QString::fromLatin1(c.stationPassword));
        dm.ConexaoA.setSettings(TestDatabase::settings());
        TFrrmLogin login(dm, vendas);
        login.FormShow();
        if (c.network) {
            EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("O seu sistema está rodando em rede!")});
            EXPECT_TRUE(currentUser().startsWith(QStringLiteral("root2@")));
            // The shop's users, not the station's.
            QTest::keyClicks(login.Edtusu, QStringLiteral("loja"));
            QTest::keyClick(login.Edtusu, Qt::Key_Return);
            QTest::keyClicks(login.edtSenha, QStringLiteral("123"));
            QTest::keyClick(login.edtSenha, Qt::Key_Return);
            EXPECT_EQ(login.Tag, 1);
            // Its rights end at the shop's database.
            EXPECT_THROW(dm.ConexaoA.select(QStringLiteral("select * from mysql.global_priv")), Db::Error);
            EXPECT_THROW(dm.ConexaoA.execute(QStringLiteral("create table intrusa (i int)")), Db::Error);
        } else {
            EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Erro ao conectar ao servidor em rede!")});
            EXPECT_TRUE(dm.ConexaoA.settings().isLocal());
            EXPECT_TRUE(currentUser().startsWith(QStringLiteral("root@")));
        }
        boxes.clear();
    }
}

TEST(ServerAccounts, NetworkMasksAsTyped) {
    struct Case {
        const char* typed;
        const char* mask; // empty: refused
    };
    const Case cases[] = {
        {"192.168.0.10", "192.168.0.10"},
        {" 192.168.0.0/24 ", "192.168.0.0/255.255.255.0"},
        {"192.168.0.77/24", "192.168.0.0/255.255.255.0"},
        {"10.1.0.0/255.255.0.0", "10.1.0.0/255.255.0.0"},
        {"10.1.2.3/32", "10.1.2.3"},
        {"10.0.0.0/4", ""},
        {"10.0.0.0/255.0.255.0", ""},
        {"192.168.0.%", ""},
        {"%", ""},
        {"192.168.0.256", ""},
        {"192.168.0.1'; drop user root; --", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const std::optional<QString> mask = ServerAccounts::hostMask(QString::fromLatin1(c.typed));
        EXPECT_EQ(mask.value_or(QString()), QString::fromLatin1(c.mask));
    }
    EXPECT_EQ(ServerAccounts::localNetworkOf(QStringLiteral("127.0.0.1")), QStringLiteral("127.0.0.0/8"));
    EXPECT_TRUE(ServerAccounts::localNetworkOf(QStringLiteral("203.0.113.9")).isEmpty());
}

TEST(ServerAccounts, TheShopsServerListensOnItsAddressAndOnThisMachine) {
    QTemporaryDir dir;
    LocalDatabaseServer::Options o;
    o.baseDir = dir.path();
    LocalDatabaseServer server(o);
    ASSERT_TRUE(server.setListenAddress(QStringLiteral("192.168.0.10")));
    EXPECT_EQ(IniFile(server.optionFile()).readString(QStringLiteral("mysqld"), QStringLiteral("bind-address")),
              QStringLiteral("127.0.0.1,192.168.0.10"));
    // A later start keeps it.
    ASSERT_TRUE(server.writeOptionFile());
    EXPECT_EQ(IniFile(server.optionFile()).readString(QStringLiteral("mysqld"), QStringLiteral("bind-address")),
              QStringLiteral("127.0.0.1,192.168.0.10"));
}

} // namespace
