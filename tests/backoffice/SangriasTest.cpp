// The cash withdrawal window, the change of the supervisor password and the
// withdrawal list, driven as the user does.

#include "BackofficeTestSupport.h"
#include "Clock.h"
#include "ListaSangruiaU.h"
#include "ModeloDataset.h"
#include "Passwords.h"
#include "ReportTestSupport.h"
#include "SangriasStore.h"
#include "SangriasU.h"
#include "ScriptedMessageBoxes.h"
#include "SupervisorPassword.h"
#include "Udm.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <sys/stat.h>

using namespace Kordane;
using ::testing::HasSubstr;

namespace {

using Answer = MessageBoxes::Answer;
using Icon = MessageBoxes::Icon;

// Mixed case with a sign, so the tests can prove that the check is exact: "mestre#1" and
// "MESTRE#1" are both refused below.
const QString kMestre = QStringLiteral("Mestre#1");
// The tests type "30", so this text also pins that the amount is brought to two decimals before
// the question is asked.
const QString kPergunta30 = QStringLiteral("Deseja retirar o valor de 30,00 reais do caixa atual?");

// Each test starts with no rows in contasrecebidas, one user (ANA, password "123") and a clock
// fixed on the server's day. The window is not opened by SetUp: it reads the supervisor password
// when it opens, so a test stores that password first and calls abre() afterwards.
class SangriasTest : public ::testing::Test {
protected:
    void SetUp() override {
        // linhas() and sangriasDoDia() count whatever the table holds, so rows left by an earlier
        // test would be taken for this test's withdrawals.
        db.execute(QStringLiteral("delete from contasrecebidas"));
        db.execute(QStringLiteral("delete from usuario"));
        usuario = inserirUsuario(QStringLiteral("ANA"), QStringLiteral("123"));
        // The till closing compares the row's day with the server's.
        relogio.set(QDateTime(db.select(QStringLiteral("select curdate() as D")).rows.at(0)[u"D"].toDate(),
                              QTime(10, 0)));
        // The clock is handed over as a pointer to a member of this fixture, so TearDown must take
        // it back before the fixture is destroyed.
        setClock(&relogio);
    }
    // The window goes first, while the clock and dm it was opened with still exist; only then is
    // the pointer to the fixture's clock withdrawn.
    void TearDown() override {
        w.reset();
        setClock(nullptr);
    }
    // Runs once after the last test of a suite, not after each test. Users and the company picture
    // are changed along the way, and this gives the next suite a new database. ListaSangriaTest
    // inherits it, so it runs for that suite too.
    static void TearDownTestSuite() { TestDatabase::recreate(); }

    // Returns the new user's code, which abre() passes to the window and the queries use as
    // idUsuario.
    qint64 inserirUsuario(const QString& nome, const QString& senha) {
        return insereUsuario(db, nome, senha, QStringLiteral("N"), Db::Value());
    }
    // Opens the window for the user held in `usuario` at this moment, so a test that wants another
    // user assigns it beforehand. When a window is already open, the new one is built before the
    // assignment destroys the old one; tests that need the old one gone first call w.reset().
    void abre() {
        w = std::make_unique<TForm_Sangria>(dm, static_cast<int>(usuario));
        w->show();
        w->activateWindow();
        // Focus checks and key events depend on the window being active. A failed ASSERT here only
        // leaves this helper; the calling test goes on, with w set.
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    }
    // The fields typed as the user types them, then "Salvar" clicked.
    void preencheESalva(const QString& senha, const QString& mestre, const QString& valor) {
        digita(w->Edit1, senha);
        digita(w->Edit2, mestre);
        digita(w->Edit3, valor);
        // The question and the result message come up during this click, so the answers must be
        // scripted before the helper is called.
        QTest::mouseClick(w->btnSalvar, Qt::LeftButton);
    }
    // The till closing's withdrawal sum of the user's day.
    Db::Value sangriasDoDia(qint64 cod) {
        // An aggregate without "group by" gives one row even when nothing matches, so at(0) is
        // valid; the total is then null. The day is the server's curdate(), which is why SetUp
        // sets the clock from it.
        return db.select(QStringLiteral("select sum(sangria) as total from contasrecebidas where idUsuario = :COD and "
                                        "data = curdate()"),
                         {{"COD", cod}})
            .rows.at(0)[u"total"];
    }
    // Counts the rows of all users, so a row written under the wrong user would be noticed too.
    int linhas() { return db.select(QStringLiteral("select id from contasrecebidas")).size(); }

