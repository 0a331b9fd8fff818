/*
 * Drives the brands window as a user would and compares its buttons, its messages and the rows
 * left in the table. Tag holds the mode of the window, 0 to insert and 1 to change the record
 * whose code is in Edit1, while Botoes() sets the toolbar and the inputs from a letter; the two
 * are separate, and several tests rest on that. The tests start with three brands and read the
 * rows back through a connection of their own. The search opens inside the click on BtnConsultar,
 * so its steps are handed to quandoAbrir first.
 */
#include "BackofficeTestSupport.h"
#include "ModeloDataset.h"
#include "ScriptedMessageBoxes.h"
#include "UConsFrmMarcas.h"
#include "UFrmMarcas.h"
#include "UPrincipal.h"
#include "Udm.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Kordane;

namespace {

using Answer = MessageBoxes::Answer;
using Icon = MessageBoxes::Icon;

class MarcasTest : public ::testing::Test {
protected:
    void SetUp() override {
        db.execute(QStringLiteral("delete from produto"));
        db.execute(QStringLiteral("delete from marcas"));
        db.execute(QStringLiteral("insert into marcas (CODIGO, DESCRICAO) values (1, 'GERAL'), (2, 'NESTLE'), "
                                  "(3, 'NATURA')"));
    }
    // SetUp empties two tables, so the database is rebuilt once, after the last test of the suite,
    // for the suites that follow.
    static void TearDownTestSuite() { TestDatabase::recreate(); }

    // Gives the brands as CODIGO=DESCRICAO, such as "1=GERAL", in order of the code whatever the
    // order of insertion.
    QStringList marcas() {
        QStringList m;
        for (const Db::Row& r : db.select(QStringLiteral("select CODIGO, DESCRICAO from marcas order by CODIGO")).rows)
            m << r[u"CODIGO"].toString() + u'=' + r[u"DESCRICAO"].toString();
        return m;
    }

    // The enabled state of BtnNovo, BtnGravar, BtnCancelar, BtnAlterar, BtnExcluir
    // and BtnConsultar, as 1 and 0.
    static QString botoes(const TfrmMarcas& f) {
        // One character for each button: 011001 means that save, cancel and search are on.
        QString s;
        for (const QToolButton* b : {f.BtnNovo, f.BtnGravar, f.BtnCancelar, f.BtnAlterar, f.BtnExcluir, f.BtnConsultar})
            s += b->isEnabled() ? u'1' : u'0';
        return s;
    }

    // The search with caller number 0, driven as the user would: mode, text, the
    // button, a double-click on the row that holds the name.
    void pesquisaEEscolhe(TfrmMarcas& f, const QString& modo, const QString& texto, const QString& nome) {
        // The arguments are copied into the steps, which run when BtnConsultar opens the search.
        // The asserts inside leave these steps and not the calling test.
        quandoAbrir([=](QWidget* w) {
            auto* c = qobject_cast<TFrmConsMarcas*>(w);
            ASSERT_NE(c, nullptr);
            EXPECT_EQ(c->Tag, 0);
            c->ComboCons->setCurrentIndex(c->ComboCons->findText(modo));
            c->EdtCons->setText(texto);
            QTest::keyClick(c->EdtCons, Qt::Key_Return);
            // -1 stands for a name that is not listed. If several rows hold it, the last one is
            // taken.
            int linha = -1;
            for (int r = 0; r < c->modelo->rowCount(); ++r)
                if (c->modelo->index(r, 1).data().toString() == nome)
                    linha = r;
            ASSERT_GE(linha, 0) << "not listed: " << nome.toStdString();
            const QPoint p = c->DBGrid->visualRect(c->modelo->index(linha, 1)).center();
            // The row is clicked once before the double-click, as a user's hand would do, and both
            // go to the viewport because visualRect answers in its coordinates.
            QTest::mouseClick(c->DBGrid->viewport(), Qt::LeftButton, {}, p);
            QTest::mouseDClick(c->DBGrid->viewport(), Qt::LeftButton, {}, p);
        });
        f.BtnConsultar->click();
    }

