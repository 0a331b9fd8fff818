/*
 * Drives the back office's main window, TFrmPrincipal, as a user would (clicks, keys, menu
 * entries) and checks its labels, the message boxes it shows, the programs it launches and the
 * windows it opens. The fixture seeds products through its own connection, while the window reads
 * through the TDmDados each test builds, so a test can cut the window off from the server and
 * still seed data. The message boxes and the launcher are replaced by recorders, created before
 * the window they watch. A callback that will meet an opened window is handed to quandoAbrir
 * before the action that opens it, and it closes that window. What the callbacks gathered is
 * compared once the action has returned.
 */
#include "BackofficeTestSupport.h"
#include "Clock.h"
#include "LabelClicavel.h"
#include "LocalDatabaseServer.h"
#include "Passwords.h"
#include "RecordingLauncher.h"
#include "ScriptedMessageBoxes.h"
#include "ScriptsInstalacao.h"
#include "UClientes.h"
#include "UFrmClassificaCliente.h"
#include "UFrmUsuarios.h"
#include "UFrmVendedor.h"
#include "UFrmOutrasSaidas.h"
#include "CadDespesasU.h"
#include "SangriasU.h"
#include "HistoricoFechamentoU.h"
#include "ImagemAjustada.h"
#include "UFechamento.h"
#include "configuracaoU.h"
#include "UPrincipal.h"
#include "Udm.h"

#include <QAction>
#include <QBuffer>
#include <QImage>
#include <QPushButton>
#include <QFileInfo>
#include <QFrame>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Kordane;

namespace {

using Answer = MessageBoxes::Answer;

// The day every test runs on. Its day of the month, 15, is what the backup test expects to find
// written as Dia, and the expiry dates of the counters are offsets from it.
const QDate kHoje(2024, 3, 15);

// Gives each test a clock stopped at 14:00 of kHoje, a test root for the installation's files and
// an empty product table. GoogleTest builds a new fixture for each test, so no member carries
// over; the database does, which is why SetUp clears it.
class PrincipalTest : public ::testing::Test {
protected:
    // Leaves exactly one group and one subgroup, those produto() refers to by default. A product
    // of group 1 therefore finds its joined rows and one of group 99 does not.
    void SetUp() override {
        // Only the address of the fixture's clock is handed over, so it has to be withdrawn before
        // the fixture is destroyed; TearDown does that.
        setClock(&relogio);
        db.execute(QStringLiteral("delete from produto"));
        db.execute(QStringLiteral("delete from secao_grupo"));
        db.execute(QStringLiteral("delete from secao_grupo_subgrupo"));
        db.execute(QStringLiteral("insert into secao_grupo (COD_SEC, COD_GRUPO, DESCRICAO) values (1, 1, 'GRUPO')"));
        db.execute(QStringLiteral("insert into secao_grupo_subgrupo (COD_SEC, COD_GRUPO, COD_SUBGRUPO, DESCRICAO) "
                                  "values (1, 1, 1, 'SUBGRUPO')"));
    }
    // Takes the clock back while the member still exists; otherwise the global pointer would
    // outlive it. The group rows may stay, since the next SetUp deletes them before inserting its
    // own.
    void TearDown() override {
        setClock(nullptr);
        db.execute(QStringLiteral("delete from produto"));
    }

    // Inserts an active, stock-controlled product. Stock, minimum and expiry are Db::Value rather
    // than numbers and dates so that a test can pass an empty value for a product without a
    // minimum or an expiry date. The bar code is the same for all of them, so only the name tells
    // one product from another.
    void produto(const QString& nome, const Db::Value& estoque, const Db::Value& minimo, const Db::Value& validade,
                 int grupo = 1) {
        // NOME is bound once and used twice, for the product's name and for its text on the
        // coupon.
        db.execute(QStringLiteral(
                       "insert into produto (CODIGO_BARRA_PRO, TP_PRODUTO, NOME_PRO, DESC_CUPOM, COD_MARC, COD_SEC, "
                       "COD_GRUP, COD_SGRUP, COD_UNI_ENT, COD_UNI_SAI, QUANT_ESTOQ, ESTOQUE_MINIMO, DATA_VALIDADE, "
                       "CONTROLA_ESTOQUE_PRO, ATIVO_PRO) values ('1', 'PRODUTO', :NOME, :NOME, 1, 1, :GRUPO, 1, 1, 1, "
                       ":ESTOQUE, :MINIMO, :VALIDADE, 'S', 'S')"),
                   {{QStringLiteral("NOME"), nome},
                    {QStringLiteral("GRUPO"), grupo},
                    {QStringLiteral("ESTOQUE"), estoque},
                    {QStringLiteral("MINIMO"), minimo},
                    {QStringLiteral("VALIDADE"), validade}});
    }

