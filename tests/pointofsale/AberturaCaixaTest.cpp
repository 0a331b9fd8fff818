/*
 * Drives the window that opens a cashier's till, against a test database. The fixture creates a
 * user, writes its code into the sales screen and holds the query on that user's tills of one day.
 * A test that opens a till directly prepares the caixa rows, runs the query with readTills and
 * then builds the window from that result; the last test goes through the login's till check
 * instead. The outcome is read from the window's Tag, 1 after an opening and 0 after an error,
 * from the message boxes and from the rows in the database.
 */
#include "LocalDatabaseServer.h"
#include "PosTestSupport.h"
#include "UDm.h"
#include "UFrmAberturaCaixa.h"
#include "UVendas.h"
#include "UfrmLogin.h"

#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <optional>

using namespace Pellion;

namespace {

using Answer = MessageBoxes::Answer;

class AberturaCaixaTest : public PosTest {
protected:
    void SetUp() override {
        PosTest::SetUp();
        cod = addUser(QStringLiteral("maria"), QStringLiteral("S"));
        // No login runs in this set-up, so the user's code is put into the sales screen by hand.
        vendas.SpCod_Usuario->setText(QString::number(cod));
    }
    // The login's query on the user's tills of the day, as the till check leaves it.
    void readTills(QDate dia = kDia) {
        // The parameters must be set before the query opens. The rows are those of this moment;
        // later changes to the table do not reach them, which the reopening error test relies on.
        caixa.params().set(QStringLiteral("cod"), cod).set(QStringLiteral("dt"), dia);
        caixa.open();
    }
    // Types into the amount field as the cashier does ('\b' is the backspace key).
    static void type(QLineEdit* edit, const QString& keys) {
        // One character at a time, so the field reworks its text after each key, as it does for a
        // cashier.
        for (QChar k : keys) {
            if (k == u'\b')
                QTest::keyClick(edit, Qt::Key_Backspace);
            else
                QTest::keyClicks(edit, QString(k));
        }
    }
    // The till must exist, since the first row is taken without a check.
    Db::Row till(qint64 codCaixa) {
        return db.select(QStringLiteral("select * from caixa where COD_CAIXA = :C"), {{"C", codCaixa}}).rows.at(0);
    }