    RaizDeTeste raiz;
    Db::Connection db{TestDatabase::settings()};
    TDmDados dm;
};

TEST_F(MarcasTest, TheWindowAndItsToolbar) {
    ScriptedMessageBoxes boxes;
    TfrmMarcas f(dm);
    f.Tag = 1; // whatever the opener sets, the window starts with a new record
    f.show();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Cadstro de Marcas"));
    EXPECT_EQ(f.Tag, 0);
    EXPECT_EQ(botoes(f), QStringLiteral("011001")) << "state N, with the search enabled again";
    EXPECT_EQ(f.focusWidget(), f.EdtNome);
    const std::pair<QToolButton*, QString> dicas[] = {
        {f.BtnNovo, QStringLiteral("Incluir Registro (F5)")},
        {f.BtnGravar, QStringLiteral("Salvar Registro (F6)")},
        {f.BtnCancelar, QStringLiteral("Cancelar Registro (F7)")},
        {f.BtnAlterar, QStringLiteral("Alterar Registro (F8)")},
        {f.BtnExcluir, QStringLiteral("Excluir Registro (F9)")},
        {f.BtnConsultar, QStringLiteral("Localizar Registro (F2)")},
        {f.BtnSair, QStringLiteral("Sair [ESC]")},
    };
    // Separators become "-", so the grouping of the toolbar is checked along with the order.
    QStringList ordem;
    for (QAction* a : f.ToolBar1->actions())
        ordem << (a->isSeparator() ? QStringLiteral("-") : f.ToolBar1->widgetForAction(a)->objectName());
    EXPECT_EQ(ordem, QStringList({QStringLiteral("BtnNovo"), QStringLiteral("BtnGravar"), QStringLiteral("BtnCancelar"),
                                  QStringLiteral("BtnAlterar"), QStringLiteral("BtnExcluir"), QStringLiteral("-"),
                                  QStringLiteral("BtnConsultar"), QStringLiteral("BtnSair")}));
    for (const auto& [botao, dica] : dicas) {
        EXPECT_EQ(botao->toolTip(), dica);
        // Qt sends this event when the mouse enters a widget with a status tip; here it is sent by
        // hand, so no pointer is needed.
        QStatusTipEvent e(botao->statusTip());
        QCoreApplication::sendEvent(botao, &e);
        EXPECT_EQ(f.SB->currentMessage(), dica) << "the status bar shows the hint";
    }
    EXPECT_FALSE(f.BtnSair->isVisible());
    EXPECT_FALSE(f.edtCod->isVisible());
    EXPECT_FALSE(f.filtro->isVisible());
    EXPECT_EQ(f.filtro->objectName(), QStringLiteral("btnFiltro"));
    EXPECT_TRUE(f.Edit1->isReadOnly());
    EXPECT_EQ(f.Edit1->maxLength(), 7);
    EXPECT_EQ(f.EdtNome->maxLength(), 50);

    // Letters turn to capitals as they are typed; Enter stays on the window and skips
    // Edit1, which Tab does not reach.
    digita(f.EdtNome, QStringLiteral("caf"));
    // These are sent as text with no key code of their own. The ß must stay one letter: full
    // upper-casing would make SS of it.
    for (const QString& letra : {QStringLiteral("é"), QStringLiteral(" "), QStringLiteral("ß")})
        QTest::sendKeyEvent(QTest::Click, f.EdtNome, Qt::Key_unknown, letra, Qt::NoModifier);
    EXPECT_EQ(f.EdtNome->text(), QStringLiteral("CAFÉ ß"));
    QTest::keyClick(f.EdtNome, Qt::Key_Return);
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.focusWidget(), f.EdtNome);
    EXPECT_EQ(f.EdtNome->text(), QStringLiteral("CAFÉ ß"));
    // The keys named in the hints do nothing in this window.
    for (Qt::Key k : {Qt::Key_F2, Qt::Key_F5, Qt::Key_F6, Qt::Key_F7, Qt::Key_F8, Qt::Key_F9})
        QTest::keyClick(f.EdtNome, k);
    EXPECT_EQ(botoes(f), QStringLiteral("011001"));
    EXPECT_EQ(marcas().size(), 3);
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(MarcasTest, BotoesSetsTheButtonsAndTheInputsForEachLetter) {
    struct Caso {
        const char* letra;
        const char* botoes;
        bool entradas, limpa;
    };
    // N clears the inputs for a new record, A opens them with the record kept, G locks them with
    // the record still showing, C and E lock and clear them. "011010" for A means that save,
    // cancel and delete are on.
    const Caso casos[] = {
        {"N", "011000", true, true},  {"A", "011010", true, false}, {"G", "100111", false, false},
        {"C", "100001", false, true}, {"E", "100001", false, true},
    };
    ScriptedMessageBoxes boxes;
    TfrmMarcas f(dm);
    f.show();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.letra);
        // The name field starts as the opposite of the expected state, so a letter that left it
        // alone would fail.
        f.EdtNome->setEnabled(!c.entradas);
        f.Edit1->setText(QStringLiteral("2"));
        f.EdtNome->setText(QStringLiteral("NESTLE"));
        f.Botoes(QString::fromLatin1(c.letra));
        EXPECT_EQ(botoes(f), QString::fromLatin1(c.botoes));
        EXPECT_EQ(f.EdtNome->isEnabled(), c.entradas);
        EXPECT_EQ(f.EdtNome->text().isEmpty(), c.limpa);
        EXPECT_EQ(f.Edit1->text().isEmpty(), c.limpa);
    }
}