    // Declared before the other members, so it is built first and destroyed last.
    FixedClock relogio{QDateTime(kHoje, QTime(14, 0))};
    RaizDeTeste raiz;
    Db::Connection db{TestDatabase::settings()};
};

// Label2's 2 fits a rule of stock at or under the minimum: 1 of 5 and 5 of 5 count, while a
// missing minimum and a missing group do not. Label4 counts expiries from today to ten days ahead,
// and Label6 those already past.
TEST_F(PrincipalTest, CountersOfTheStockMonitor) {
    const Db::Value semData;
    produto(QStringLiteral("ABAIXO"), 1, 5, semData);
    produto(QStringLiteral("NO MINIMO"), 5, 5, semData);
    produto(QStringLiteral("SEM MINIMO"), 0, Db::Value(), semData);
    produto(QStringLiteral("SEM GRUPO"), 0, 5, semData, 99); // a joined row is missing
    // These four dates sit on both edges of the window. With today at 15 March, the 15th and the
    // 25th are expiring, the 26th is still too far, and the 14th belongs to the expired ones only.
    produto(QStringLiteral("VENCE HOJE"), 10, 1, kHoje);
    produto(QStringLiteral("VENCE EM 10"), 10, 1, kHoje.addDays(10));
    produto(QStringLiteral("VENCE EM 11"), 10, 1, kHoje.addDays(11));
    produto(QStringLiteral("VENCEU ONTEM"), 10, 1, kHoje.addDays(-1));
    produto(QStringLiteral("SEM VALIDADE"), 10, 1, semData);

    ScriptedMessageBoxes boxes;
    TDmDados dm;
    TFrmPrincipal principal(dm);
    // These three calls count before they return, so the labels can be read straight away, unlike
    // the counters filled by ContaContadores().
    principal.AbaixodoEstoque();
    principal.Vencendo();
    principal.Vencidos();
    EXPECT_EQ(principal.Label2->text(), QStringLiteral("2 Produtos"));
    EXPECT_EQ(principal.Label4->text(), QStringLiteral("2 Produtos"));
    EXPECT_EQ(principal.Label6->text(), QStringLiteral("1 Produtos"));
    EXPECT_TRUE(principal.Label6->autoFillBackground()) << "red and opaque when something expired";
    EXPECT_TRUE(principal.Label6->styleSheet().contains(QStringLiteral("red")));

    QStringList vencendo;
    // The loop's first part closes the query, fills it again through Vencendo() and goes to the
    // first row. Without the close and the new call it could walk rows an earlier counter left
    // there.
    for (dm.Q_RelVencidos.close(), principal.Vencendo(), dm.Q_RelVencidos.first(); !dm.Q_RelVencidos.eof();
         dm.Q_RelVencidos.next())
        vencendo << dm.Q_RelVencidos.field(u"NOME_PRO").toString();
    // The order is checked as well as the set: VENCE HOJE was inserted first and is expected last.
    EXPECT_EQ(vencendo, QStringList({QStringLiteral("VENCE EM 10"), QStringLiteral("VENCE HOJE")}));

    // Clicking a counter with products found shows no message: it opens its window.
    QStringList abertas;
    for (LabelClicavel* contador : {principal.Label2, principal.Label4, principal.Label6}) {
        // Registered anew in each turn, before the click. A null window is noted as an empty
        // string, so a counter that opens nothing appears as a gap in the list compared below
        // instead of crashing the callback.
        quandoAbrir([&abertas](QWidget* janela) {
            abertas << (janela ? QString::fromLatin1(janela->metaObject()->className()) : QString());
            if (janela)
                janela->close();
        });
        QTest::mouseClick(contador, Qt::LeftButton);
    }
    // Both expiry counters open the same class, so this list proves that a window opened for each,
    // not which rows it shows.
    EXPECT_EQ(abertas, QStringList({QStringLiteral("Kordane::TFrmConsultaEstoque"),
                                    QStringLiteral("Kordane::TProdVencimento"),
                                    QStringLiteral("Kordane::TProdVencimento")}));
    EXPECT_TRUE(boxes.shown().empty());
}

// ContaContadores() returns before the counts are known, so each label is polled until it has its
// text or the wait times out. SEM GRUPO must be left out here too, which keeps this path in step
// with AbaixodoEstoque().
TEST_F(PrincipalTest, CountersOfTheStartFillInWhenTheirCountsArrive) {
    produto(QStringLiteral("ABAIXO"), 1, 5, Db::Value());
    produto(QStringLiteral("SEM GRUPO"), 0, 5, Db::Value(), 99);
    produto(QStringLiteral("VENCE HOJE"), 10, 1, kHoje);
    produto(QStringLiteral("VENCEU ONTEM"), 10, 1, kHoje.addDays(-1));
    // A second expired product makes Label6 expect 2 while the other labels expect 1, so a count
    // delivered to the wrong label would be noticed.
    produto(QStringLiteral("VENCEU ANTEONTEM"), 10, 1, kHoje.addDays(-2));
    ScriptedMessageBoxes boxes;
    TDmDados dm;
    TFrmPrincipal principal(dm);
    principal.ContaContadores();
    // The call does not wait: the labels change on the window's thread once counted.
    EXPECT_TRUE(QTest::qWaitFor([&] { return principal.Label6->text() == QStringLiteral("2 Produtos"); }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return principal.Label2->text() == QStringLiteral("1 Produtos"); }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return principal.Label4->text() == QStringLiteral("1 Produtos"); }));
    EXPECT_TRUE(principal.Label6->styleSheet().contains(QStringLiteral("red")));
    // Vencendo() leaves its rows in this query, as the first test relies on; the counts of the
    // start must not open it.
    EXPECT_FALSE(dm.Q_RelVencidos.isActive()) << "the start's counts fetch no rows";
    EXPECT_TRUE(boxes.shown().empty());
}

// Three counters are filled at the start, but a server that cannot be reached must give one
// message, not one for each counter.
TEST_F(PrincipalTest, CountersOfTheStartShowTheirFailureOnce) {
    produto(QStringLiteral("ABAIXO"), 1, 5, Db::Value());
    ScriptedMessageBoxes boxes;
    TDmDados dm;
    // Only the window's connection is redirected. The product above went in through the fixture's
    // own connection, which still works.
    apontaParaServidorMorto(dm.conexaoA);
    TFrmPrincipal principal(dm);
    principal.ContaContadores();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !boxes.shown().empty(); }));
    // The wait above ends at the first box. This pause gives a second one time to appear; without
    // it the size would be read too early to catch a repeated message.
    QTest::qWait(50);
    // An assertion rather than an expectation, because the next line indexes the list and would
    // read past its end if it were empty.
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].icon, MessageBoxes::Icon::Error);
    // There is a product under its minimum, so a successful count would say 1. The 0 shows that
    // the failure left the label alone.
    EXPECT_EQ(principal.Label2->text(), QStringLiteral("0 Produtos"));
}

