// The program's way through: the sales screen's creation shows the login modally, which
// runs network mode, the user check and the till check with the till opening inside it.
#include "DatabaseSetup.h"
#include "PosTestSupport.h"
#include "PrivateServer.h"
#include "UDm.h"
#include "UFrmAberturaCaixa.h"
#include "UVendas.h"
#include "UfrmLogin.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

using namespace Pellion;

namespace {

using Answer = MessageBoxes::Answer;

// Constructing TFrmVendas blocks in the modal login until that closes. A test therefore arms
// whenShown first, and checks the sales screen once the constructor has returned; an action armed
// after it would come too late.
class StartupTest : public PosTest {
protected:
    // Enter in the user field moves on to the password, and Enter there submits. 123 matches the
    // hash that addUser stores by default.
    static void logIn(TFrrmLogin& w, const QString& user) {
        QTest::keyClicks(w.Edtusu, user);
        QTest::keyClick(w.Edtusu, Qt::Key_Return);
        QTest::keyClicks(w.edtSenha, QStringLiteral("123"));
        QTest::keyClick(w.edtSenha, Qt::Key_Return);
    }
    // Holds the typing back until the login reports its network check as done, since being visible
    // is not enough.
    static bool ready(TFrrmLogin& w) { return w.redeVerificada(); }

    TDmDados dm{TestDatabase::settings()};
};

TEST_F(StartupTest, CashierOpensTheTillAndReachesTheSalesScreen) {
    const qint64 cod = addUser(QStringLiteral("maria"), QStringLiteral("S"), Db::Value(3));
    boxes.expectQuestion(QStringLiteral("Seu caixa aina não foi aberto hoje deseja abrir?"), Answer::Yes);
    bool fullScreen = false;
    QString nome;
    whenShown<TFrrmLogin>(
        [&](TFrrmLogin& w) {
            fullScreen = w.isFullScreen() && (w.windowFlags() & Qt::FramelessWindowHint);
            // Armed before logIn, because the till window opens modally inside the handling of
            // logIn's last Enter. logIn does not return until that window is closed, so arming it
            // afterwards would leave nobody to fill it in.
            whenShown<TFrmAbreCaixa>([&](TFrmAbreCaixa& abre) {
                nome = abre.lbnome->text();
                // The last two digits typed are the cents, so 15000 is the 150 checked in the
                // till's row below.
                QTest::keyClicks(abre.EdtTotal, QStringLiteral("15000"));
                QTest::keyClick(abre.EdtTotal, Qt::Key_Return);
            });
            // The leading space does not keep the user from being found. The till window shows the
            // name as typed, the sales screen shows it without the space.
            logIn(w, QStringLiteral(" maria"));
        },
        ready);
    TFrmVendas vendas(dm);

    EXPECT_FALSE(vendas.programaEncerrado());
    EXPECT_TRUE(fullScreen);
    EXPECT_EQ(nome, QStringLiteral(" maria"));
    EXPECT_EQ(vendas.Label1->text(), QStringLiteral("Atendente: maria"));
    EXPECT_EQ(vendas.SpCod_Usuario->text(), QString::number(cod));
    EXPECT_EQ(vendas.Spin->value(), 3);
    EXPECT_EQ(boxes.last(), QStringLiteral("Bom trabalho, seu caixa foi aberto!"));
    const Db::ResultSet rows = tills();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.rows[0][u"VL_ABERTURA"].toMoney(), Money::fromInt(150));
    EXPECT_EQ(rows.rows[0][u"SALDO"].toMoney(), Money::fromInt(150));
    EXPECT_EQ(rows.rows[0][u"STATUS"].toString(), QStringLiteral("A"));
}

TEST_F(StartupTest, OpenTillOfTheDayGoesStraightOn) {
    const qint64 cod = addUser(QStringLiteral("admin"), QStringLiteral("N"));
    // The till's day is kDia, the date of the fixed clock, so it counts as today's and the
    // question about opening one is not asked.
    addTill(cod, kDia, QStringLiteral("A"));
    whenShown<TFrrmLogin>([](TFrrmLogin& w) { logIn(w, QStringLiteral("admin")); }, ready);
    TFrmVendas vendas(dm);
    EXPECT_FALSE(vendas.programaEncerrado());
    EXPECT_EQ(vendas.SpCod_Usuario->text(), QString::number(cod));
    EXPECT_TRUE(boxes.texts().isEmpty());
}

