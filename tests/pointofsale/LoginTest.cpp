/*
 * Drives the login window with simulated keys and clicks against a test database, then checks what
 * it leaves behind: the Tag of the window, whether the program was ended and with which exit code,
 * the labels of the sales window, the messages shown and the till rows. A login passes through the
 * user name and password, then the permission of the user, then the till of the day. The network
 * tests call FormShow first, because that is where the stored server address decides which server
 * and account the shared data module uses. Tag is 1 after a login and stays 0 after a refusal.
 */
#include "IniFile.h"
#include "LocalDatabaseServer.h"
#include "Paths.h"
#include "PosTestSupport.h"
#include "UDm.h"
#include "UVendas.h"
#include "UfrmLogin.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

using namespace Pellion;

namespace {

class LoginTest : public PosTest {
protected:
    // Return in the name field moves the focus on to the password, and Return in the password
    // field submits. keyClicks adds to the text already in a field, so a second use on the same
    // window needs both fields cleared first.
    void typeLogin(const QString& user, const QString& password) {
        QTest::keyClicks(login.Edtusu, user);
        QTest::keyClick(login.Edtusu, Qt::Key_Return);
        QTest::keyClicks(login.edtSenha, password);
        QTest::keyClick(login.edtSenha, Qt::Key_Return);
    }
    // Asks the server itself, over the connection the login uses, so the answer is the account
    // really in effect and not just the one in the settings.
    QString currentUser() {
        return dm.ConexaoA.select(QStringLiteral("select current_user() as u")).rows[0][u"u"].toString();
    }