// The product has 10 in stock against a minimum of 1 and expires in 30 days, well past the ten-day
// window, so no counter may include it.
TEST_F(PrincipalTest, CountersWithNothingFound) {
    produto(QStringLiteral("NORMAL"), 10, 1, kHoje.addDays(30));
    ScriptedMessageBoxes boxes;
    TDmDados dm;
    TFrmPrincipal principal(dm);
    principal.AbaixodoEstoque();
    principal.Vencendo();
    principal.Vencidos();
    EXPECT_EQ(principal.Label2->text(), QStringLiteral("0 Produtos"));
    EXPECT_EQ(principal.Label4->text(), QStringLiteral("0 Produtos"));
    EXPECT_EQ(principal.Label6->text(), QStringLiteral("0 Produtos"));
    EXPECT_FALSE(principal.Label6->autoFillBackground());

    // The boxes are checked by position, so they follow the order of these clicks: low stock
    // first, expiring second. The click on Label6 adds none, which is why two are expected after
    // three clicks.
    QTest::mouseClick(principal.Label2, Qt::LeftButton);
    QTest::mouseClick(principal.Label4, Qt::LeftButton);
    QTest::mouseClick(principal.Label6, Qt::LeftButton); // nothing at all
    ASSERT_EQ(boxes.shown().size(), 2u);
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("Não existem produtos abaixo do mínimo!"));
    EXPECT_EQ(boxes.shown()[1].text, QStringLiteral("Não existem produtos vencendo ainda!"));
    for (const auto& s : boxes.shown()) {
        EXPECT_EQ(s.caption, QStringLiteral("Informação"));
        EXPECT_EQ(s.icon, MessageBoxes::Icon::Warning);
    }
}

TEST_F(PrincipalTest, ACounterThatCannotReadKeepsItsTextAndShowsTheError) {
    produto(QStringLiteral("ABAIXO"), 1, 5, Db::Value());
    ScriptedMessageBoxes boxes;
    TDmDados dm;
    TFrmPrincipal principal(dm);
    principal.AbaixodoEstoque();
    // The first reading has to succeed, so that the text kept later is a 1 and cannot be mistaken
    // for a label that was never filled or was reset to 0.
    ASSERT_EQ(principal.Label2->text(), QStringLiteral("1 Produtos"));
    // The server is lost between two readings of the same window, as happens in a running shop;
    // the window and its data module are not rebuilt.
    apontaParaServidorMorto(dm.conexaoA);
    principal.AbaixodoEstoque();
    EXPECT_EQ(principal.Label2->text(), QStringLiteral("1 Produtos"));
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].icon, MessageBoxes::Icon::Error);
}

TEST_F(PrincipalTest, F9StartsThePointOfSaleAfterTheQuestion) {
    // Everything is created again for each answer, so the boxes and launches counted belong to
    // that answer alone.
    for (Answer answer : {Answer::Yes, Answer::No}) {
        ScriptedMessageBoxes boxes;
        boxes.expectQuestion(QStringLiteral("Deseja abrir a tela de vendas"), answer);
        RecordingLauncher launcher;
        TDmDados dm;
        TFrmPrincipal principal(dm);
        QTest::keyClick(&principal, Qt::Key_F9);
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].caption, QStringLiteral("PDV"));
        if (answer == Answer::Yes) {
            ASSERT_EQ(launcher.launched.size(), 1u);
            const LaunchRequest& r = launcher.launched[0];
            // Only the file name is compared, so the test does not depend on the directory the
            // program is started from.
            EXPECT_EQ(QFileInfo(r.program).fileName(), QStringLiteral("PDV"));
            EXPECT_TRUE(r.arguments.isEmpty());
            EXPECT_FALSE(r.hidden) << "shown normally";
        } else {
            EXPECT_TRUE(launcher.launched.empty());
        }
        // Whatever the answer, F9 must leave the main window running.
        EXPECT_FALSE(principal.encerrado());
    }
}

TEST_F(PrincipalTest, KeysDoNothingWhileTheSupportFieldHasTheFocus) {
    // The code has to be stored first: without one Suporte1Click() shows a message and leaves the
    // panel closed, and the field would never receive the focus.
    RaizDeTeste::instalacao().writeString(QStringLiteral("suporte"), QStringLiteral("CodigoAcesso"),
                                          QStringLiteral("abc1"));
    ScriptedMessageBoxes boxes; // any question would fail the test
    RecordingLauncher launcher;
    TDmDados dm;
    TFrmPrincipal principal(dm);
    principal.show();
    principal.Suporte1Click();
    // If the field did not have the focus, the two keys below would prove nothing, so the test
    // stops here.
    ASSERT_EQ(principal.focusWidget(), principal.Edit16);
    QTest::keyClick(principal.Edit16, Qt::Key_F9);
    QTest::keyClick(principal.Edit16, Qt::Key_Escape);
    EXPECT_TRUE(launcher.launched.empty());
    EXPECT_FALSE(principal.encerrado());
}

