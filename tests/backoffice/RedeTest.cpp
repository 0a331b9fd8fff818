// Network mode against a second server of our own on another loopback address
// (127.61.x.y, the test server's port): the shop's server, with its own database of
// the same name. 127.62.x.y stands for an address where nothing answers. (x.y comes
// from the process, so that no other test running at the same time uses them.)
#include "BackofficeTestSupport.h"
#include "DatabaseSetup.h"
#include "LocalDatabaseServer.h"
#include "NetworkMode.h"
#include "Passwords.h"
#include "RecordingLauncher.h"
#include "RedeU.h"
#include "ScriptedMessageBoxes.h"
#include "ScriptsInstalacao.h"
#include "UFrm_Login.h"
#include "UPrincipal.h"
#include "Udm.h"

#include <QLineEdit>
#include <QPushButton>
#include <QCoreApplication>
#include <gtest/gtest.h>

#include <memory>

using namespace Kordane;

namespace {

// Loopback addresses of this process's own (ctest runs cases side by side).
QString enderecoDoProcesso(int rede) {
    // The two low bytes of the process id become the last two octets: pid 4660 is 0x1234, so with
    // rede 61 the address is 127.61.18.52. Two processes whose ids differ by a multiple of 65536
    // would get the same address.
    const qint64 pid = QCoreApplication::applicationPid();
    return QStringLiteral("127.%1.%2.%3").arg(rede).arg((pid >> 8) & 0xff).arg(pid & 0xff);
}
// Built before main runs, so no application object exists yet; applicationPid is static and does
// not need one.
const QString kServidor = enderecoDoProcesso(61);
const QString kNinguem = enderecoDoProcesso(62);

// One second server is started for the whole suite and shared by its tests, while the station's
// tables rede and usuario are emptied around each test. What a test changes on the shared server
// stays there for the next one. The two sides are told apart by their data: the company name
// SERVIDOR and the user CHEFE exist on the server, the user LOCAL on the station.
class RedeTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        pasta = std::make_unique<QTemporaryDir>(QStringLiteral("/tmp/bo-srv-XXXXXX"));
        LocalDatabaseServer::Options o;
        o.baseDir = pasta->path();
        // The window takes an address and no port, so this server has to listen on the port the
        // station already uses.
        o.port = TestDatabase::settings().port;
        o.bindAddress = kServidor;
        // InnoDB then does not flush its log at each commit. A crash could lose the last
        // transactions, which costs nothing in a directory made for one run.
        o.extraServerOptions << QStringLiteral("innodb_flush_log_at_trx_commit=0");
        servidor = std::make_unique<LocalDatabaseServer>(o);
        QString erro;
        ASSERT_TRUE(servidor->initialize(&erro)) << erro.toStdString();
        ASSERT_TRUE(servidor->start(&erro)) << erro.toStdString();
        // A started process does not accept connections at once, so the setup below waits for a
        // first answer.
        ASSERT_TRUE(servidor->waitUntilAnswers(raizDoServidor(), 60000, &erro)) << erro.toStdString();

        Db::Connection root(raizDoServidor());
        DatabaseSetup::createDatabase(root, TestDatabase::name());
        // The mark by which the tests recognise this server's data. The statement names no
        // database, so it has to come after createDatabase on this same connection.
        root.execute(QStringLiteral("update empresa set FANTASIA_EMP = 'SERVIDOR'"));
        DatabaseSetup::createAdministrator(root, QStringLiteral("CHEFE"), QStringLiteral("777"));
        root.execute(QStringLiteral("create user if not exists 'root2'@'127.0.0.1'"));
        // Rights on the rows of this one database and no more: anything in network mode that tried
        // to create or alter a table would be refused.
        root.execute(QStringLiteral("grant select, insert, update, delete on %1.* to 'root2'@'127.0.0.1'")
                         .arg(Db::identifier(TestDatabase::name())));
    }
    static void TearDownTestSuite() {
        if (servidor)
            servidor->stop();
        // The server goes before the directory, which holds its data files.
        servidor.reset();
        pasta.reset();
    }
    // The test server's settings with the host and password replaced, so the port stays the one
    // given to the second server.
    static Db::ConnectionSettings raizDoServidor() {
        Db::ConnectionSettings s = TestDatabase::serverSettings();
        s.host = kServidor;
        s.password.clear(); // a server made here, whose root has no password yet
        return s;
    }

    void SetUp() override {
        // A failed assertion in SetUpTestSuite leaves only that function, and by then servidor may
        // already be set. Asking whether it runs stops each test here instead of at a confusing
        // later point.
        ASSERT_TRUE(servidor && servidor->isRunning());
        estacao.execute(QStringLiteral("delete from rede"));
        estacao.execute(QStringLiteral("delete from usuario"));
        DatabaseSetup::createAdministrator(estacao, QStringLiteral("LOCAL"), QStringLiteral("111"));
    }
    void TearDown() override {
        // An address left behind would send the next login on this database to a server that is
        // gone.
        estacao.execute(QStringLiteral("delete from rede"));
        estacao.execute(QStringLiteral("delete from usuario"));
    }

    // Returns each row in id order, so comparing with a list of one address also proves that no
    // second row was added.
    QStringList enderecosDaEstacao() {
        QStringList ips;
        for (const Db::Row& r : estacao.select(QStringLiteral("select IP from rede order by id")).rows)
            ips << r[u"IP"].toString();
        return ips;
    }
    QString empresaDaEstacao() {
        const QString nome =
            estacao.select(QStringLiteral("select FANTASIA_EMP from empresa")).rows.at(0)[u"FANTASIA_EMP"].toString();
        // If the station's company were called SERVIDOR too, comparing names would no longer show
        // which server answered.
        EXPECT_NE(nome, QStringLiteral("SERVIDOR"));
        return nome;
    }
    // Asks through the back office's own connection, so the name returned tells which server that
    // connection is on at this moment.
    static QString empresa(TDmDados& dm) {
        return dm.conexaoA.select(QStringLiteral("select FANTASIA_EMP from empresa")).rows.at(0)[u"FANTASIA_EMP"].toString();
    }

    inline static std::unique_ptr<QTemporaryDir> pasta;
    inline static std::unique_ptr<LocalDatabaseServer> servidor;

    RaizDeTeste raiz;
    // Stays on the station's own server whatever dm.conexaoA does, so the tests can read rede
    // while the back office is in network mode.
    Db::Connection estacao{TestDatabase::settings()};
};