TEST_F(StartupTest, EveryOtherWayOutEndsTheProgramWithNothingWritten) {
    enum class Way { Sair, EscThenClose, NoToTheQuestion, TillWindowClosed };
    for (const Way way : {Way::Sair, Way::EscThenClose, Way::NoToTheQuestion, Way::TillWindowClosed}) {
        SCOPED_TRACE(static_cast<int>(way));
        // The framework calls SetUp once per test, so it is called again here to empty the users
        // and tills for each way out.
        SetUp();
        addUser(QStringLiteral("maria"), QStringLiteral("S"));
        ScriptedMessageBoxes answers;
        // The other two ways leave before logging in and so do not reach the question.
        if (way == Way::NoToTheQuestion || way == Way::TillWindowClosed)
            answers.expectQuestion(QStringLiteral("Seu caixa aina não foi aberto hoje deseja abrir?"),
                                   way == Way::NoToTheQuestion ? Answer::No : Answer::Yes);
        bool stillUpAfterEsc = false;
        whenShown<TFrrmLogin>(
            [&](TFrrmLogin& w) {
                switch (way) {
                case Way::Sair: QTest::mouseClick(w.btn_cadastro, Qt::LeftButton); break;
                case Way::EscThenClose:
                    QTest::keyClick(w.Edtusu, Qt::Key_Escape);
                    // Noted while the login is up, because after close() its visibility would say
                    // nothing about Esc.
                    stillUpAfterEsc = w.isVisible();
                    w.close();
                    break;
                case Way::NoToTheQuestion: logIn(w, QStringLiteral("maria")); break;
                case Way::TillWindowClosed:
                    whenShown<TFrmAbreCaixa>([](TFrmAbreCaixa& abre) {
                        QTest::keyClicks(abre.EdtTotal, QStringLiteral("15000"));
                        QTest::keyClick(abre.EdtTotal, Qt::Key_Escape); // no meaning here
                        abre.close();
                    });
                    logIn(w, QStringLiteral("maria"));
                    break;
                }
            },
            ready);
        TFrmVendas vendas(dm);
        EXPECT_TRUE(vendas.programaEncerrado());
        EXPECT_EQ(vendas.codigoSaida(), 0);
        if (way == Way::EscThenClose) {
            EXPECT_TRUE(stillUpAfterEsc);
        }
        EXPECT_TRUE(tills().empty());
    }
}

// Answers as scripted; before the first question it runs what happens meanwhile
// (the server comes up while the cashier reads it).
class BoxesMeanwhile : public ScriptedMessageBoxes {
public:
    std::function<void()> meanwhile;
    Answer ask(Icon icon, const QString& caption, const QString& text, Buttons buttons, Answer defaultAnswer) override {
        // The function is taken out of the member before it is called, so it runs for the first
        // question and later ones find it empty.
        if (meanwhile)
            std::exchange(meanwhile, {})();
        return ScriptedMessageBoxes::ask(icon, caption, text, buttons, defaultAnswer);
    }
};

// Started before its server: it asks whether to try again, "Sim" to a stray Enter, and
// ends only when the cashier says so; a try once the server is up goes on to the login.
TEST(StartupServerDown, AsksToTryAgainUntilTheServerAnswersOrTheCashierGivesUp) {
    PrivateServer server;
    QString error;
    ASSERT_TRUE(server.start(&error)) << error.toStdString();
    {
        Db::Connection root(server.rootSettings());
        DatabaseSetup::createDatabase(root, QStringLiteral("rovirozur"));
    }
    // The server had to run once so that the database exists. The block above has already closed
    // its connection by now.
    server.stop();
    const auto settings = [&] {
        // Each call asks the server again, so a try after the restart gets the settings of that
        // moment.
        Db::ConnectionSettings s = server.rootSettings();
        s.database = QStringLiteral("rovirozur");
        return s;
    };

    struct Case {
        const char* name;
        std::vector<Answer> answers;
        bool serverComesUp; // while the first question is up
    };
    // The case that brings the server up has to come last: nothing stops it afterwards, and a case
    // that expects it down would then connect at once.
    const Case cases[] = {
        {"no at once", {Answer::No}, false},
        {"yes while it is still down, then no", {Answer::Yes, Answer::No}, false},
        {"yes once it is up", {Answer::Yes}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoxesMeanwhile boxes;
        for (Answer a : c.answers)
            boxes.expectQuestion(QStringLiteral("Deseja tentar novamente?"), a);
        if (c.serverComesUp)
            boxes.meanwhile = [&] { ASSERT_TRUE(server.start(&error)) << error.toStdString(); };

        const std::unique_ptr<TDmDados> dm = TDmDados::criaNoInicio(settings);
        // One question per scripted answer: a yes while the server is down leads to another
        // question, while a no or a successful try ends the asking.
        ASSERT_EQ(boxes.shown().size(), c.answers.size());
        for (const auto& shown : boxes.shown()) {
            EXPECT_TRUE(shown.text.startsWith(QStringLiteral("Erro ao conectar ao banco de dados!\n\n")))
                << shown.text.toStdString();
            EXPECT_EQ(shown.buttons, MessageBoxes::Buttons::YesNo);
            EXPECT_EQ(shown.defaultAnswer, Answer::Yes);
        }
        if (!c.serverComesUp) {
            EXPECT_EQ(dm, nullptr);
            continue;
        }
        ASSERT_NE(dm, nullptr);
        bool loginShown = false;
        whenShown<TFrrmLogin>(
            [&](TFrrmLogin& w) {
                loginShown = true;
                // Leaves the login by its button, which lets the constructor of TFrmVendas below
                // return.
                QTest::mouseClick(w.btn_cadastro, Qt::LeftButton);
            },
            [](TFrrmLogin& w) { return w.redeVerificada(); });
        TFrmVendas vendas(*dm);
        EXPECT_TRUE(loginShown);
        EXPECT_TRUE(vendas.programaEncerrado());
    }
}

} // namespace