// Every way out: whether it asks, whether the daily backup runs, whether the
// program ends. The backup runs on the first confirmed exit of each day of the month.
TEST_F(PrincipalTest, ExitPathsAndTheDailyBackup) {
    enum class Caminho { Botao, Fechar, Esc, Menu };
    struct Caso {
        const char* nome;
        Caminho caminho;
        std::optional<Answer> resposta; // none: no question
        std::optional<int> diaAntes;    // [backup] Dia before the exit
        bool backup;
        bool termina;
    };
    // The stored day decides only for the button and for closing the window. With today at 15, a
    // missing day or a 14 runs the backup and a 15 does not. Esc and the menu end the program
    // without a backup even though their stored 3 is another day, and a refused exit neither runs
    // it nor ends the program.
    const Caso casos[] = {
        {"botão, sim, primeira do dia", Caminho::Botao, Answer::Yes, std::nullopt, true, true},
        {"botão, sim, dia de outro dia", Caminho::Botao, Answer::Yes, 14, true, true},
        {"botão, sim, já feito hoje", Caminho::Botao, Answer::Yes, 15, false, true},
        {"botão, não", Caminho::Botao, Answer::No, std::nullopt, false, false},
        {"fechar a janela, sim", Caminho::Fechar, Answer::Yes, 3, true, true},
        {"fechar a janela, não", Caminho::Fechar, Answer::No, 3, false, false},
        {"esc, sim", Caminho::Esc, Answer::Yes, 3, false, true},
        {"esc, não", Caminho::Esc, Answer::No, 3, false, false},
        {"menu sair", Caminho::Menu, std::nullopt, 3, false, true},
    };
    const QString backup = QStringLiteral("backup"), dia = QStringLiteral("Dia");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // An earlier case may have written 15 as Dia; left in place, it would make the next case
        // look as if its backup had already been made.
        QFile::remove(Paths::configIni());
        if (c.diaAntes)
            RaizDeTeste::configuracao().writeInteger(backup, dia, *c.diaAntes);
        ScriptedMessageBoxes boxes;
        // The menu's exit asks nothing, so no question is announced for it and the count of boxes
        // further down must be 0.
        if (c.resposta)
            boxes.expectQuestion(QStringLiteral("Deseja fechar o sistema pdv?"), *c.resposta);
        RecordingLauncher launcher;
        TDmDados dm;
        TFrmPrincipal principal(dm);
        // The window must be on screen first, because isHidden() is later read as the sign that
        // the program ended.
        principal.show();
        switch (c.caminho) {
        case Caminho::Botao: principal.btn5->click(); break;
        case Caminho::Fechar: principal.close(); break;
        case Caminho::Esc: QTest::keyClick(&principal, Qt::Key_Escape); break;
        case Caminho::Menu: principal.Sair1Click(); break;
        }
        if (c.resposta) {
            ASSERT_FALSE(boxes.shown().empty());
            EXPECT_EQ(boxes.shown()[0].caption, QStringLiteral("Fechar"));
            EXPECT_EQ(boxes.shown()[0].icon, MessageBoxes::Icon::Question);
        }
        EXPECT_EQ(boxes.shown().size(), c.resposta ? 1u : 0u) << "asked at most once";
        EXPECT_EQ(principal.encerrado(), c.termina);
        EXPECT_EQ(principal.isHidden(), c.termina) << "the window stays unless the program ends";
        if (c.backup) {
            ASSERT_EQ(launcher.launched.size(), 1u);
            const LaunchRequest& r = launcher.launched[0];
            EXPECT_EQ(r.program, QStringLiteral("/bin/sh"));
            // The script's path is a single argument of the shell, so the space in its name needs
            // no quoting.
            EXPECT_EQ(r.arguments, QStringList{ScriptsInstalacao::caminho(QStringLiteral("Fazer Backup.sh"))});
            EXPECT_TRUE(r.hidden);
            // The default, 0, differs from 15, so a key that was never written fails here too.
            EXPECT_EQ(RaizDeTeste::configuracao().readInteger(backup, dia, 0), 15);
        } else {
            EXPECT_TRUE(launcher.launched.empty());
            // Both sides fall back to -1. A case that began without the key must end without it,
            // and one that began with 3 must still read 3.
            EXPECT_EQ(RaizDeTeste::configuracao().readInteger(backup, dia, -1), c.diaAntes.value_or(-1))
                << "Dia untouched";
        }
    }
}

// A station in network mode has no backup of its own to make: the script would save
// its own, empty database while the shop's lives on the server.
TEST_F(PrincipalTest, AStationInNetworkModeMakesNoDailyBackup) {
    // With no stored day, a confirmed exit by the button would run the backup, as the first case
    // of the exit test shows. The host changed below is thus the only reason left for not
    // launching it.
    QFile::remove(Paths::configIni());
    ScriptedMessageBoxes boxes;
    boxes.expectQuestion(QStringLiteral("Deseja fechar o sistema pdv?"), Answer::Yes);
    RecordingLauncher launcher;
    TDmDados dm;
    TFrmPrincipal principal(dm);
    principal.show();
    // The settings are changed after the window was built, so the mode has to be looked at when
    // leaving, not remembered from the start.
    Db::ConnectionSettings rede = dm.conexaoA.settings();
    rede.host = TestDatabase::unreachableAddress();
    dm.conexaoA.setSettings(rede);
    principal.btn5->click();
    EXPECT_TRUE(principal.encerrado());
    EXPECT_TRUE(launcher.launched.empty());
}

// A main window whose support console is replaced by a counter, so tests can see that it would
// open without opening it. It keeps the base's constructors and the rest of its behaviour.
class PrincipalComSuporte : public TFrmPrincipal {
public:
    using TFrmPrincipal::TFrmPrincipal;
    int aberturas = 0;

protected:
    // The base version is not called. The tests still expect the panel to be hidden afterwards, so
    // hiding it must stay outside this method.
    void AbreSuporte() override { ++aberturas; }
};

TEST_F(PrincipalTest, TheSupportPanelOpensTheConsoleAtTheLastLetterOfTheCode) {
    struct Caso {
        QString guardado; // [suporte] CodigoAcesso
        QString digitado;
        bool abre;
    };
    // The stored code may be plain text or a hash made by Passwords, and capitals typed for a
    // plain one are accepted. The last case has the right length but differs in its third letter,
    // so it shows that length alone opens nothing.
    const Caso casos[] = {
        {QStringLiteral("abc1"), QStringLiteral("ABC1"), true},
        {Passwords::makeHash(QStringLiteral("xy9")), QStringLiteral("xy9"), true},
        {QStringLiteral("abc1"), QStringLiteral("abd1"), false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.digitado.toStdString());
        RaizDeTeste::instalacao().writeString(QStringLiteral("suporte"), QStringLiteral("CodigoAcesso"), c.guardado);
        ScriptedMessageBoxes boxes;
        TDmDados dm;
        PrincipalComSuporte principal(dm);
        principal.show();
        EXPECT_TRUE(principal.Panel5->isHidden());
        principal.Suporte1Click();
        EXPECT_FALSE(principal.Panel5->isHidden());
        EXPECT_EQ(principal.Panel5->x(), 500);
        // The count is checked before every key. For ABC1 it must be 0 four times and 1 after the
        // fourth key; no Enter is sent, so the code is compared as it is typed.
        for (int i = 0; i < c.digitado.size(); ++i) {
            EXPECT_EQ(principal.aberturas, 0) << "opened before the last letter";
            QTest::keyClick(principal.Edit16, c.digitado[i].toLatin1());
        }
        EXPECT_EQ(principal.aberturas, c.abre ? 1 : 0);
        // A wrong code leaves the panel open for another try; a right one closes it.
        EXPECT_EQ(principal.Panel5->isHidden(), c.abre);
        // Typed capitals end up in lower case, so ABC1 is read back as abc1.
        EXPECT_EQ(principal.Edit16->text(), c.digitado.toLower()) << "the code stays in the field";
        EXPECT_TRUE(boxes.shown().empty());
    }
}

