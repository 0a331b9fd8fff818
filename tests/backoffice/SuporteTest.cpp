/*
 * Drives the support console through its own widgets: a statement goes into the memo, the button
 * runs it, and the message box that follows is taken as the answer. What really happened is then
 * read from the brands table over a separate connection, which sees committed data only. Each test
 * starts from the same two brands. The last test reaches the console through the main window
 * instead, by typing the access code.
 */
#include "BackofficeTestSupport.h"
#include "ScriptedMessageBoxes.h"
#include "SuporteU.h"
#include "UPrincipal.h"
#include "Udm.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace Kordane;

namespace {

using Icon = MessageBoxes::Icon;

class SuporteTest : public ::testing::Test {
protected:
    void SetUp() override {
        db.execute(QStringLiteral("delete from produto"));
        db.execute(QStringLiteral("delete from marcas"));
        db.execute(QStringLiteral("insert into marcas (CODIGO, DESCRICAO) values (1, 'GERAL'), (2, 'NESTLE')"));
    }
    // The tests empty and change tables, so the database is made again for the suites that run
    // after this one.
    static void TearDownTestSuite() { TestDatabase::recreate(); }

    // Reads through the test's own connection, neither the console's nor the data module's. A
    // missing brand gives an empty string, which fails the comparison like any wrong text.
    QString marca(int codigo) {
        const Db::ResultSet r = db.select(QStringLiteral("select DESCRICAO from marcas where CODIGO = :C"),
                                          {{QStringLiteral("C"), codigo}});
        return r.empty() ? QString() : r.rows[0][u"DESCRICAO"].toString();
    }

    // Runs the statement as the support person does and gives what the console said.
    static ScriptedMessageBoxes::Shown executa(TFrm_Suporte& s, ScriptedMessageBoxes& boxes, const QString& sql) {
        // Earlier messages are cleared first, so the count below is for this statement alone:
        // exactly one box, whether it succeeded or failed. With no box the failure is already
        // recorded, and an empty Shown is returned because back() needs an element.
        boxes.clear();
        s.Memo1->setPlainText(sql);
        s.SpeedButton1->click();
        EXPECT_EQ(boxes.shown().size(), 1u) << sql.toStdString();
        return boxes.shown().empty() ? ScriptedMessageBoxes::Shown{} : boxes.shown().back();
    }

    // Members are built in this order and destroyed in reverse, so the root folder is there before
    // the connection and the data module and outlives both.
    RaizDeTeste raiz;
    Db::Connection db{TestDatabase::settings()};
    TDmDados dm;
};

TEST_F(SuporteTest, SaysSucessoOnlyWhenTheServerAcceptedTheStatement) {
    struct Caso {
        const char* sql;
        bool sucesso;
        const char* erroContem; // part of the server's error text
        QString marca2;         // brand 2 afterwards
    };
    // The cases run in this order on the same rows. The second renames brand 2 to NESTLÉ, and the
    // failing ones after it must leave that name untouched.
    const Caso casos[] = {
        {"select * from marcas", true, "", QStringLiteral("NESTLE")},
        {"update marcas set DESCRICAO = 'NESTLÉ' where CODIGO = 2", true, "", QStringLiteral("NESTLÉ")},
        {"update marcas set DESCRICAO = 'X' wher CODIGO = 2", false, "SQL syntax", QStringLiteral("NESTLÉ")},
        {"insert into tabela_que_nao_existe values (1)", false, "doesn't exist", QStringLiteral("NESTLÉ")},
        {"", false, "empty", QStringLiteral("NESTLÉ")},
    };
    ScriptedMessageBoxes boxes;
    TFrm_Suporte s(dm);
    s.show();
    EXPECT_EQ(s.windowTitle(), QStringLiteral("Suporte"));
    EXPECT_EQ(s.SpeedButton1->text(), QStringLiteral("EXECUTAR"));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.sql);
        const ScriptedMessageBoxes::Shown m = executa(s, boxes, QString::fromUtf8(c.sql));
        if (c.sucesso) {
            EXPECT_EQ(m.text, QStringLiteral("Sucesso"));
        } else {
            EXPECT_EQ(m.icon, Icon::Error);
            EXPECT_NE(m.text, QStringLiteral("Sucesso"));
            // Only a fragment of the server's text is compared, without regard to case, so the
            // rest of its wording may vary.
            EXPECT_TRUE(m.text.contains(QString::fromUtf8(c.erroContem), Qt::CaseInsensitive)) << m.text.toStdString();
        }
        EXPECT_EQ(marca(2), c.marca2);
    }
}