    // Members are built in this order and destroyed in reverse: the test root exists before the
    // connections are made, and the window, declared last, would go before dm and the clock.
    RaizDeTeste raiz;
    Db::Connection db{TestDatabase::settings()};
    TDmDados dm;
    // Holds no valid time until SetUp sets it, since the server's day is known only after a query.
    FixedClock relogio{QDateTime()};
    qint64 usuario = 0;
    std::unique_ptr<TForm_Sangria> w;
};

// Follows one withdrawal from the opened window to the sum that the till closing reads: the
// question, the success message, the stored row, then the locked fields.
TEST_F(SangriasTest, AWithdrawalIsOneRowThatTheTillClosingSubtracts) {
    ASSERT_TRUE(SupervisorPassword::storeInstallationDefault(kMestre));
    abre();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Sangrias"));
    EXPECT_EQ(w->DBComboBox1->currentText(), QStringLiteral("ANA"));
    EXPECT_EQ(QApplication::focusWidget(), w->Edit1);
    // isHidden() asks about the panel itself, whereas isVisible() would also be false merely
    // because a parent is not shown.
    EXPECT_TRUE(w->pnSenhaMestre->isHidden());
    ScriptedMessageBoxes boxes;
    boxes.expectQuestion(kPergunta30, Answer::Yes);
    preencheESalva(QStringLiteral("123"), kMestre, QStringLiteral("30"));
    EXPECT_EQ(w->Edit3->text(), QStringLiteral("30,00"));
    // Exactly two boxes, in this order: the question at index 0 and the success message at index
    // 1.
    ASSERT_EQ(boxes.shown().size(), 2u);
    EXPECT_EQ(boxes.shown()[0].caption, QStringLiteral("Sangria"));
    EXPECT_EQ(boxes.shown()[1].text, QStringLiteral("Sangria salva com Sucesso!"));
    EXPECT_EQ(boxes.shown()[1].caption, QStringLiteral("Salvo"));

    const Db::ResultSet r = db.select(QStringLiteral("select * from contasrecebidas"));
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r.rows[0][u"usuario"].toString(), QStringLiteral("ANA"));
    EXPECT_EQ(r.rows[0][u"idUsuario"].toInt(), usuario);
    EXPECT_EQ(r.rows[0][u"Sangria"].toMoney(), dec("30"));
    EXPECT_EQ(r.rows[0][u"data"].toString(), today().toString(QStringLiteral("yyyy-MM-dd")));
    // A withdrawal fills only its own column. A row with contaRecebida set stands for a credit
    // settlement, which the list test below expects to be left out.
    for (const char* vazio : {"contaRecebida", "entradas", "conta_pagas"})
        EXPECT_TRUE(r.rows[0][QString::fromLatin1(vazio)].isNull()) << vazio;
    // Read back through the sum itself: with a single row of 30 for this user today, the total
    // must be 30.
    EXPECT_EQ(sangriasDoDia(usuario).toMoney(), dec("30"));

    // One withdrawal per opening of the window.
    for (QWidget* campo : std::initializer_list<QWidget*>{w->DBComboBox1, w->Edit1, w->Edit2, w->Edit3, w->btnSalvar})
        EXPECT_FALSE(campo->isEnabled()) << campo->objectName().toStdString();
    // Leaving must stay possible after a save, although the entry fields and the save button are
    // locked.
    EXPECT_TRUE(w->btnSair->isEnabled());
}