// This test stores no code, so the click must explain itself with one message instead of opening a
// panel in which nothing could be accepted.
TEST_F(PrincipalTest, WithoutAnAccessCodeTheSupportPanelStaysClosed) {
    ScriptedMessageBoxes boxes;
    TDmDados dm;
    PrincipalComSuporte principal(dm);
    principal.Suporte1Click();
    EXPECT_TRUE(principal.Panel5->isHidden());
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].caption, QStringLiteral("Suporte"));
}

// Only the entries whose windows exist do something; the others wait for them.
TEST_F(PrincipalTest, MenuEntriesWithoutTheirWindowAreDisabled) {
    TDmDados dm;
    TFrmPrincipal principal(dm);
    QStringList ativos, ocultos;
    // Walks a menu depth first. It is a std::function because a lambda held by auto could not name
    // itself to go into submenus. A submenu is entered rather than listed, a hidden entry goes to
    // ocultos with "-" for a separator, an enabled one to ativos, and a visible but disabled entry
    // is in neither list.
    std::function<void(QMenu*)> percorre = [&](QMenu* menu) {
        for (QAction* a : menu->actions()) {
            if (a->menu())
                percorre(a->menu());
            else if (!a->isVisible())
                ocultos << (a->isSeparator() ? QStringLiteral("-") : a->text());
            else if (a->isEnabled() && !a->isSeparator())
                ativos << a->text();
        }
    };
    // The top-level menus are compared unsorted, so their order on the bar matters.
    QStringList menus;
    for (QAction* a : principal.Menu->actions()) {
        menus << a->text();
        percorre(a->menu());
    }
    EXPECT_EQ(menus, QStringList({QStringLiteral("&Cadastros"), QStringLiteral("&Controle de Estoque"),
                                  QStringLiteral("&Relatórios"), QStringLiteral("&Ajuda")}));
    // The entries of the windows built so far, whatever their order in the menu.
    QStringList esperados{QStringLiteral("&Empresa"), QStringLiteral("&Produto"),
                          QStringLiteral("&Seção/Grupo/SubGrupo"), QStringLiteral("&Unidade de Medida"),
                          QStringLiteral("Marcas"), QStringLiteral("C&lassificação"), QStringLiteral("&Cliente"),
                          QStringLiteral("&Vendedor"), QStringLiteral("Usuários"), QStringLiteral("&Sair"),
                          QStringLiteral("Conectar via rede"), QStringLiteral("Backup de dados"),
                          QStringLiteral("Atualizar"), QStringLiteral("Suporte"), QStringLiteral("&Fornecedor"),
                          QStringLiteral("&Entradas no Estoque"), QStringLiteral("&Formas de Pagamentos"),
                          QStringLiteral("&Outras Saídas"),
                          // Relatórios: the registration lists, goods in and goods out
                          QStringLiteral("C&liente"), QStringLiteral("&Fornecedor"), QStringLiteral("Vendedor"),
                          QStringLiteral("&Produto"), QStringLiteral("Classificação &de Cliente"),
                          QStringLiteral("&Seção/Grupo/SubGrupo"), QStringLiteral("Marcas"),
                          QStringLiteral("&Entradas"), QStringLiteral("&Outras Saídas"),
                          QStringLiteral("Despesas"), QStringLiteral("Sangrias"), QStringLiteral("Sangrias"),
                          QStringLiteral("Fechar Caixa"), QStringLiteral("Histórico Fechamentos"),
                          QStringLiteral("&Inventário de Estoque"), QStringLiteral("&Abaixo do Mínimo"),
                          QStringLiteral("Comissão Vendedor"), QStringLiteral("&Etiquetas"), QStringLiteral("Lucros"),
                          QStringLiteral("Controle de Crediário"), QStringLiteral("Histórico de vendas"),
                          QStringLiteral("&Vendas")};
    // Sorting removes the order but keeps repeats: "Sangrias" is listed twice because two menus
    // have it, and losing either entry would fail the comparison.
    ativos.sort();
    esperados.sort();
    EXPECT_EQ(ativos, esperados);
    // Unlike the active entries, the hidden ones are compared in the order the walk met them.
    EXPECT_EQ(ocultos, QStringList({QStringLiteral("-"), QStringLiteral("&Promoção"),
                                    QStringLiteral("&Administradoras Cartão")}));
    EXPECT_TRUE(principal.btn3->isHidden());
    EXPECT_TRUE(principal.btn5->isEnabled());
    EXPECT_EQ(principal.btn5->text(), QStringLiteral("Sair - [ESC]"));
}