    qint64 cod = 0;
    // Declared before the sales screen and the query, which both use it: members are built in this
    // order and destroyed in reverse.
    TDmDados dm{TestDatabase::settings()};
    TFrmVendas vendas{dm, TFrmVendas::Criacao::SemLogin};
    Db::Query caixa{dm.ConexaoA, QStringLiteral("select * from CAIXA where cod_usu = :cod and data_abertura = :dt")};
};

TEST_F(AberturaCaixaTest, AmountIsTypedAsCents) {
    struct Case {
        const char* keys;
        const char* shown;
    };
    // Digits enter from the right as cents: 1234 shows 12,34, and a backspace drops the 4 and
    // leaves 1,23. Letters, signs and separators typed have no effect. One cent above the 32-bit
    // limit turns the field to 0,00.
    const Case cases[] = {
        {"1", "0,01"},           {"12", "0,12"},          {"123", "1,23"},
        {"1234", "12,34"},       {"1234\b", "1,23"},      {"1a2,-3.", "1,23"},
        {"\b", "0,00"},          {"-5", "0,05"},          {"2147483647", "21474836,47"},
        {"2147483648", "0,00"},  {"1500000", "15000,00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        TFrmAbreCaixa janela(vendas, caixa, kDia);
        EXPECT_EQ(janela.EdtTotal->text(), QStringLiteral("0,00"));
        type(janela.EdtTotal, QString::fromUtf8(c.keys));
        EXPECT_EQ(janela.EdtTotal->text(), QString::fromUtf8(c.shown));
        // The cursor has to stay at the end, or the next digit would land inside the amount.
        EXPECT_EQ(janela.EdtTotal->cursorPosition(), janela.EdtTotal->text().size());
    }
}

TEST_F(AberturaCaixaTest, EnteringTheFieldStartsTheAmountAgain) {
    TFrmAbreCaixa janela(vendas, caixa, kDia);
    type(janela.EdtTotal, QStringLiteral("1234"));
    // Sent straight to the field, because the focus reason is what decides: a window that becomes
    // active again keeps the amount, while arriving by Tab resets it.
    QFocusEvent back(QEvent::FocusIn, Qt::ActiveWindowFocusReason); // after a message box
    QApplication::sendEvent(janela.EdtTotal, &back);
    EXPECT_EQ(janela.EdtTotal->text(), QStringLiteral("12,34"));
    QFocusEvent enter(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(janela.EdtTotal, &enter);
    EXPECT_EQ(janela.EdtTotal->text(), QStringLiteral("0,00"));
    // The reset amount is selected as well, and the next digit still counts as the first one: 5
    // gives 0,05.
    EXPECT_EQ(janela.EdtTotal->selectedText(), QStringLiteral("0,00"));
    type(janela.EdtTotal, QStringLiteral("5"));
    EXPECT_EQ(janela.EdtTotal->text(), QStringLiteral("0,05"));
}

TEST_F(AberturaCaixaTest, FirstOpeningOfTheDayInsertsTheTill) {
    struct Case {
        const char* keys;
        Money amount;
    };
    // 15000 cents are 150,00. Without any key the field stays at 0,00, and the till opens with
    // zero.
    const Case cases[] = {{"15000", Money::fromInt(150)}, {"", Money()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        // Each case must be the first opening of the day, so no till may remain from the one
        // before. The boxes are cleared too, as their whole list is compared below.
        db.execute(QStringLiteral("delete from caixa"));
        boxes.clear();
        readTills();
        TFrmAbreCaixa janela(vendas, caixa, kDia);
        type(janela.EdtTotal, QString::fromUtf8(c.keys));
        QTest::keyClick(janela.EdtTotal, Qt::Key_Return);

        EXPECT_EQ(janela.Tag, 1);
        EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Bom trabalho, seu caixa foi aberto!")});
        const Db::ResultSet rows = tills();
        ASSERT_EQ(rows.size(), 1);
        const Db::Row& r = rows.rows[0];
        EXPECT_EQ(r[u"COD_USU"].toInt(), cod);
        EXPECT_EQ(r[u"DATA_ABERTURA"].toDate(), kDia);
        // An exact time can be expected only because the program takes it from the test's clock.
        EXPECT_EQ(r[u"HORA_ABERTURA"].toTime(), QTime(10, 30, 0));
        EXPECT_EQ(r[u"VL_ABERTURA"].toMoney(), c.amount);
        // A new till's balance starts at the opening amount.
        EXPECT_EQ(r[u"SALDO"].toMoney(), c.amount);
        EXPECT_EQ(r[u"STATUS"].toString(), QStringLiteral("A"));
    }
}

TEST_F(AberturaCaixaTest, ClosedTillOfTheDayIsReopened) {
    struct Case {
        const char* keys;
        std::optional<Answer> answer; // to "Deseja alterar o valor da abertura deste caixa?"
        Money opening;
    };
    // The stored opening is 100,00. The question is asked only when the amount typed differs from
    // it and is not zero: 10000 cents match and 0,00 keeps the old amount, so neither asks. 15000
    // asks, and the answer picks 150,00 or 100,00.
    const Case cases[] = {
        {"10000", std::nullopt, Money::fromInt(100)}, // the amount stored
        {"", std::nullopt, Money::fromInt(100)},      // 0,00
        {"15000", Answer::Yes, Money::fromInt(150)},
        {"15000", Answer::No, Money::fromInt(100)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        db.execute(QStringLiteral("delete from caixa"));
        // The same user's till of the day before must stay closed, which shows that the reopening
        // touches one till and not all tills of the user.
        const qint64 other = addTill(cod, kDia.addDays(-1), QStringLiteral("F"));
        const qint64 today = addTill(cod, kDia, QStringLiteral("F"));
        readTills();

        ScriptedMessageBoxes answers;
        if (c.answer)
            answers.expectQuestion(QStringLiteral("Deseja alterar o valor da abertura deste caixa?"), *c.answer);
        TFrmAbreCaixa janela(vendas, caixa, kDia);
        type(janela.EdtTotal, QString::fromUtf8(c.keys));
        // The button confirms here, where the other tests press Return in the field.
        QTest::mouseClick(janela.btn_entrar, Qt::LeftButton);

        EXPECT_EQ(janela.Tag, 1);
        EXPECT_EQ(answers.last(), QStringLiteral("Bom trabalho, seu caixa foi aberto!"));
        const Db::Row r = till(today);
        EXPECT_EQ(r[u"STATUS"].toString(), QStringLiteral("A"));
        EXPECT_EQ(r[u"VL_ABERTURA"].toMoney(), c.opening);
        // What the last closing wrote stays until the next closing.
        EXPECT_EQ(r[u"SALDO"].toMoney(), Money::fromInt(80));
        EXPECT_EQ(r[u"VL_FECHAMENTO"].toMoney(), Money::fromInt(200));
        EXPECT_EQ(till(other)[u"STATUS"].toString(), QStringLiteral("F"));
        // Reopening updates the row; a third till would mean that one was inserted.
        EXPECT_EQ(tills().size(), 2);
    }
}

TEST_F(AberturaCaixaTest, ReopeningThatFindsNoTillIsAnError) {
    // Both ways of reopening are covered: keeping the stored amount, and changing it after the
    // question.
    for (const char* keys : {"", "15000"}) {
        SCOPED_TRACE(keys);
        // The order matters: the query reads a closed till, then the row is deleted. The window
        // still sees the till and tries to reopen it, but finds no row to update.
        addTill(cod, kDia, QStringLiteral("F"));
        readTills();
        db.execute(QStringLiteral("delete from caixa")); // gone meanwhile

        ScriptedMessageBoxes answers;
        if (*keys)
            answers.expectQuestion(QStringLiteral("Deseja alterar o valor da abertura deste caixa?"), Answer::Yes);
        TFrmAbreCaixa janela(vendas, caixa, kDia);
        type(janela.EdtTotal, QString::fromUtf8(keys));
        QTest::keyClick(janela.EdtTotal, Qt::Key_Return);
        EXPECT_EQ(janela.Tag, 0);
        EXPECT_TRUE(answers.last().startsWith(QStringLiteral("Erro ao tentar abrir o caixa!\n\n")))
            << answers.last().toStdString();
        EXPECT_FALSE(answers.saw(QStringLiteral("Bom trabalho")));
        // The failed reopening must not turn into an insert.
        EXPECT_TRUE(tills().empty());
    }
}

TEST_F(AberturaCaixaTest, DatabaseErrorKeepsTheWindowOpen) {
    // Has to run before the settings change, because the query uses the connection that is about
    // to break.
    readTills();
    Db::ConnectionSettings gone = TestDatabase::settings();
    // A port that was just free has nothing listening on it, so the connection attempt fails.
    gone.port = LocalDatabaseServer::freeLoopbackPort();
    dm.ConexaoA.setSettings(gone);
    TFrmAbreCaixa janela(vendas, caixa, kDia);
    type(janela.EdtTotal, QStringLiteral("15000"));
    QTest::keyClick(janela.EdtTotal, Qt::Key_Return);
    EXPECT_EQ(janela.Tag, 0);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_TRUE(boxes.last().startsWith(QStringLiteral("Erro ao tentar abrir o caixa!\n\n")));
    // The amount typed survives the error, so the cashier can try again without typing it anew.
    EXPECT_EQ(janela.EdtTotal->text(), QStringLiteral("150,00"));
    EXPECT_TRUE(tills().empty());
}

// The till check just before midnight and the opening just after it: the day checked
// is the day opened.
TEST_F(AberturaCaixaTest, DayOfTheCheckIsTheDayOpened) {
    // With a closed till the window reopens it, without one it inserts; the day must hold in both.
    for (const bool closedTill : {true, false}) {
        SCOPED_TRACE(closedTill ? "reopen" : "insert");
        db.execute(QStringLiteral("delete from caixa"));
        if (closedTill)
            addTill(cod, kDia, QStringLiteral("F"));
        // Thirty seconds before midnight, so the check falls on kDia and the window shows that day
        // and time.
        clock.set(QDateTime(kDia, QTime(23, 59, 30)));

        ScriptedMessageBoxes answers;
        answers.expectQuestion(QStringLiteral("Seu caixa aina não foi aberto hoje deseja abrir?"), Answer::Yes);
        TFrrmLogin login(dm, vendas);
        login.Edtusu->setText(QStringLiteral(" maria "));
        QString nome, data, hora;
        // Registered before VerificaCaixa is called, because that call returns only after the
        // window has been dealt with. The labels are copied out here, while the window exists.
        whenShown<TFrmAbreCaixa>([&](TFrmAbreCaixa& w) {
            nome = w.lbnome->text();
            data = w.lbdata->text();
            hora = w.lbhora->text();
            // Midnight passes while the window is open. If the opening asked the clock for the day
            // again, the row would be dated 16/03 and not 15/03.
            clock.set(QDateTime(kDia.addDays(1), QTime(0, 0, 30)));
            QTest::keyClick(w.EdtTotal, Qt::Key_Return);
        });
        login.VerificaCaixa(static_cast<int>(cod));

        // Opening the till after answering yes lets the program go on.
        EXPECT_FALSE(login.programaEncerrado());
        EXPECT_EQ(nome, QStringLiteral(" maria ")); // as typed
        EXPECT_EQ(data, QStringLiteral("15/03/2024"));
        EXPECT_EQ(hora, QStringLiteral("23:59:30"));
        EXPECT_EQ(answers.last(), QStringLiteral("Bom trabalho, seu caixa foi aberto!"));
        const Db::ResultSet rows = tills();
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows.rows[0][u"DATA_ABERTURA"].toDate(), kDia);
        EXPECT_EQ(rows.rows[0][u"STATUS"].toString(), QStringLiteral("A"));
    }
}

} // namespace