// What a statement changes in its session stays in the console: the connection of
// every other window still commits its writes and works on its own database.
TEST_F(SuporteTest, TheConsoleSessionNeverReachesTheMainConnection) {
    ScriptedMessageBoxes boxes;
    // Opened before the console exists, so that a console sharing this connection would pass its
    // session changes on and fail the checks below.
    dm.conexaoA.open();
    {
        TFrm_Suporte s(dm);
        s.show();
        EXPECT_EQ(executa(s, boxes, QStringLiteral("SET autocommit=0")).text, QStringLiteral("Sucesso"));
        EXPECT_EQ(executa(s, boxes, QStringLiteral("USE mysql")).text, QStringLiteral("Sucesso"));
        // This one write tests both changes: with autocommit off it would stay invisible to
        // marca(), and with mysql as the current database the table marcas would not be found.
        dm.conexaoA.execute(QStringLiteral("update marcas set DESCRICAO = 'GRAVADA' where CODIGO = 1"));
        EXPECT_EQ(marca(1), QStringLiteral("GRAVADA")) << "seen by another connection: committed";
        // A write in the console waits for its own commit.
        const QString banco = Db::identifier(TestDatabase::name());
        // The console's session now works on mysql, so the table needs its database name in front.
        EXPECT_EQ(executa(s, boxes, QStringLiteral("update %1.marcas set DESCRICAO = 'PENDENTE' where CODIGO = 2").arg(banco))
                      .text,
                  QStringLiteral("Sucesso"));
        // Still the name given by SetUp(): with autocommit off the update waits in the console's
        // open transaction until the COMMIT below.
        EXPECT_EQ(marca(2), QStringLiteral("NESTLE"));
        EXPECT_EQ(executa(s, boxes, QStringLiteral("COMMIT")).text, QStringLiteral("Sucesso"));
        EXPECT_EQ(marca(2), QStringLiteral("PENDENTE"));
    }
    // Checked after the console has been destroyed, so closing it must not disturb the main
    // connection either.
    EXPECT_EQ(dm.conexaoA.select(QStringLiteral("select DATABASE() as D")).rows[0][u"D"].toString(),
              TestDatabase::name());
}

// A procedure that returns two results: both are read, and the console runs the
// next statement without "Commands out of sync".
TEST_F(SuporteTest, EveryResultOfAStatementIsRead) {
    // A run that broke off may have left the procedure behind, and creating it a second time would
    // fail.
    db.execute(QStringLiteral("drop procedure if exists duas_consultas"));
    db.executeText(QStringLiteral("create procedure duas_consultas() begin select 1; select 2; end"));
    ScriptedMessageBoxes boxes;
    TFrm_Suporte s(dm);
    s.show();
    // The call sends back two result sets and a closing status. MySQL accepts no new command on
    // the connection until all are read, so the update that follows is the real test.
    EXPECT_EQ(executa(s, boxes, QStringLiteral("call duas_consultas()")).text, QStringLiteral("Sucesso"));
    EXPECT_EQ(executa(s, boxes, QStringLiteral("update marcas set DESCRICAO = 'DEPOIS' where CODIGO = 1")).text,
              QStringLiteral("Sucesso"));
    EXPECT_EQ(marca(1), QStringLiteral("DEPOIS"));
    db.execute(QStringLiteral("drop procedure if exists duas_consultas"));
}

TEST_F(SuporteTest, OpensFromTheMainWindowOnceTheAccessCodeIsTyped) {
    RaizDeTeste::instalacao().writeString(QStringLiteral("suporte"), QStringLiteral("CodigoAcesso"),
                                          QStringLiteral("ab12"));
    ScriptedMessageBoxes boxes;
    TFrmPrincipal principal(dm);
    principal.show();
    principal.Suporte1Click();
    bool abriu = false;
    // Set up before the typing, because the window opens while the keys are being handled and
    // abriu is checked straight afterwards. The cast gives null for a window of another kind or
    // for none, so abriu is true only for the console; whichever window came is closed.
    quandoAbrir([&abriu](QWidget* w) {
        auto* s = qobject_cast<TFrm_Suporte*>(w);
        abriu = s != nullptr;
        if (w)
            w->close();
    });
    QTest::keyClicks(principal.Edit16, QStringLiteral("ab12"));
    EXPECT_TRUE(abriu);
    EXPECT_TRUE(principal.Panel5->isHidden());
}

} // namespace