    // The order of these three matters: vendas is built from dm, and login from both, and members
    // are constructed from top to bottom. The windows share this dm, so a change to the settings
    // of dm.ConexaoA reaches the login too.
    TDmDados dm{TestDatabase::settings()};
    TFrmVendas vendas{dm, TFrmVendas::Criacao::SemLogin};
    TFrrmLogin login{dm, vendas};
};

TEST_F(LoginTest, CashiersAndAdministratorsLogIn) {
    struct Case {
        const char* typed;
        const char* stored;
        const char* operador;
        Db::Value codVend;
        int spin;
    };
    // The first case shows that blanks around the name are dropped, the second that its letter
    // case does not count. Both "S" and "N" let the user in. A null codVend leaves Spin at 0,
    // while 7 gives 7.
    const Case cases[] = {
        {" maria ", "maria", "S", Db::Value(7), 7},
        {"ADMIN", "admin", "N", Db::Value(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // The framework has already run this once before the test body. It runs again for each
        // case because the cases share one database, and the check for exactly one till at the end
        // fails if a row of the previous case is still there.
        SetUp();
        // Same name, other password, read first: the one whose password passes is taken.
        addUser(QString::fromUtf8(c.stored), QStringLiteral("S"), Db::Value(99), Passwords::makeHash(QStringLiteral("999")));
        // The code returned here identifies the second row. SpCod_Usuario must show it, and Spin
        // must not show the 99 of the first row.
        const qint64 cod = addUser(QString::fromUtf8(c.stored), QString::fromUtf8(c.operador), c.codVend);
        addTill(cod, kDia, QStringLiteral("A"));

        TFrmVendas tela(dm, TFrmVendas::Criacao::SemLogin);
        TFrrmLogin janela(dm, tela);
        QTest::keyClicks(janela.Edtusu, QString::fromUtf8(c.typed));
        QTest::keyClick(janela.Edtusu, Qt::Key_Return);
        EXPECT_EQ(janela.focusWidget(), janela.edtSenha);
        // The leading blank is deliberate: " 123" must still pass as 123.
        QTest::keyClicks(janela.edtSenha, QStringLiteral(" 123"));
        QTest::keyClick(janela.edtSenha, Qt::Key_Return);

        EXPECT_EQ(janela.Tag, 1);
        EXPECT_FALSE(janela.programaEncerrado());
        EXPECT_EQ(tela.Label1->text(), QStringLiteral("Atendente: ") + QString::fromUtf8(c.stored));
        EXPECT_EQ(tela.lbTitulo->text(), QStringLiteral("MINHA EMPRESA"));
        EXPECT_EQ(tela.SpCod_Usuario->text(), QString::number(cod));
        EXPECT_EQ(tela.Spin->value(), c.spin);
        EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
        EXPECT_EQ(tills().size(), 1); // the open till of the day: nothing written
    }
}

TEST_F(LoginTest, RefusedLoginsStayOnTheWindow) {
    addUser(QStringLiteral("maria"), QStringLiteral("S"));
    addUser(QStringLiteral("intruso"), QStringLiteral("X"));
    struct Case {
        const char* user;
        const char* password;
        const char* message; // nullptr: refused in silence
    };
    // Only the last case has a right password, so it alone gets as far as the permission check,
    // where "X" is refused with a message. A wrong password, an unknown name and empty fields all
    // look the same to the user: no message.
    const Case cases[] = {
        {"maria", "124", nullptr},
        {"mario", "123", nullptr},
        {"", "", nullptr},
        {"intruso", "123", "Usuário não tem permissão para abrir a tela de vendas!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.user);
        // One window serves all the cases, so the messages and both fields are emptied to keep a
        // case from seeing what the one before it left.
        boxes.clear();
        login.Edtusu->clear();
        login.edtSenha->clear();
        typeLogin(QString::fromUtf8(c.user), QString::fromUtf8(c.password));
        EXPECT_EQ(login.Tag, 0);
        EXPECT_FALSE(login.programaEncerrado());
        EXPECT_EQ(login.focusWidget(), login.Edtusu);
        EXPECT_TRUE(vendas.SpCod_Usuario->text().isEmpty());
        if (c.message)
            EXPECT_EQ(boxes.texts(), QStringList{QString::fromUtf8(c.message)});
        else
            EXPECT_TRUE(boxes.texts().isEmpty());
    }
    // No refused login may get as far as writing a till.
    EXPECT_TRUE(tills().empty());
}

TEST_F(LoginTest, DatabaseErrorDuringTheLoginIsShown) {
    addUser(QStringLiteral("maria"), QStringLiteral("S"));
    Db::ConnectionSettings gone = TestDatabase::settings();
    // A free port has no listener, so the next query on this connection fails. The user is added
    // before the switch.
    gone.port = LocalDatabaseServer::freeLoopbackPort();
    dm.ConexaoA.setSettings(gone);
    typeLogin(QStringLiteral("maria"), QStringLiteral("123"));
    // Must stop the test when it fails, since boxes.last() below needs a message to read.
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_TRUE(boxes.last().startsWith(QStringLiteral("Erro ao tentar fazer o login!\n\n"))) << boxes.last().toStdString();
    EXPECT_EQ(login.Tag, 0);
    EXPECT_FALSE(login.programaEncerrado());
    EXPECT_EQ(login.focusWidget(), login.Edtusu);
}

TEST_F(LoginTest, EmptyCompanyTableGivesAnEmptyTitle) {
    db.execute(QStringLiteral("delete from empresa"));
    const qint64 cod = addUser(QStringLiteral("maria"), QStringLiteral("S"));
    addTill(cod, kDia, QStringLiteral("A"));
    typeLogin(QStringLiteral("maria"), QStringLiteral("123"));
    // The row goes back before the checks. The label keeps the text set during the login, so this
    // does not affect them, and the first test needs this row for its title.
    db.execute(QStringLiteral("insert into empresa (COD_EMP, RAZAO_EMP, FANTASIA_EMP) "
                              "values (1, 'MINHA EMPRESA', 'MINHA EMPRESA')"));
    EXPECT_EQ(login.Tag, 1);
    EXPECT_TRUE(vendas.lbTitulo->text().isEmpty());
}

TEST_F(LoginTest, TillNotOpenTodayAsksAndNoEndsTheProgram) {
    struct Case {
        const char* name;
        int dayOffset; // of the till row already there; 99: none
        const char* status;
    };
    // With offset 0 the row is dated kDia but closed; with -1 it is open but dated the day before.
    // Neither counts as open today, so both ask just as a missing row does.
    const Case cases[] = {{"no till", 99, ""}, {"closed today", 0, "F"}, {"open yesterday", -1, "A"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        const qint64 cod = addUser(QStringLiteral("maria"), QStringLiteral("S"));
        if (c.dayOffset != 99)
            addTill(cod, kDia.addDays(c.dayOffset), QString::fromUtf8(c.status));
        // Taken before the login to prove that answering No neither adds a till nor changes a
        // STATUS: yesterday's open till must still be "A".
        const Db::ResultSet before = tills();

        TFrmVendas tela(dm, TFrmVendas::Criacao::SemLogin);
        TFrrmLogin janela(dm, tela);
        ScriptedMessageBoxes answers;
        answers.expectQuestion(QStringLiteral("Seu caixa aina não foi aberto hoje deseja abrir?"),
                               MessageBoxes::Answer::No);
        QTest::keyClicks(janela.Edtusu, QStringLiteral("maria"));
        QTest::keyClicks(janela.edtSenha, QStringLiteral("123"));
        // Submits with the button, where typeLogin uses Return in the password field.
        QTest::mouseClick(janela.btn_entrar, Qt::LeftButton);
        EXPECT_TRUE(janela.programaEncerrado());
        // Declining is a normal end, so the code is 0; the failures tested further down end with
        // 1.
        EXPECT_EQ(janela.codigoSaida(), 0);
        EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("Seu caixa aina não foi aberto hoje deseja abrir?")});
        const Db::ResultSet after = tills();
        ASSERT_EQ(after.size(), before.size());
        for (int i = 0; i < after.size(); ++i)
            EXPECT_EQ(after.rows[static_cast<size_t>(i)][u"STATUS"], before.rows[static_cast<size_t>(i)][u"STATUS"]);
    }
}

TEST_F(LoginTest, TillCheckFailureEndsTheProgram) {
    addUser(QStringLiteral("maria"), QStringLiteral("S"));
    Db::ConnectionSettings gone = TestDatabase::settings();
    gone.port = LocalDatabaseServer::freeLoopbackPort();
    dm.ConexaoA.setSettings(gone);
    // Called directly because a full login over this dead connection would already fail while
    // looking up the user, as DatabaseErrorDuringTheLoginIsShown checks, and never reach the till.
    login.VerificaCaixa(1);
    EXPECT_TRUE(login.programaEncerrado());
    EXPECT_EQ(login.codigoSaida(), 1);
    EXPECT_TRUE(boxes.last().startsWith(QStringLiteral("Erro ao tentar abrir o caixa!\n\n")));
}

// Network mode, on loopback only.

TEST_F(LoginTest, NoAddressStaysOnThisServerSilently) {
    // In order: no row at all, a null address, an empty one and one of blanks only.
    const std::optional<Db::Value> addresses[] = {std::nullopt, Db::Value(), Db::Value(QString()),
                                                  Db::Value(QStringLiteral("   "))};
    for (const std::optional<Db::Value>& ip : addresses) {
        db.execute(QStringLiteral("delete from rede"));
        // Tests whether there is a value to store, not whether that value is null: Db::Value() is
        // stored as a null address, and only std::nullopt leaves the table empty.
        if (ip)
            storeAddress(*ip);
        TFrrmLogin janela(dm, vendas);
        janela.FormShow();
        EXPECT_TRUE(dm.ConexaoA.settings().isLocal());
        EXPECT_EQ(dm.ConexaoA.settings().user, QStringLiteral("root"));
        EXPECT_FALSE(janela.programaEncerrado());
    }
    EXPECT_TRUE(boxes.texts().isEmpty());
}

TEST_F(LoginTest, ReachableServerIsUsedAsRoot2ForTheLoginAndAfter) {
    Db::Connection server(TestDatabase::serverSettings());
    // The account must exist with its rights before FormShow, which connects as root2. Its host
    // part is the loopback address because the client connects from there.
    server.execute(QStringLiteral("create user if not exists 'root2'@'127.0.0.1'"));
    server.execute(QStringLiteral("grant select, insert, update, delete on %1.* to 'root2'@'127.0.0.1'")
                       .arg(Db::identifier(TestDatabase::name())));
    storeAddress(QStringLiteral("127.0.0.1"));
    const qint64 cod = addUser(QStringLiteral("maria"), QStringLiteral("S"));

    login.FormShow();
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("O seu sistema está rodando em rede!")});
    EXPECT_EQ(dm.ConexaoA.settings().host, QStringLiteral("127.0.0.1"));
    EXPECT_TRUE(currentUser().startsWith(QStringLiteral("root2@")));

    // No till was added, so the login asks. The question is scripted only now, after the exact
    // comparison of the messages from FormShow.
    boxes.expectQuestion(QStringLiteral("Seu caixa aina não foi aberto hoje deseja abrir?"), MessageBoxes::Answer::No);
    typeLogin(QStringLiteral("maria"), QStringLiteral("123"));
    EXPECT_EQ(login.Tag, 1);
    EXPECT_EQ(vendas.SpCod_Usuario->text(), QString::number(cod));
    // The login must not switch the connection back to the local account.
    EXPECT_TRUE(currentUser().startsWith(QStringLiteral("root2@")));
}

TEST_F(LoginTest, UnreachableServerFallsBackToTheLocalLogin) {
    storeAddress(TestDatabase::unreachableAddress());
    // Has to come before FormShow, because the fallback connects with the settings of the
    // installation, as the next test shows by changing them.
    TestDatabase::writeInstallationPassword();
    const qint64 cod = addUser(QStringLiteral("maria"), QStringLiteral("S"));
    addTill(cod, kDia, QStringLiteral("A"));

    login.FormShow();
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Erro ao conectar ao servidor em rede!")});
    EXPECT_TRUE(dm.ConexaoA.settings().isLocal());
    EXPECT_TRUE(currentUser().startsWith(QStringLiteral("root@")));

    typeLogin(QStringLiteral("maria"), QStringLiteral("123"));
    EXPECT_EQ(login.Tag, 1);
    EXPECT_FALSE(login.programaEncerrado());
}

TEST_F(LoginTest, LocalServerRefusingTheFallbackEndsTheProgram) {
    storeAddress(TestDatabase::unreachableAddress());
    // An installation of its own whose settings name an account the server refuses.
    QTemporaryDir root;
    // The variable is set before the settings file is written, so that the path resolves inside
    // the temporary directory. The old value is kept because the environment belongs to the whole
    // process.
    const QByteArray previousRoot = qgetenv("TAVORY_ROOT");
    qputenv("TAVORY_ROOT", root.path().toLocal8Bit());
    ASSERT_TRUE(IniFile(Paths::installationSettingsFile())
                    .writeString(QStringLiteral("banco"), QStringLiteral("Usuario"), QStringLiteral("ninguem")));
    login.FormShow();
    // Put back ahead of the checks, since the ASSERT_EQ below leaves the test at once when it
    // fails.
    qputenv("TAVORY_ROOT", previousRoot);
    EXPECT_TRUE(login.programaEncerrado());
    EXPECT_EQ(login.codigoSaida(), 1);
    // Exactly one message: when the fallback fails as well, the network error is not shown
    // separately.
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_TRUE(boxes.last().startsWith(QStringLiteral("Erro ao conectar ao banco de dados!\n\n")));
}

} // namespace
