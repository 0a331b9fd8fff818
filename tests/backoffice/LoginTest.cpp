/*
 * Checks who may enter the program by typing into the login window against the test database, then
 * reading the dialog's result, the message boxes and the user code left in the main window's
 * SpCod_Usuario. Users are inserted through the fixture's own connection while the windows work
 * through the data module, so a user must be stored before the login is tried. The last test goes
 * through the main window's FormCreate, which opens the login itself and returns once it is
 * answered; the answer is therefore arranged beforehand with quandoAbrir.
 */
#include "BackofficeTestSupport.h"
#include "Clock.h"
#include "DatabaseSetup.h"
#include "LocalDatabaseServer.h"
#include "Passwords.h"
#include "RecordingLauncher.h"
#include "ScriptedMessageBoxes.h"
#include "UFrm_Login.h"
#include "UPrincipal.h"
#include "Udm.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace Kordane;

namespace {

class LoginTest : public ::testing::Test {
protected:
    // The table of users starts empty so that a test meets just the users it inserts; with rows
    // left over, a refusal or the count of one user in the last test could come out differently.
    void SetUp() override {
        db.execute(QStringLiteral("delete from usuario"));
        db.execute(QStringLiteral("delete from rede"));
    }
    void TearDown() override { db.execute(QStringLiteral("delete from usuario")); }

    qint64 usuario(const QString& nome, const QString& senha, const QString& operador) {
        return insereUsuario(db, nome, senha, operador);
    }