TEST_F(RedeTest, ConfirmarWithoutAnAddressDoesNothing) {
    // A field of blanks counts as empty: both values must end without a message, a stored row or a
    // change of connection.
    for (const QString& digitado : {QString(), QStringLiteral("   ")}) {
        ScriptedMessageBoxes boxes;
        TDmDados dm;
        TfrmConfigRede rede(dm);
        rede.show();
        rede.Edit1->setText(digitado);
        rede.BitBtn1->click();
        EXPECT_TRUE(boxes.shown().empty());
        EXPECT_TRUE(rede.Edit1->isEnabled());
        EXPECT_TRUE(rede.BitBtn1->isEnabled());
        EXPECT_TRUE(enderecosDaEstacao().isEmpty());
        EXPECT_FALSE(NetworkMode::isActive(dm.conexaoA));
    }
}

// Into network mode and out again: the station's rede keeps the address, the back
// office works on the server's data, the next login goes there, and leaving takes
// it all back.
TEST_F(RedeTest, ConfirmarReachesTheServerAndSairDaRedeComesBack) {
    // Lives across the blocks below: the connection that the first window switches is the one the
    // last window has to bring back.
    TDmDados dm;
    {
        ScriptedMessageBoxes boxes;
        TfrmConfigRede rede(dm);
        rede.show();
        // The way out of network mode is neither visible nor usable while the station is on its
        // own server.
        EXPECT_TRUE(rede.BitBtn2->isHidden());
        EXPECT_FALSE(rede.BitBtn2->isEnabled());
        digita(rede.Edit1, kServidor);
        rede.BitBtn1->click();
        EXPECT_EQ(boxes.texts(), QStringList({QStringLiteral("O banco de dados foi conectado com sucesso"),
                                              QStringLiteral("Reinicie a máquina para validar suas configurações")}));
        // Once connected, the address is locked; another one can be entered only after leaving the
        // network.
        EXPECT_FALSE(rede.Edit1->isEnabled());
        EXPECT_FALSE(rede.BitBtn1->isEnabled());
    }
    EXPECT_TRUE(NetworkMode::isActive(dm.conexaoA));
    EXPECT_EQ(dm.conexaoA.settings().host, kServidor);
    EXPECT_EQ(dm.conexaoA.settings().user, QStringLiteral("root2"));
    EXPECT_EQ(empresa(dm), QStringLiteral("SERVIDOR"));
    EXPECT_EQ(enderecosDaEstacao(), QStringList{kServidor});

    {
        // The next start: the login goes to the server and checks its users.
        ScriptedMessageBoxes boxes;
        // A fresh data module stands for the restarted program. It knows nothing of the switch
        // made in dm, so it can reach the server only through the address stored in rede.
        TDmDados outra;
        TFrmPrincipal principal(outra);
        TFrm_Login login(outra, principal, principal.SpCod_Usuario);
        login.show();
        // The message comes from showing the window, before anything is typed: the connection is
        // chosen first, then the user is checked on it.
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("O seu sistema está rodando em rede!"));
        EXPECT_EQ(boxes.shown()[0].caption, QStringLiteral("Login"));
        EXPECT_EQ(boxes.shown()[0].icon, MessageBoxes::Icon::Warning);
        // CHEFE was created on the second server and not on the station, so an accepted login
        // proves whose users were asked. The lower case shows that the name matches regardless of
        // case.
        login.Edtusu->setText(QStringLiteral("chefe"));
        login.Edtsenha->setText(QStringLiteral("777"));
        login.BtnOK1->click();
        EXPECT_EQ(login.result(), QDialog::Accepted);
    }

    {
        ScriptedMessageBoxes boxes;
        RecordingLauncher launcher;
        TfrmConfigRede rede(dm);
        rede.show();
        // A new window on a connection already in network mode opens locked, with the way out
        // offered.
        EXPECT_FALSE(rede.Edit1->isEnabled());
        ASSERT_FALSE(rede.BitBtn2->isHidden());
        ASSERT_TRUE(rede.BitBtn2->isEnabled());
        rede.BitBtn2->click();
        EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Conexão com rede terminada!")});
        EXPECT_TRUE(rede.BitBtn2->isHidden());
        EXPECT_FALSE(rede.BitBtn2->isEnabled());
        EXPECT_TRUE(rede.Edit1->isEnabled());
        ASSERT_EQ(launcher.launched.size(), 1u);
        EXPECT_EQ(launcher.launched[0].program, QStringLiteral("/bin/sh"));
        // The script's path is a single argument, so the space in its name does not split it.
        EXPECT_EQ(launcher.launched[0].arguments,
                  QStringList{ScriptsInstalacao::caminho(QStringLiteral("Sair da rede.sh"))});
        EXPECT_TRUE(launcher.launched[0].hidden);
    }
    // The same dm is back on the station without a restart: account, data and the emptied rede are
    // checked separately.
    EXPECT_FALSE(NetworkMode::isActive(dm.conexaoA));
    EXPECT_EQ(dm.conexaoA.settings().user, QStringLiteral("root"));
    EXPECT_EQ(empresa(dm), empresaDaEstacao());
    EXPECT_TRUE(enderecosDaEstacao().isEmpty());
}