// A failed save keeps the state, so that the user can correct and save again; a
// record another station deleted is not reported as saved.
TEST_F(MarcasTest, AFailedSaveKeepsTheState) {
    ScriptedMessageBoxes boxes;
    TfrmMarcas f(dm);
    f.show();
    pesquisaEEscolhe(f, QStringLiteral("Código"), QStringLiteral("2"), QStringLiteral("NESTLE"));
    // The window holds brand 2 as the one being edited while its row goes away. An update that
    // finds no row has to count as a failure, not as a save.
    db.execute(QStringLiteral("delete from marcas where CODIGO = 2"));
    f.EdtNome->setText(QStringLiteral("NESTLE SA"));
    f.BtnGravar->click();
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].icon, Icon::Error);
    EXPECT_EQ(boxes.shown()[0].caption, QStringLiteral("Informação"));
    EXPECT_TRUE(boxes.shown()[0].text.startsWith(QStringLiteral("Erro ao gravar a Marca!\n\n")));
    // The letter A by itself gives 011010; the last 1 is the search, which is on again after a
    // pick.
    EXPECT_EQ(botoes(f), QStringLiteral("011011")) << "still A";
    EXPECT_EQ(marcas(), QStringList({QStringLiteral("1=GERAL"), QStringLiteral("3=NATURA")}));

    // Mode 1 with an empty key: the conversion's text after the failure line.
    boxes.clear();
    // Edit1 holds the code of the record being changed, so clearing it leaves the save without a
    // key.
    f.Edit1->clear();
    f.BtnGravar->click();
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Erro ao gravar a Marca!\n\n'' não é um número inteiro válido")});
    EXPECT_EQ(botoes(f), QStringLiteral("011011"));

    // A database error: the failure line, two line breaks, the server's text.
    boxes.clear();
    // Cancel and then New lead back to mode 0, so the next save is an insert.
    f.BtnCancelar->click();
    f.BtnNovo->click();
    f.EdtNome->setText(QStringLiteral("MARCA"));
    // With the table renamed the insert fails at the server. The name is put back before the
    // checks, as marcas() reads the table.
    db.execute(QStringLiteral("rename table marcas to marcas_fora"));
    f.BtnGravar->click();
    db.execute(QStringLiteral("rename table marcas_fora to marcas"));
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_TRUE(boxes.last().startsWith(QStringLiteral("Erro ao gravar a Marca!\n\n")));
    // The wording is the server's, so all that is asked is that some text follows the two line
    // breaks.
    EXPECT_GT(boxes.last().size(), QStringLiteral("Erro ao gravar a Marca!\n\n").size());
    EXPECT_EQ(botoes(f), QStringLiteral("011000")) << "still N";
    // Brand 2 was deleted above and nothing was added: 3 - 1 = 2.
    EXPECT_EQ(marcas().size(), 2);
}

TEST_F(MarcasTest, ASecondSaveAfterAnInsertInsertsAgain) {
    ScriptedMessageBoxes boxes;
    TfrmMarcas f(dm);
    f.show();
    f.EdtNome->setText(QStringLiteral("DUAS VEZES"));
    f.BtnGravar->click();
    EXPECT_FALSE(f.BtnGravar->isEnabled()) << "state G: the save is off";
    // A click on a disabled button does nothing, so the handler is called directly. Saving changes
    // the buttons but leaves Tag at 0, so the same name goes in a second time.
    f.BtnGravarClick(); // the mode is still 0
    EXPECT_EQ(db.select(QStringLiteral("select CODIGO from marcas where DESCRICAO = 'DUAS VEZES'")).size(), 2);
    EXPECT_EQ(boxes.texts(), QStringList({QStringLiteral("Cadastro realizado com sucesso!"),
                                          QStringLiteral("Cadastro realizado com sucesso!")}));
}