// The amount as typed and what it becomes: rounded to the cent, a minus sign kept
// (money put into the till, which the closing adds back).
// A user whose password has letters makes a withdrawal like any other (letters in
// either case: the password rule folds them).
TEST_F(SangriasTest, AUserWhosePasswordHasLettersMakesAWithdrawal) {
    ASSERT_TRUE(SupervisorPassword::storeInstallationDefault(kMestre));
    // Replaces the fixture's user before abre(), so the window opens for BIA. ANA stays in the
    // table, and the row's name shows which of the two was used.
    usuario = inserirUsuario(QStringLiteral("BIA"), QStringLiteral("Caixa9"));
    abre();
    ScriptedMessageBoxes boxes;
    boxes.expectQuestion(kPergunta30, Answer::Yes);
    // Each letter has the opposite case of the stored "Caixa9", so folding is tried in both
    // directions. The supervisor password gets no such folding.
    preencheESalva(QStringLiteral("cAIXA9"), kMestre, QStringLiteral("30"));
    EXPECT_EQ(boxes.texts(), QStringList({kPergunta30, QStringLiteral("Sangria salva com Sucesso!")}));
    const Db::ResultSet r = db.select(QStringLiteral("select * from contasrecebidas"));
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r.rows[0][u"usuario"].toString(), QStringLiteral("BIA"));
    EXPECT_EQ(r.rows[0][u"Sangria"].toMoney(), dec("30"));
}

// Each case gives the text typed, the text the question must show and the value the day's sum must
// have. "10,555" is asked as "10,56" and stored as 10.56, so the user confirms the same rounded
// amount that is written.
TEST_F(SangriasTest, TheAmountIsRoundedToTheCentAndMayBeNegative) {
    ASSERT_TRUE(SupervisorPassword::storeInstallationDefault(kMestre));
    struct Caso {
        const char* digitado;
        const char* mostrado;
        const char* gravado;
    };
    for (const Caso& c : {Caso{"10,5", "10,50", "10.5"}, Caso{"10,555", "10,56", "10.56"}, Caso{"-30", "-30,00", "-30"}}) {
        SCOPED_TRACE(c.digitado);
        // Without this the sum would run over the cases: after the second one it would be 10.50 +
        // 10.56 = 21.06 instead of 10.56.
        db.execute(QStringLiteral("delete from contasrecebidas"));
        abre();
        ScriptedMessageBoxes boxes;
        // Only the beginning of the question is scripted, with the amount in its displayed form;
        // the end of the text is the same as in kPergunta30.
        boxes.expectQuestion(QStringLiteral("Deseja retirar o valor de %1 reais").arg(QString::fromLatin1(c.mostrado)),
                             Answer::Yes);
        preencheESalva(QStringLiteral("123"), kMestre, QString::fromLatin1(c.digitado));
        EXPECT_EQ(boxes.last(), QStringLiteral("Sangria salva com Sucesso!"));
        EXPECT_EQ(sangriasDoDia(usuario).toMoney(), *Money::fromDecimalString(c.gravado));
    }
}

