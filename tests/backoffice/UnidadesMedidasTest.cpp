// The units-of-measure window from the main window (what it shares with the other
// registration windows is in CadastroTest).
#include "BackofficeTestSupport.h"
#include "ScriptedMessageBoxes.h"
#include "UFrmUnidadesMedidas.h"
#include "UPrincipal.h"
#include "Udm.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Kordane;

namespace {

// Both tables are emptied and refilled before a test, then the whole database is rebuilt once the
// suite ends, so the deleted products do not carry over to other suites.
class UnidadesMedidasTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Products go first, so no product row can still refer to a unit when the units are
        // deleted.
        db.execute(QStringLiteral("delete from produto"));
        db.execute(QStringLiteral("delete from unidade_medida"));
        db.execute(QStringLiteral("insert into unidade_medida (CODIGO, DESCRICAO) values (1, 'UN'), (2, 'KG'), "
                                  "(3, 'CX')"));
    }
    static void TearDownTestSuite() { TestDatabase::recreate(); }

    RaizDeTeste raiz;
    Db::Connection db{TestDatabase::settings()};
    TDmDados dm;
};

TEST_F(UnidadesMedidasTest, TheMainWindowOpensItsWindows) {
    ScriptedMessageBoxes boxes;
    TFrmPrincipal principal(dm);
    QMenu* produto = nullptr;
    // The submenu and an item inside it share the text "&Produto". Asking for a->menu() picks the
    // submenu and passes over a plain action of that name.
    for (QAction* cadastros : principal.Menu->actions())
        if (cadastros->text() == QStringLiteral("&Cadastros"))
            for (QAction* a : cadastros->menu()->actions())
                if (a->menu() && a->text() == QStringLiteral("&Produto"))
                    produto = a->menu();
    ASSERT_NE(produto, nullptr);
    const std::pair<QString, const char*> itens[] = {
        {QStringLiteral("&Produto"), "Kordane::TFrmProdutos"},
        {QStringLiteral("&Seção/Grupo/SubGrupo"), "Kordane::TFrmSecaoGrupo"},
        {QStringLiteral("&Unidade de Medida"), "Kordane::TFrmUnidadesMedidas"},
    };
    for (const auto& [texto, classe] : itens) {
        QAction* item = nullptr;
        for (QAction* a : produto->actions())
            if (a->text() == texto)
                item = a;
        ASSERT_NE(item, nullptr) << texto.toStdString();
        ASSERT_TRUE(item->isEnabled());
        // Stays empty if no window opens, so the comparison with the class name then fails.
        QString aberta;
        // Has to be registered before the trigger, because the callback must be waiting when the
        // window appears. It notes the class and closes the window, so the next item starts from
        // the main window again.
        quandoAbrir([&](QWidget* w) {
            aberta = QString::fromLatin1(w->metaObject()->className());
            w->close();
        });
        item->trigger();
        EXPECT_EQ(aberta, QString::fromLatin1(classe));
        if (texto == QStringLiteral("&Produto")) {
            EXPECT_EQ(item->shortcut(), QKeySequence(Qt::Key_F4));
        }
    }
    EXPECT_TRUE(principal.btn4->isEnabled());
}

} // namespace