TEST_F(MarcasTest, EscClosesWithoutSaving) {
    ScriptedMessageBoxes boxes;
    TfrmMarcas f(dm);
    f.show();
    // The search text is empty here and the brand is still listed, so it can be found by its name.
    pesquisaEEscolhe(f, QStringLiteral("Código"), QString(), QStringLiteral("NESTLE"));
    QTest::keyClicks(f.EdtNome, QStringLiteral(" ALTERADA"));
    QTest::keyClick(f.EdtNome, Qt::Key_Escape);
    EXPECT_TRUE(f.isHidden());
    EXPECT_EQ(f.result(), QDialog::Rejected);
    EXPECT_EQ(marcas(),
              QStringList({QStringLiteral("1=GERAL"), QStringLiteral("2=NESTLE"), QStringLiteral("3=NATURA")}));
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(MarcasTest, CancelClearsAndTheSearchAfterCancelPicksNothing) {
    ScriptedMessageBoxes boxes;
    TfrmMarcas f(dm);
    f.show();
    f.EdtNome->setText(QStringLiteral("RASCUNHO"));
    f.BtnCancelar->click();
    EXPECT_TRUE(f.EdtNome->text().isEmpty());
    EXPECT_EQ(botoes(f), QStringLiteral("100001"));
    // Closed without a pick, the search must leave the window as it was, with the buttons of the
    // cancelled state and Tag at 0.
    quandoAbrir([](QWidget* w) { w->close(); }); // the close box: no pick
    f.BtnConsultar->click();
    EXPECT_EQ(botoes(f), QStringLiteral("100001"));
    EXPECT_EQ(f.Tag, 0);
    EXPECT_EQ(marcas().size(), 3);
}

// The product and client windows map F2 to F7 to the toolbar; the keys act even
// while their button is off.
class JanelaComTeclas : public TfrmMarcas {
public:
    // The flag is set once TfrmMarcas has built itself, and before the window is shown.
    explicit JanelaComTeclas(TDmDados& dm) : TfrmMarcas(dm) { cadastro.teclasDeFuncao = true; }
};

// F2 is new, F3 save, F4 cancel, F5 edit and F7 search, which differs from the keys named in the
// hints of the buttons.
TEST_F(MarcasTest, FunctionKeysOfTheWindowsThatHaveThem) {
    ScriptedMessageBoxes boxes;
    JanelaComTeclas f(dm);
    f.show();
    ASSERT_FALSE(f.BtnAlterar->isEnabled());
    QTest::keyClick(f.EdtNome, Qt::Key_F5);
    EXPECT_EQ(f.Tag, 1) << "F5: the edit action";
    EXPECT_EQ(botoes(f), QStringLiteral("011011"));
    QTest::keyClick(f.EdtNome, Qt::Key_F2);
    EXPECT_EQ(f.Tag, 0) << "F2: new";
    digita(f.EdtNome, QStringLiteral("tecla"));
    QTest::keyClick(f.EdtNome, Qt::Key_F3);
    EXPECT_EQ(botoes(f), QStringLiteral("100111")) << "F3: saved";
    QTest::keyClick(f.EdtNome, Qt::Key_F3); // BtnGravar is off, the mode still 0
    EXPECT_EQ(db.select(QStringLiteral("select CODIGO from marcas where DESCRICAO = 'TECLA'")).size(), 2);
    QTest::keyClick(f.EdtNome, Qt::Key_F4);
    EXPECT_EQ(botoes(f), QStringLiteral("100001")) << "F4: cancelled";
    quandoAbrir([](QWidget* w) {
        EXPECT_NE(qobject_cast<TFrmConsMarcas*>(w), nullptr) << "F7: the search";
        w->close();
    });
    QTest::keyClick(f.EdtNome, Qt::Key_F7);
    EXPECT_EQ(boxes.texts(), QStringList({QStringLiteral("Cadastro realizado com sucesso!"),
                                          QStringLiteral("Cadastro realizado com sucesso!")}));
}

TEST_F(MarcasTest, TheMainWindowOpensItFromItsMenu) {
    ScriptedMessageBoxes boxes;
    TFrmPrincipal principal(dm);
    // This local hides the fixture's marcas() for the rest of the test.
    QAction* marcas = nullptr;
    // Goes down by the captions, with the & of the first two levels as part of the text. A changed
    // caption leaves the pointer null, and the assert below stops the test before it is used.
    for (QAction* cadastros : principal.Menu->actions()) {
        if (cadastros->text() != QStringLiteral("&Cadastros"))
            continue;
        for (QAction* a : cadastros->menu()->actions())
            if (a->menu() && a->text() == QStringLiteral("&Produto"))
                for (QAction* b : a->menu()->actions())
                    if (b->text() == QStringLiteral("Marcas"))
                        marcas = b;
    }
    ASSERT_NE(marcas, nullptr);
    ASSERT_TRUE(marcas->isEnabled());
    // Shows that the steps ran at all; their own checks would say nothing if no window opened.
    bool aberta = false;
    quandoAbrir([&](QWidget* w) {
        auto* f = qobject_cast<TfrmMarcas*>(w);
        ASSERT_NE(f, nullptr);
        aberta = true;
        EXPECT_EQ(f->parentWidget(), &principal);
        // Esc closes the window so that trigger() can return.
        QTest::keyClick(f->EdtNome, Qt::Key_Escape);
    });
    marcas->trigger();
    EXPECT_TRUE(aberta);
    EXPECT_EQ(principal.findChildren<TfrmMarcas*>().size(), 0) << "freed when closed";
}

} // namespace