// One window per failure. Besides its message, each must leave the table empty and the save button
// enabled, so that the user can correct the entry and try again.
TEST_F(SangriasTest, EachFailureShowsItsMessageAndWritesNoRow) {
    ASSERT_TRUE(SupervisorPassword::storeInstallationDefault(kMestre));
    // `servidorMorto` cuts the window's connection before the save; `pergunta` tells whether the
    // confirmation question comes up before the failure; `mensagem` is the beginning of the last
    // message and `titulo` its caption.
    struct Caso {
        const char* nome;
        const char* senha;
        QString mestre;
        const char* valor;
        bool servidorMorto;
        bool pergunta;
        const char* mensagem;
        const char* titulo;
    };
    const QString erro = QStringLiteral("Erro ao salvar sangria, por favor revise seus dados!");
    // The password failures appear only after the question was answered with yes. "3-0" is the one
    // case refused before it: digits and the minus sign can be typed, but together they make no
    // number. An empty amount gets as far as the question and fails on saving.
    const Caso casos[] = {
        {"user password", "124", kMestre, "30", false, true, "Senha do usuário está invalida!", "Senha Invalida"},
        {"empty user password", "", kMestre, "30", false, true, "Senha do usuário está invalida!", "Senha Invalida"},
        {"supervisor's letter case", "123", QStringLiteral("mestre#1"), "30", false, true,
         "Senha mestre está incorreta!", "Senha Invalida"},
        {"no amount", "123", kMestre, "", false, true, "Erro ao salvar sangria, por favor revise seus dados!", "Aviso"},
        {"an amount that is no number", "123", kMestre, "3-0", false, false, "Confira o valor informado no campo valor!",
         "Aviso"},
        {"an amount the column cannot hold", "123", kMestre, "123456789012345", false, true,
         "Erro ao salvar sangria, por favor revise seus dados!", "Aviso"},
        {"the database", "123", kMestre, "30", true, true, "Erro ao salvar sangria, por favor revise seus dados!",
         "Aviso"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        abre();
        // Done after abre(), because opening the window needs the database as well. Only dm's
        // connection is redirected; the fixture's own `db` keeps working, so linhas() can still
        // count the rows.
        if (c.servidorMorto)
            apontaParaServidorMorto(dm.conexaoA);
        ScriptedMessageBoxes boxes;
        if (c.pergunta)
            boxes.expectQuestion(QStringLiteral("Deseja retirar o valor de "), Answer::Yes);
        preencheESalva(QString::fromLatin1(c.senha), c.mestre, QString::fromLatin1(c.valor));
        ASSERT_FALSE(boxes.shown().empty());
        // Compared by its beginning, since the database failure adds further text after the fixed
        // sentence.
        EXPECT_TRUE(boxes.last().startsWith(QString::fromUtf8(c.mensagem))) << boxes.last().toStdString();
        EXPECT_EQ(boxes.shown().back().caption, QString::fromUtf8(c.titulo));
        EXPECT_EQ(linhas(), 0);
        EXPECT_TRUE(w->btnSalvar->isEnabled());
        if (c.servidorMorto) {
            // The blank line separates the fixed sentence from the added text.
            EXPECT_TRUE(boxes.last().contains(QStringLiteral("\n\n")));
            // dm is shared by all the rounds and by the window opened after the loop, so its
            // connection must point to the test database again.
            dm.conexaoA.setSettings(TestDatabase::settings());
        }
        // Each round starts with a window that carries nothing over from the failure before.
        w.reset();
    }
    // A question answered "Não" stops too.
    abre();
    ScriptedMessageBoxes boxes;
    boxes.expectQuestion(kPergunta30, Answer::No);
    preencheESalva(QStringLiteral("123"), kMestre, QStringLiteral("30"));
    // The question is the only box: a "no" ends the save without a further message.
    EXPECT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(linhas(), 0);
}

// With no password stored, a withdrawal and a password change are both refused with the same
// message, whatever is typed. F2 still opens the panel; the refusal comes at its first step.
TEST_F(SangriasTest, WithoutASupervisorPasswordNoWithdrawalNorChangeIsPossible) {
    abre();
    ScriptedMessageBoxes boxes;
    boxes.expectQuestion(kPergunta30, Answer::Yes);
    preencheESalva(QStringLiteral("123"), QStringLiteral("qualquer"), QStringLiteral("30"));
    const QString recusa = QStringLiteral("Senha mestre não configurada, entre em contato com o administrador!");
    EXPECT_EQ(boxes.last(), recusa);
    EXPECT_EQ(linhas(), 0);

    // Empties the list of shown boxes, so that texts() below holds only what the panel says.
    boxes.clear();
    // Sent to the window itself rather than to a field; later tests send F2 to Edit1 instead.
    QTest::keyClick(w.get(), Qt::Key_F2);
    ASSERT_TRUE(w->pnSenhaMestre->isVisible());
    digita(w->Edit4, QStringLiteral("qualquer"));
    w->BitBtn1->click();
    EXPECT_EQ(boxes.texts(), QStringList{recusa});
    EXPECT_EQ(w->BitBtn1->text(), QStringLiteral("CONFERIR"));
    // A refused change must not create the file either, not even an empty one.
    EXPECT_FALSE(QFile::exists(Paths::supervisionIni()));
}

// Goes through the fields in typing order and checks, after each is left, the label beside it:
// hidden for a right password, shown for a wrong one. A wrong supervisor password does not hold
// the focus back; the user still gets to the amount.
TEST_F(SangriasTest, LeavingThePasswordsTellsWhetherTheyAreRight) {
    ASSERT_TRUE(SupervisorPassword::storeInstallationDefault(kMestre));
    abre();
    EXPECT_FALSE(w->Label6->isVisible());
    // The user's password takes what a password may hold, letters and signs too.
    digita(w->Edit1, QStringLiteral("1a2b;3"));
    EXPECT_EQ(w->Edit1->text(), QStringLiteral("1a2b;3"));
    w->Edit1->clear();
    digita(w->Edit1, QStringLiteral("123"));
    QTest::keyClick(w->Edit1, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w->Edit2);
    // Lets pending events run, so that the label is looked at after the leaving of the field has
    // been fully handled.
    QTest::qWait(0);
    EXPECT_FALSE(w->Label6->isVisible());
    digita(w->Edit2, QStringLiteral("errada"));
    QTest::keyClick(w->Edit2, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w->Edit3);
    QTest::qWait(0);
    EXPECT_TRUE(w->Label7->isVisible());
    EXPECT_EQ(w->Label7->text(), QStringLiteral("Senha invalida"));
    // The amount takes digits, comma and the minus sign.
    digita(w->Edit3, QStringLiteral("-1.5x,2"));
    // The point and the "x" are dropped and the rest is kept in order: "-1.5x,2" becomes "-15,2".
    // The point is thus no decimal separator here.
    EXPECT_EQ(w->Edit3->text(), QStringLiteral("-15,2"));
    digita(w->Edit1, QStringLiteral("9"));
    // The entry is wrong whether the 9 replaces "123" or follows it, so leaving the field must now
    // show the label.
    QTest::keyClick(w->Edit1, Qt::Key_Tab);
    QTest::qWait(0);
    EXPECT_TRUE(w->Label6->isVisible());
    // Leaving the amount field completed it to two decimals: "-15,2" became "-15,20".
    EXPECT_EQ(w->Edit3->text(), QStringLiteral("-15,20"));
}

// The panel works in two steps on one field and one button: CONFERIR checks the present password,
// then SALVAR stores the new one. The button's text tells which step is active. The second half
// shows that an open window keeps the password it read, while the next opening takes the new one.
TEST_F(SangriasTest, TheSupervisorPasswordIsChangedForTheNextOpening) {
    ASSERT_TRUE(SupervisorPassword::storeInstallationDefault(kMestre));
    abre();
    ScriptedMessageBoxes boxes;
    QTest::keyClick(w->Edit1, Qt::Key_F2);
    ASSERT_TRUE(w->pnSenhaMestre->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), w->Edit4);
    EXPECT_EQ(w->BitBtn1->text(), QStringLiteral("CONFERIR"));
    EXPECT_EQ(w->Label11->text(), QStringLiteral("SENHA ATUAL"));

    digita(w->Edit4, QStringLiteral("MESTRE#1"));
    // Return in the field does the same as a click on the button. A refused entry is cleared and
    // the panel stays at the checking step.
    QTest::keyClick(w->Edit4, Qt::Key_Return);
    EXPECT_EQ(boxes.last(), QStringLiteral("A senha inserida é invalida, entre em contato com o administrador!"));
    EXPECT_EQ(boxes.shown().back().caption, QStringLiteral("Senha Mestre"));
    EXPECT_EQ(w->BitBtn1->text(), QStringLiteral("CONFERIR"));
    EXPECT_TRUE(w->Edit4->text().isEmpty());

    digita(w->Edit4, kMestre);
    w->BitBtn1->click();
    EXPECT_EQ(boxes.last(),
              QStringLiteral("A senha inserida esta Correta, insira uma nova senha para confirmar a alteração!"));
    EXPECT_EQ(w->BitBtn1->text(), QStringLiteral("SALVAR"));
    EXPECT_EQ(w->Label11->text(), QStringLiteral("INSIRA UMA NOVA SENHA"));

    // An empty entry hides the panel, then the step runs on it.
    w->BitBtn1->click();
    EXPECT_EQ(boxes.last(), QStringLiteral("O campo senha esta vázio!"));
    EXPECT_FALSE(w->pnSenhaMestre->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), w->Edit1);
    // Shown directly because F2 would start again from CONFERIR, and the step that saves the new
    // password is the one wanted here.
    w->pnSenhaMestre->show();

    digita(w->Edit4, QStringLiteral("Outra Senha"));
    w->BitBtn1->click();
    EXPECT_EQ(boxes.last(), QStringLiteral("A senha mestre foi salva com sucesso!"));
    EXPECT_FALSE(w->BitBtn1->isEnabled());
    EXPECT_FALSE(w->Edit4->isEnabled());
    // Reads the raw bytes, to see what is really on disk: no trace of the typed password, only an
    // Argon2id hash under KeyM.
    QFile arquivo(Paths::supervisionIni());
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    const QByteArray guardado = arquivo.readAll();
    EXPECT_FALSE(guardado.contains("Outra"));
    EXPECT_TRUE(guardado.contains("KeyM=$argon2id$"));
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(Paths::supervisionIni()).constData(), &info), 0);
    // The mask drops the file type bits from st_mode. What remains must be 0600: read and write
    // for the owner, nothing for group and others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // "X " closes the panel; F2 starts again from the check.
    QTest::mouseClick(w->LabelX, Qt::LeftButton);
    EXPECT_FALSE(w->pnSenhaMestre->isVisible());
    QTest::keyClick(w->Edit1, Qt::Key_F2);
    EXPECT_EQ(w->BitBtn1->text(), QStringLiteral("CONFERIR"));
    EXPECT_TRUE(w->BitBtn1->isEnabled());
    QTest::mouseClick(w->LabelX, Qt::LeftButton);

    // The open window still checks against the password it read.
    boxes.clear();
    boxes.expectQuestion(kPergunta30, Answer::Yes);
    preencheESalva(QStringLiteral("123"), QStringLiteral("Outra Senha"), QStringLiteral("30"));
    // The new password is refused by this window although it is already stored, because the window
    // was opened before the change.
    EXPECT_EQ(boxes.last(), QStringLiteral("Senha mestre está incorreta!"));
    EXPECT_EQ(linhas(), 0);

    // Opened again: the old one is refused and the new one passes.
    w.reset();
    abre();
    boxes.clear();
    boxes.expectQuestion(kPergunta30, Answer::Yes);
    preencheESalva(QStringLiteral("123"), kMestre, QStringLiteral("30"));
    EXPECT_EQ(boxes.last(), QStringLiteral("Senha mestre está incorreta!"));
    w.reset();
    abre();
    boxes.clear();
    boxes.expectQuestion(kPergunta30, Answer::Yes);
    preencheESalva(QStringLiteral("123"), QStringLiteral("Outra Senha"), QStringLiteral("30"));
    EXPECT_EQ(boxes.last(), QStringLiteral("Sangria salva com Sucesso!"));
    // Of the three attempts since the change, only the last wrote a row.
    EXPECT_EQ(linhas(), 1);
}