TEST_F(RedeTest, AnUnreachableAddressLeavesTheStationOnItsOwnServer) {
    // An older address is there beforehand, so the test can tell deleting it from merely not
    // writing the new one.
    estacao.execute(QStringLiteral("insert into rede (IP) values ('10.1.1.1')"));
    ScriptedMessageBoxes boxes;
    TDmDados dm;
    TfrmConfigRede rede(dm);
    rede.show();
    digita(rede.Edit1, kNinguem);
    rede.BitBtn1->click();
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Erro ao conectar o banco")});
    EXPECT_TRUE(enderecosDaEstacao().isEmpty()) << "every row of rede is deleted";
    EXPECT_FALSE(NetworkMode::isActive(dm.conexaoA));
    EXPECT_EQ(empresa(dm), empresaDaEstacao());
}

// The first row of rede holds the address: a new one replaces it, an empty first
// row included (otherwise the next login would not see the address).
TEST_F(RedeTest, ConfirmarWritesTheFirstRow) {
    // Three first rows to replace: an old address, an empty string object and a value never set.
    for (const Db::Value& antes : {Db::Value(QStringLiteral("10.1.1.1")), Db::Value(QString()), Db::Value()}) {
        // The pass before left kServidor in the table, which would make this one succeed without a
        // write.
        estacao.execute(QStringLiteral("delete from rede"));
        estacao.execute(QStringLiteral("insert into rede (IP) values (:IP)"), {{QStringLiteral("IP"), antes}});
        ScriptedMessageBoxes boxes;
        TDmDados dm;
        TfrmConfigRede rede(dm);
        rede.show();
        digita(rede.Edit1, kServidor);
        rede.BitBtn1->click();
        EXPECT_EQ(enderecosDaEstacao(), QStringList{kServidor});
        // A new connection reads what the next start would read, not what the window still holds.
        Db::Connection proxima(TestDatabase::settings());
        EXPECT_EQ(NetworkMode::storedAddress(proxima), kServidor);
    }
}

TEST_F(RedeTest, LoginRuleWithAnAddressThatDoesNotAnswer) {
    // The address is put straight into the table, because BitBtn1 would not keep one that fails to
    // answer.
    estacao.execute(QStringLiteral("insert into rede (IP) values (:IP)"), {{QStringLiteral("IP"), kNinguem}});
    ScriptedMessageBoxes boxes;
    TDmDados dm;
    TFrmPrincipal principal(dm);
    TFrm_Login login(dm, principal, principal.SpCod_Usuario);
    login.show();
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("Erro ao conectar ao servidor em rede!"));
    EXPECT_EQ(boxes.shown()[0].caption, QStringLiteral("Login"));
    EXPECT_FALSE(NetworkMode::isActive(dm.conexaoA));
    // Unlike a failed BitBtn1, which empties rede, a failed login leaves the row alone, so a
    // server that is only switched off is tried again.
    EXPECT_EQ(enderecosDaEstacao(), QStringList{kNinguem}) << "the address is kept for the next login";
    // LOCAL exists on the station alone, so accepting it shows that the login fell back to the
    // station's users.
    login.Edtusu->setText(QStringLiteral("local"));
    login.Edtsenha->setText(QStringLiteral("111"));
    login.BtnOK1->click();
    EXPECT_EQ(login.result(), QDialog::Accepted) << "the station's own users";
}

} // namespace