// The registrations of people open from their menu entries, the clients also from
// their toolbar button and F2; the users window finds the users' table open.
TEST_F(PrincipalTest, ThePeopleRegistrationsOpenFromTheMenuTheToolbarAndF2) {
    ScriptedMessageBoxes boxes;
    TDmDados dm;
    TFrmPrincipal principal(dm);
    principal.show();
    principal.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&principal));
    // Looks in each menu and one level of submenus, and returns the first match. The position of
    // the "&" is part of the text and tells entries apart: "&Cliente" is the registration,
    // "C&liente" the report.
    auto entrada = [&](const QString& texto) -> QAction* {
        for (QAction* menu : principal.Menu->actions())
            for (QAction* a : menu->menu()->actions()) {
                if (a->text() == texto)
                    return a;
                if (a->menu())
                    for (QAction* b : a->menu()->actions())
                        if (b->text() == texto)
                            return b;
            }
        return nullptr;
    };
    // The way to open is a function, so menu entries, a toolbar button and a key can share one
    // table.
    struct Caso {
        std::function<void()> abre;
        const char* classe;
    };
    const Caso casos[] = {
        {[&] { entrada(QStringLiteral("C&lassificação"))->trigger(); }, "Kordane::TFrmClassificaCliente"},
        {[&] { entrada(QStringLiteral("&Cliente"))->trigger(); }, "Kordane::TFrmClientes"},
        {[&] { principal.SpeedButton1->click(); }, "Kordane::TFrmClientes"},
        {[&] { QTest::keyClick(principal.windowHandle(), Qt::Key_F2); }, "Kordane::TFrmClientes"},
        {[&] { entrada(QStringLiteral("&Vendedor"))->trigger(); }, "Kordane::TFrmVendedor"},
        {[&] { entrada(QStringLiteral("Usuários"))->trigger(); }, "Kordane::TFrmUsuarios"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.classe);
        // The window opened in the previous turn took the activation. It has to come back before
        // F2 is sent, because a key sent to the window's handle is delivered according to the
        // focus.
        principal.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&principal));
        // Closed in every turn, so that finding it active inside the callback can only be the work
        // of the action just tried.
        dm.tb_usuarios.close();
        QString aberta;
        bool usuariosAbertos = false;
        quandoAbrir([&](QWidget* w) {
            aberta = w ? QString::fromLatin1(w->metaObject()->className()) : QString();
            // Read while the window is still open, since closing it might change the table's
            // state.
            usuariosAbertos = dm.tb_usuarios.isActive();
            if (w)
                w->close();
        });
        c.abre();
        EXPECT_EQ(aberta, QString::fromLatin1(c.classe));
        if (aberta == QStringLiteral("Kordane::TFrmUsuarios")) {
            EXPECT_TRUE(usuariosAbertos);
        }
    }
    EXPECT_TRUE(principal.SpeedButton1->isEnabled());
}

// F6, the toolbar's button and the menu open the goods-out window for the logged-in
// user; the menu opens the payment methods and, hidden, the card administrators.
TEST_F(PrincipalTest, TheGoodsOutAndPaymentMethodWindowsOpenFromHere) {
    ScriptedMessageBoxes boxes;
    TDmDados dm;
    TFrmPrincipal principal(dm);
    // The main window passes this number on to the windows it opens; 7 is set so that the callback
    // can recognise it there.
    principal.SpCod_Usuario = 7;
    principal.show();
    principal.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&principal));
    QStringList abertas;
    // ASSERT_NE returns from the lambda only, not from the test. A window that did not open is
    // then also missing from the list compared at the end.
    auto anota = [&abertas](QWidget* janela) {
        ASSERT_NE(janela, nullptr);
        // The cast is null for the other windows, so the user is checked only on the goods-out
        // window.
        if (auto* saidas = qobject_cast<TFrmOutrasSaidas*>(janela)) {
            EXPECT_EQ(saidas->SpCod_Usuario, 7);
        }
        abertas << janela->metaObject()->className();
        janela->close();
    };
    quandoAbrir(anota);
    QTest::keyClick(&principal, Qt::Key_F6);
    quandoAbrir(anota);
    principal.btn2->click();
    EXPECT_TRUE(principal.btn2->isEnabled());
    for (QAction* menu : principal.Menu->actions())
        for (QAction* a : menu->menu()->actions())
            if (a->text() == QStringLiteral("&Formas de Pagamentos") ||
                a->text() == QStringLiteral("&Administradoras Cartão")) {
                quandoAbrir(anota);
                // trigger() also reaches the hidden entry, which a user could not click; its
                // window is the fourth in the expected list.
                a->trigger();
            }
    EXPECT_EQ(abertas, QStringList({QStringLiteral("Kordane::TFrmOutrasSaidas"), QStringLiteral("Kordane::TFrmOutrasSaidas"),
                                    QStringLiteral("Kordane::TFrmFPagamentos"), QStringLiteral("Kordane::TFrmAdmCartao")}));
    EXPECT_TRUE(boxes.shown().empty());
}

// The report menu opens the registration lists and the goods-in and goods-out reports,
// the product list with its print button usable.
TEST_F(PrincipalTest, TheReportMenuOpensTheListsAndTheMovementReports) {
    ScriptedMessageBoxes boxes;
    TDmDados dm;
    TFrmPrincipal principal(dm);
    principal.show();
    principal.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&principal));
    QMenu* relatorios = nullptr;
    for (QAction* a : principal.Menu->actions())
        if (a->text() == QStringLiteral("&Relatórios"))
            relatorios = a->menu();
    ASSERT_TRUE(relatorios);
    // The search is limited to one submenu of the reports, because texts such as "&Fornecedor"
    // also exist among the registrations and would open a different window.
    auto entrada = [&](const QString& submenu, const QString& texto) -> QAction* {
        for (QAction* m : relatorios->actions())
            if (m->menu() && m->text() == submenu)
                for (QAction* a : m->menu()->actions())
                    if (a->text() == texto)
                        return a;
        return nullptr;
    };
    struct Caso {
        const char *submenu, *texto, *classe;
    };
    const Caso casos[] = {
        {"&Cadastro", "C&liente", "Kordane::TFrmRelClientes"},
        {"&Cadastro", "&Fornecedor", "Kordane::TFrmRelForn"},
        {"&Cadastro", "Vendedor", "Kordane::TFrmRelVendedores"},
        {"&Cadastro", "&Produto", "Kordane::TFrmRelProduto"},
        {"&Cadastro", "Classificação &de Cliente", "Kordane::TFrmRelClassifica"},
        {"&Cadastro", "&Seção/Grupo/SubGrupo", "Kordane::TFrmRelSecaoGrupo"},
        {"&Cadastro", "Marcas", "Kordane::TFrmRelMarcas"},
        {"&Movimento", "&Entradas", "Kordane::TFrmRelEntradas"},
        {"&Movimento", "&Outras Saídas", "Kordane::TFrmRelOutrasSaidas"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        // The texts hold accented letters and are decoded as UTF-8; the class names are plain
        // ASCII, for which Latin-1 is enough.
        QAction* a = entrada(QString::fromUtf8(c.submenu), QString::fromUtf8(c.texto));
        ASSERT_TRUE(a);
        QString aberta;
        bool imprimir = false;
        quandoAbrir([&](QWidget* w) {
            // A failure here leaves only the callback, with aberta still empty, so the comparison
            // after the trigger fails as well.
            ASSERT_TRUE(w);
            aberta = QString::fromLatin1(w->metaObject()->className());
            // The button is looked up by its object name and read before the window closes. A
            // window without one leaves imprimir false, which is harmless because only the product
            // list is checked for it.
            if (auto* b = w->findChild<QPushButton*>(QStringLiteral("BtnImp")))
                imprimir = b->isEnabled();
            w->close();
        });
        a->trigger();
        EXPECT_EQ(aberta, QString::fromLatin1(c.classe));
        if (std::string(c.classe) == "Kordane::TFrmRelProduto") {
            EXPECT_TRUE(imprimir);
        }
    }
}