// The change passes the check of the present password and fails only on writing. The stored
// password must then be the same as before, and the button must stay enabled for another attempt.
TEST_F(SangriasTest, AChangeThatCannotBeWrittenKeepsTheOldPassword) {
    ASSERT_TRUE(SupervisorPassword::storeInstallationDefault(kMestre));
    const QString antes = SupervisorPassword::current();
    // A folder cannot be opened as a file for writing, whatever rights the account running the
    // tests has.
    QDir().mkpath(Paths::supervisionIni()); // a folder where the file should be
    abre();
    ScriptedMessageBoxes boxes;
    QTest::keyClick(w->Edit1, Qt::Key_F2);
    digita(w->Edit4, kMestre);
    w->BitBtn1->click();
    digita(w->Edit4, QStringLiteral("nova"));
    w->BitBtn1->click();
    EXPECT_EQ(boxes.last(),
              QStringLiteral("A senha inserida não pode ser salva, entre em contato com o administrador!"));
    EXPECT_TRUE(w->BitBtn1->isEnabled());
    EXPECT_EQ(SupervisorPassword::current(), antes);
}

// Round 0 leaves with Esc, round 1 with btnSair and round 2 with btnCancelar.
TEST_F(SangriasTest, EscAndTheButtonsCloseWithoutSaving) {
    ASSERT_TRUE(SupervisorPassword::storeInstallationDefault(kMestre));
    for (int i = 0; i < 3; ++i) {
        abre();
        ScriptedMessageBoxes boxes;
        // An amount is entered first, to show that the window closes without asking even when
        // something was typed.
        digita(w->Edit3, QStringLiteral("30"));
        if (i == 0)
            QTest::keyClick(w->Edit3, Qt::Key_Escape);
        else
            QTest::mouseClick(i == 1 ? w->btnSair : w->btnCancelar, Qt::LeftButton);
        QTest::qWait(0);
        EXPECT_FALSE(w->isVisible());
        EXPECT_TRUE(boxes.shown().empty());
        w.reset();
    }
    EXPECT_EQ(linhas(), 0);
}