    RaizDeTeste raiz;
    Db::Connection db{TestDatabase::settings()};
};

// The user types the name, Enter, the password, Enter.
void entra(TFrm_Login& login, const QString& nome, const QString& senha) {
    digita(login.Edtusu, nome);
    QTest::keyClick(login.Edtusu, Qt::Key_Return);
    // The dialog's own focusWidget() is asked, not the application's: it names the dialog's focus
    // child even while the window is not the active one.
    EXPECT_EQ(login.focusWidget(), login.Edtsenha) << "Enter in the name moves to the password";
    QTest::keyClicks(login.Edtsenha, senha);
    QTest::keyClick(login.Edtsenha, Qt::Key_Return);
}

TEST_F(LoginTest, OnlyAdministratorsGetIn) {
    const qint64 admin = usuario(QStringLiteral("ADMIN"), QStringLiteral("123456"), QStringLiteral("N"));
    usuario(QStringLiteral("CAIXA"), QStringLiteral("111"), QStringLiteral("S"));
    // Two users share one name, so the login has to match name and password together: stopping at
    // the first MARIA would refuse one of the passwords.
    const qint64 maria1 = usuario(QStringLiteral("MARIA"), QStringLiteral("1"), QStringLiteral("N"));
    const qint64 maria2 = usuario(QStringLiteral("MARIA"), QStringLiteral("2"), QStringLiteral("N"));
    // A password with letters, as the users window can store it.
    const qint64 joao = usuario(QStringLiteral("JOAO"), QStringLiteral("abc12"), QStringLiteral("N"));

    const QString invalido = QStringLiteral("Login ou senha inválido, tente nomamente!");
    const QString naoAdmin = QStringLiteral("Você precisa ser uma administrador para acessar este ambiente!!");
    struct Caso {
        QString nome, senha;
        qint64 entra;     // COD_USU that gets in, 0 for none
        QString mensagem; // shown when nobody gets in
    };
    // Names are stored in capitals and typed in small letters, one with spaces around it, and
    // ABC12 is typed for the stored abc12: neither case nor outer spaces may matter. CAIXA gives
    // the right password but has S as operador, which brings a refusal of its own.
    const Caso casos[] = {
        {QStringLiteral("admin"), QStringLiteral("123456"), admin, {}},
        {QStringLiteral("  ADMIN "), QStringLiteral("123456"), admin, {}},
        {QStringLiteral("admin"), QStringLiteral("654321"), 0, invalido},
        {QStringLiteral("ninguem"), QStringLiteral("1"), 0, invalido},
        {QStringLiteral("caixa"), QStringLiteral("111"), 0, naoAdmin},
        {QStringLiteral("maria"), QStringLiteral("1"), maria1, {}},
        {QStringLiteral("maria"), QStringLiteral("2"), maria2, {}},
        {QStringLiteral("joao"), QStringLiteral("ABC12"), joao, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE((c.nome + u'/' + c.senha).toStdString());
        // New boxes and windows for each case: SpCod_Usuario must begin at 0 and the list of boxes
        // empty, or a refusal would be judged by what the case before it left behind.
        ScriptedMessageBoxes boxes;
        TDmDados dm;
        TFrmPrincipal principal(dm);
        TFrm_Login login(dm, principal, principal.SpCod_Usuario);
        login.show();
        entra(login, c.nome, c.senha);
        if (c.entra) {
            EXPECT_EQ(login.result(), QDialog::Accepted);
            EXPECT_EQ(principal.SpCod_Usuario, c.entra);
            EXPECT_EQ(principal.windowTitle(), QStringLiteral("Tavory PDV - (Sistema de Gerenciamento de Estoque)"));
            EXPECT_TRUE(boxes.shown().empty());
        } else {
            // A QDialog reads as Rejected before it is answered too, so the result alone proves
            // little; the window still open and the message tell that the login was tried and
            // refused.
            EXPECT_EQ(login.result(), QDialog::Rejected);
            EXPECT_FALSE(login.isHidden()) << "the login stays";
            EXPECT_EQ(principal.SpCod_Usuario, 0);
            ASSERT_EQ(boxes.shown().size(), 1u);
            EXPECT_EQ(boxes.shown()[0].text, c.mensagem);
            if (c.mensagem == invalido) {
                EXPECT_EQ(boxes.shown()[0].caption, QStringLiteral("Erro de login"));
                EXPECT_EQ(boxes.shown()[0].icon, MessageBoxes::Icon::Error);
            } else {
                EXPECT_EQ(boxes.shown()[0].caption, QStringLiteral("Informação de login"));
                EXPECT_EQ(boxes.shown()[0].icon, MessageBoxes::Icon::Warning);
            }
            EXPECT_EQ(login.focusWidget(), login.Edtusu);
        }
    }
}

TEST_F(LoginTest, FieldsTurnToLowerCaseAndPasswordKeepsSixCharacters) {
    TDmDados dm;
    TFrmPrincipal principal(dm);
    TFrm_Login login(dm, principal, principal.SpCod_Usuario);
    login.show();
    digita(login.Edtusu, QStringLiteral("AdMiN"));
    // Seven characters are typed: the seventh is dropped and AbC1234 becomes abc123.
    digita(login.Edtsenha, QStringLiteral("AbC1234"));
    EXPECT_EQ(login.Edtusu->text(), QStringLiteral("admin"));
    EXPECT_EQ(login.Edtsenha->text(), QStringLiteral("abc123"));
    EXPECT_EQ(login.Edtsenha->echoMode(), QLineEdit::Password);
    EXPECT_EQ(login.lbVersao->text(), QStringLiteral("Versão: 1.0.0.0"));
}

TEST_F(LoginTest, UnreachableDatabaseReadsAsAFailedLogin) {
    usuario(QStringLiteral("ADMIN"), QStringLiteral("1"), QStringLiteral("N"));
    ScriptedMessageBoxes boxes;
    TDmDados dm;
    // The user exists with this very password, so the refusal can come from the connection alone.
    // It is turned to the dead server before the windows are built, since the login reads the
    // database as it is shown.
    apontaParaServidorMorto(dm.conexaoA);
    TFrmPrincipal principal(dm);
    TFrm_Login login(dm, principal, principal.SpCod_Usuario);
    login.show(); // network mode cannot read rede: the error is shown
    entra(login, QStringLiteral("admin"), QStringLiteral("1"));
    EXPECT_EQ(login.result(), QDialog::Rejected);
    EXPECT_EQ(boxes.last(), QStringLiteral("Login ou senha inválido, tente nomamente!"));
}

// The whole start of the main window: a refused login never shows it; a good one
// fills the status bar.
TEST_F(LoginTest, MainWindowOpensOnlyAfterALogin) {
    const qint64 admin = usuario(QStringLiteral("ADMIN"), QStringLiteral("123456"), QStringLiteral("N"));
    db.execute(QStringLiteral("update empresa set FANTASIA_EMP = 'LOJA DO TESTE'"));
    // The global clock is given the address of this local, so setClock(nullptr) has to run before
    // the test ends. The fixed day is what the status bar shows as 05/03/2024.
    FixedClock relogio(QDateTime(QDate(2024, 3, 5), QTime(9, 0)));
    setClock(&relogio);
    RecordingLauncher launcher; // the service check starts nothing for real
    {
        ScriptedMessageBoxes boxes;
        TDmDados dm;
        TFrmPrincipal principal(dm);
        quandoAbrir([](QWidget* w) {
            auto* login = qobject_cast<TFrm_Login*>(w);
            ASSERT_NE(login, nullptr);
            login->btn_fechar->click();
        });
        EXPECT_FALSE(principal.FormCreate());
        EXPECT_TRUE(principal.isHidden());
        EXPECT_EQ(principal.SpCod_Usuario, 0);
    }
    {
        ScriptedMessageBoxes boxes;
        TDmDados dm;
        TFrmPrincipal principal(dm);
        EXPECT_EQ(principal.windowTitle(), QStringLiteral("Sistema de Gerenciamento de Estoque"));
        quandoAbrir([](QWidget* w) {
            auto* login = qobject_cast<TFrm_Login*>(w);
            ASSERT_NE(login, nullptr);
            login->Edtusu->setText(QStringLiteral("admin"));
            login->Edtsenha->setText(QStringLiteral("123456"));
            login->BtnOK1->click();
        });
        ASSERT_TRUE(principal.FormCreate()) << boxes.texts().join(u'|').toStdString();
        EXPECT_EQ(principal.SpCod_Usuario, admin);
        EXPECT_EQ(principal.windowTitle(), QStringLiteral("Tavory PDV - (Sistema de Gerenciamento de Estoque)"));
        // The name comes from the stored user, not from the admin that was typed.
        EXPECT_EQ(principal.SBPanels[0]->text(), QStringLiteral("  Usuário: ADMIN"));
        EXPECT_EQ(principal.SBPanels[1]->text(), QStringLiteral("Empresa:  LOJA DO TESTE"));
        EXPECT_EQ(principal.SBPanels[2]->text(), QStringLiteral("Data:  05/03/2024"));
        EXPECT_EQ(dm.tb_usuarios.recordCount(), 1);
        EXPECT_TRUE(boxes.shown().empty()) << boxes.texts().join(u'|').toStdString();
    }
    setClock(nullptr);
}

} // namespace