// The cash entries: "Despesas" and "Sangrias" of Cadastros open the expense and the
// withdrawal windows for the logged-in user, "Sangrias" of Relatórios the list.
TEST_F(PrincipalTest, TheExpenseAndWithdrawalWindowsOpenFromTheirMenus) {
    ScriptedMessageBoxes boxes;
    TDmDados dm;
    TFrmPrincipal principal(dm);
    principal.SpCod_Usuario = 7;
    principal.show();
    principal.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&principal));
    QStringList abertas;
    // The title is noted next to the class, so the comparison also covers the caption each window
    // was given.
    auto anota = [&abertas](QWidget* janela) {
        ASSERT_NE(janela, nullptr);
        if (auto* despesas = qobject_cast<TForm_cadDespesas*>(janela)) {
            EXPECT_EQ(despesas->SpCod_Usuario, 7);
        }
        if (auto* sangria = qobject_cast<TForm_Sangria*>(janela)) {
            EXPECT_EQ(sangria->SpCod_Usuario, 7);
        }
        abertas << QStringLiteral("%1 %2").arg(QString::fromLatin1(janela->metaObject()->className()),
                                               janela->windowTitle());
        janela->close();
    };
    // Both "Sangrias" entries match, so three windows are expected, in menu order. The callback is
    // registered only for a matching entry, so none is left waiting for a window that will not
    // come.
    for (QAction* menu : principal.Menu->actions())
        for (QAction* a : menu->menu()->actions())
            if (a->text() == QStringLiteral("Despesas") || a->text() == QStringLiteral("Sangrias")) {
                quandoAbrir(anota);
                a->trigger();
            }
    EXPECT_EQ(abertas, QStringList({QStringLiteral("Kordane::TForm_cadDespesas Despesas"),
                                    QStringLiteral("Kordane::TForm_Sangria Sangrias"),
                                    QStringLiteral("Kordane::TfrmListaSangria Lista de Sangria")}));
    EXPECT_TRUE(boxes.shown().empty());
}

// F7 and the toolbar's button open the settings, whose new logo the main window shows
// at once; the menu opens the till closing for the logged-in user and the closing
// history.
TEST_F(PrincipalTest, SettingsAndTheTillWindowsOpenFromHere) {
    ScriptedMessageBoxes boxes;
    TDmDados dm;
    TFrmPrincipal principal(dm);
    principal.SpCod_Usuario = 7;
    principal.show();
    principal.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&principal));
    QStringList abertas;
    auto anota = [&abertas](QWidget* janela) {
        ASSERT_NE(janela, nullptr);
        // The till closing shows the user in a field, so the number is checked there as text.
        if (auto* fechamento = qobject_cast<TfrmFechamento*>(janela)) {
            EXPECT_EQ(fechamento->Edit1->text(), QStringLiteral("7"));
        }
        abertas << janela->metaObject()->className();
        janela->close();
    };
    quandoAbrir(anota);
    QTest::keyClick(&principal, Qt::Key_F7);
    quandoAbrir(anota);
    principal.SpeedButton3->click();
    EXPECT_TRUE(principal.SpeedButton3->isEnabled());
    // The outer loop goes over the texts, which fixes the order of the windows whatever the place
    // of the entries in the menu.
    for (const QString& texto : {QStringLiteral("Fechar Caixa"), QStringLiteral("Histórico Fechamentos")})
        for (QAction* menu : principal.Menu->actions())
            for (QAction* a : menu->menu()->actions())
                if (a->text() == texto) {
                    quandoAbrir(anota);
                    a->trigger();
                }
    EXPECT_EQ(abertas, QStringList({QStringLiteral("Kordane::TForm_Configuracao"), QStringLiteral("Kordane::TForm_Configuracao"),
                                    QStringLiteral("Kordane::TfrmFechamento"), QStringLiteral("Kordane::TfrmHfechamento")}));

    // A new logo chosen in the settings shows on the main window before they close.
    QImage imagem(30, 10, QImage::Format_RGB32);
    imagem.fill(Qt::red);
    const QString arquivo = raiz.path() + QStringLiteral("/vermelho.jpg");
    ASSERT_TRUE(imagem.save(arquivo, "JPEG"));
    // Starts from no stored logo, so the picture seen afterwards can only come from the file
    // chosen here.
    QFile::remove(Paths::logoFile());
    boxes.clear();
    QSize logo;
    quandoAbrir([&](QWidget* janela) {
        auto* configuracao = qobject_cast<TForm_Configuracao*>(janela);
        ASSERT_NE(configuracao, nullptr);
        // Replaces the choice of a file with the picture just saved, so no dialog has to be
        // answered.
        configuracao->EscolheImagem = [&](QWidget*) { return arquivo; };
        configuracao->SpeedButton2->click();
        // Taken while the settings are still open; read after the close, it could not tell an
        // immediate change from one made on closing.
        logo = principal.Image2->pixmap().size();
        configuracao->close();
    });
    QTest::keyClick(&principal, Qt::Key_F7);
    // The size identifies the picture: JPEG may alter the red slightly but keeps 30 by 10.
    EXPECT_EQ(logo, QSize(30, 10));
    EXPECT_EQ(boxes.last(), QStringLiteral("Arquivo de destino existe e foi criada uma cópia com sucesso."));
}