// The company's picture, else the logo file; a picture that cannot be read is said
// and the window goes on.
TEST_F(SangriasTest, TheWindowShowsTheCompanyPictureOrTheLogo) {
    QImage azul(40, 30, QImage::Format_RGB32);
    azul.fill(Qt::blue);
    // QImage::save() does not create missing folders, so the logo's folder has to exist first.
    QDir().mkpath(QFileInfo(Paths::logoFile()).path());
    ASSERT_TRUE(azul.save(Paths::logoFile(), "JPG"));
    // With no picture in the database, the pixmap checked below can only come from the logo file.
    db.execute(QStringLiteral("update empresa set foto = null"));
    abre();
    EXPECT_FALSE(w->Image1->pixmap().isNull());
    w.reset();

    db.execute(QStringLiteral("update empresa set foto = :F"), {{"F", QByteArray("não é uma imagem")}});
    // Created before abre(), unlike in most tests here, because the message about the picture
    // comes up while the window opens.
    ScriptedMessageBoxes boxes;
    abre();
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].caption, QStringLiteral("Falha ao Carregar Imagem do Produto"));
    EXPECT_FALSE(boxes.shown()[0].text.isEmpty());
    // The logo file still exists at this point, yet it does not step in for a picture that is
    // present but unreadable.
    EXPECT_TRUE(w->Image1->pixmap().isNull());
    EXPECT_EQ(w->DBComboBox1->currentText(), QStringLiteral("ANA"));
    // SetUp does not touch empresa, so the unreadable picture would bring up its message in the
    // windows of later tests.
    db.execute(QStringLiteral("update empresa set foto = null"));
}