// The main window keeps answering Esc, F7 and F9 whatever happened before: a window
// opened from the menu by the keyboard and closed with Esc, the support panel opened
// and closed, the support console opened and closed, a window that failed to open.
TEST_F(PrincipalTest, TheMainWindowAnswersItsKeysAfterAnyWindow) {
    RaizDeTeste::instalacao().writeString(QStringLiteral("suporte"), QStringLiteral("CodigoAcesso"),
                                          QStringLiteral("abc1"));
    // The objects of each turn are passed in because they are created inside the loop, after this
    // table is built.
    struct Caso {
        const char* nome;
        std::function<void(PrincipalComSuporte&, TDmDados&, ScriptedMessageBoxes&)> antes;
    };
    // Esc goes to the opened window, which has to close by itself; the main window's own Esc is
    // tried afterwards.
    auto fechaComEsc = [](QWidget* janela) {
        ASSERT_NE(janela, nullptr);
        QTest::keyClick(janela, Qt::Key_Escape);
        EXPECT_FALSE(janela->isVisible());
    };
    const Caso casos[] = {
        {"a window of the menu opened by its keys and closed with Esc",
         [&](PrincipalComSuporte& p, TDmDados&, ScriptedMessageBoxes&) {
             QTest::keyClick(p.windowHandle(), Qt::Key_C, Qt::AltModifier);
             // The popup is waited for because Return must be sent to it, and there is no widget
             // to receive the key until it is active.
             QTRY_VERIFY(QApplication::activePopupWidget());
             quandoAbrir(fechaComEsc);
             QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Return); // "&Empresa"
         }},
        {"the support panel opened and closed",
         [](PrincipalComSuporte& p, TDmDados&, ScriptedMessageBoxes&) {
             QAction* suporte = acaoDoMenu(p.Menu, QStringLiteral("Suporte"));
             suporte->trigger();
             // The field takes the focus when the panel opens. That matters to this case: while it
             // holds the focus the main window ignores its keys, so closing the panel must release
             // them.
             ASSERT_EQ(QApplication::focusWidget(), p.Edit16);
             QTest::mouseClick(p.Panel5->findChild<QWidget*>(QStringLiteral("LabelX")), Qt::LeftButton);
             ASSERT_TRUE(p.Panel5->isHidden());
         }},
        {"the support console opened and closed",
         [](PrincipalComSuporte& p, TDmDados&, ScriptedMessageBoxes&) {
             p.Suporte1Click();
             QTest::keyClicks(p.Edit16, QStringLiteral("abc1"));
             ASSERT_EQ(p.aberturas, 1);
             ASSERT_TRUE(p.Panel5->isHidden());
         }},
        {"the products' window that could not read its products",
         [](PrincipalComSuporte& p, TDmDados& dm, ScriptedMessageBoxes& boxes) {
             // Kept to be put back at the end of this step, so the keys tried afterwards meet a
             // working connection.
             const Db::ConnectionSettings antes = dm.conexaoA.settings();
             apontaParaServidorMorto(dm.conexaoA);
             QString deixada;
             quandoAbrir([&deixada](QWidget* janela) {
                 QCoreApplication::processEvents(); // what the window does as it opens
                 // A window that closed itself after the failure leaves deixada empty, which is
                 // the expected result. One still visible is named and closed, so the rest of the
                 // test can go on.
                 if (!janela || !janela->isVisible())
                     return;
                 deixada = janela->metaObject()->className();
                 janela->close();
             });
             QTest::keyClick(p.windowHandle(), Qt::Key_F4);
             // Lets pending work run while the connection still points to the dead server, before
             // the good settings return.
             QCoreApplication::processEvents();
             dm.conexaoA.setSettings(antes);
             EXPECT_EQ(deixada, QString()) << "a window left open over the main window";
             ASSERT_EQ(boxes.shown().size(), 1u) << "the failure is told";
             EXPECT_EQ(boxes.shown()[0].icon, MessageBoxes::Icon::Error);
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ScriptedMessageBoxes boxes;
        RecordingLauncher launcher;
        TDmDados dm;
        PrincipalComSuporte principal(dm);
        principal.show();
        principal.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&principal));
        c.antes(principal, dm, boxes);
        // Messages that arrive late are let through first, so that the clear below removes them
        // and they do not enter the count of questions.
        QCoreApplication::processEvents();
        boxes.clear();

        // The answer is No so that the main window stays in front for the next key.
        boxes.expectQuestion(QStringLiteral("Deseja abrir a tela de vendas"), Answer::No);
        QTest::keyClick(principal.windowHandle(), Qt::Key_F9);
        QString aberta;
        // F7 asks nothing, so it is proved by the window it opens, which has to be closed before
        // Esc is sent.
        quandoAbrir([&aberta](QWidget* janela) {
            aberta = janela ? janela->metaObject()->className() : "";
            if (janela)
                janela->close();
        });
        QTest::keyClick(principal.windowHandle(), Qt::Key_F7);
        EXPECT_EQ(aberta, QStringLiteral("Kordane::TForm_Configuracao"));
        boxes.expectQuestion(QStringLiteral("Deseja fechar o sistema pdv?"), Answer::No);
        QTest::keyClick(principal.windowHandle(), Qt::Key_Escape);
        // One question from F9 and one from Esc. A key that was swallowed would leave fewer and a
        // stray message would add one; the texts are printed to show which.
        EXPECT_EQ(boxes.texts().size(), 2) << boxes.texts().join(u'|').toStdString();
        EXPECT_FALSE(principal.encerrado());
    }
}


} // namespace