// --- the list

class ListaSangriaTest : public SangriasTest {
protected:
    // Writes a row directly, past the window, so that the day and the user can be chosen freely.
    // An empty `valor` stores a null Sangria, which differs from "0"; the list test needs both.
    void sangria(const QString& nome, qint64 cod, const char* valor, const char* dia) {
        const Db::Value v = *valor ? Db::Value(dec(valor)) : Db::Value::null();
        db.execute(QStringLiteral("insert into contasrecebidas (usuario, idUsuario, Sangria, data) values (:U, :I, :V, :D)"),
                   {{"U", nome}, {"I", cod}, {"V", v}, {"D", QString::fromLatin1(dia)}});
    }
};

// Seven rows, of which three belong in the result: ANA's 30, -10 and 12,50 in March. Left out are
// the one after the period, the null, the zero and the one of BETO.
TEST_F(ListaSangriaTest, TheUsersWithdrawalsBetweenTwoDatesAndTheirReport) {
    installShippedTemplates();
    // BETO's row below uses `usuario + 1` as his code, which relies on his being inserted right
    // after ANA.
    inserirUsuario(QStringLiteral("BETO"), QStringLiteral("1"));
    sangria(QStringLiteral("ANA"), usuario, "30", "2024-03-01");
    sangria(QStringLiteral("ANA"), usuario, "-10", "2024-03-15");   // money put in: counted by the closing
    sangria(QStringLiteral("ANA"), usuario, "12,5", "2024-03-31");
    sangria(QStringLiteral("ANA"), usuario, "99", "2024-04-01");    // after the period
    sangria(QStringLiteral("ANA"), usuario, "", "2024-03-10");      // a credit settlement's row
    sangria(QStringLiteral("ANA"), usuario, "0", "2024-03-11");
    sangria(QStringLiteral("BETO"), usuario + 1, "7", "2024-03-10");
    // Turns the row without a withdrawal into a settlement of account 50, so that it looks like
    // the rows the list must skip.
    db.execute(QStringLiteral("update contasrecebidas set contaRecebida = 50 where Sangria is null"));

    TfrmListaSangria lista(dm);
    lista.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&lista));
    EXPECT_EQ(lista.windowTitle(), QStringLiteral("Lista de Sangria"));
    EXPECT_EQ(lista.ComboBox1->currentIndex(), -1);
    EXPECT_EQ(lista.ComboBox1->count(), 2);
    EXPECT_EQ(lista.DateEdit1->date(), today());
    EXPECT_EQ(lista.DateEdit2->date(), today());

    ScriptedMessageBoxes boxes;
    lista.BitBtn2->click();
    EXPECT_EQ(boxes.last(), QStringLiteral("Você deve informar um usuário!"));
    EXPECT_EQ(boxes.shown().back().caption, QStringLiteral("Aviso"));

    lista.ComboBox1->setCurrentText(QStringLiteral("ANA"));
    // All the rows are from March 1 on, so February, with 29 days in 2024, finds nothing.
    lista.DateEdit1->setDate(QDate(2024, 2, 1));
    lista.DateEdit2->setDate(QDate(2024, 2, 29));
    lista.BitBtn2->click();
    EXPECT_EQ(boxes.last(), QStringLiteral("Nenhuma sangria foi encontrada!"));
    EXPECT_EQ(boxes.shown().back().caption, QStringLiteral("Sangria"));

    boxes.clear();
    // Both limits carry a row of their own, 30 on the 1st and 12,50 on the 31st, so the count of
    // three proves that both days are included.
    lista.DateEdit1->setDate(QDate(2024, 3, 1));
    lista.DateEdit2->setDate(QDate(2024, 3, 31));
    lista.BitBtn2->click();
    EXPECT_TRUE(boxes.shown().empty());
    auto* modelo = lista.DBGrid1->model();
    ASSERT_EQ(modelo->rowCount(), 3);
    QStringList titulos, linha;
    for (int c = 0; c < modelo->columnCount(); ++c) {
        titulos << modelo->headerData(c, Qt::Horizontal).toString();
        // Row 1 is the second one found, the -10 of March 15.
        linha << modelo->index(1, c).data().toString();
    }
    EXPECT_EQ(titulos, QStringList({"id", "usuario", "idUsuario", "contaRecebida", "entradas", "Sangria", "data",
                                    "data_sangria"}));
    // Takes the columns from index 5 on: Sangria, data and data_sangria. The same day appears
    // twice, once as stored and once in the displayed form.
    EXPECT_EQ(linha.mid(5), QStringList({"-10,00", "2024-03-15", "15/03/2024"}));

    // Has to exist before the click, or a real preview window would open.
    RecordingReports relatorios;
    lista.BitBtn1->click();
    ASSERT_EQ(relatorios.runs.size(), 1u);
    EXPECT_EQ(relatorios.runs[0].templatePath, templateInInstallFolder(QStringLiteral("relSangrias.fr3")));
    EXPECT_EQ(relatorios.runs[0].exports, ReportExports(ReportExport::None));
    const std::string texto = relatorios.runs[0].text().toStdString();
    EXPECT_THAT(texto, HasSubstr("LISTA DE SANGRIAS"));
    EXPECT_THAT(texto, HasSubstr("01/03/2024"));
    EXPECT_THAT(texto, HasSubstr("-10,00"));
    // The "+" repeats the space before it, so any padding between "=" and the number is accepted;
    // the line break makes sure that the count is 3 and not 30.
    EXPECT_THAT(texto, ::testing::ContainsRegex("Qtde Sangrias = +3\n"));
    EXPECT_THAT(texto, ::testing::ContainsRegex("Total Sangrias = +32,50")); // 30 - 10 + 12,50
}

// ANA's row is in the table but was never searched for. The report must still be made, and without
// her, so it prints what the list holds and does not query on its own.
TEST_F(ListaSangriaTest, TheReportBeforeAnySearchIsEmpty) {
    installShippedTemplates();
    sangria(QStringLiteral("ANA"), usuario, "30", "2024-03-01");
    TfrmListaSangria lista(dm);
    lista.show();
    RecordingReports relatorios;
    lista.BitBtn1->click();
    ASSERT_EQ(relatorios.runs.size(), 1u);
    EXPECT_THAT(relatorios.runs[0].text().toStdString(), ::testing::Not(HasSubstr("ANA")));
}

} // namespace
