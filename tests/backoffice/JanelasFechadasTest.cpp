// Windows closed in the middle of their work: with the focus in a field whose exit
// has a handler, or with their list in view. Nothing of a window runs once it is
// being destroyed (the sanitizers' run of the tests reports any handler that does).
#include "BackofficeTestSupport.h"
#include "CadDespesasU.h"
#include "SangriasU.h"
#include "ScriptedMessageBoxes.h"
#include "UFrmConsProduto.h"
#include "UFrmOutrasSaidas.h"
#include "Udm.h"

#include <QLineEdit>
#include <QTableView>
#include <gtest/gtest.h>

#include <functional>

using namespace Kordane;

namespace {

TEST(JanelasFechadas, AWindowClosedWithTheFocusInAFieldRunsNothingOnceItGoes) {
    RaizDeTeste raiz;
    ScriptedMessageBoxes boxes;
    TDmDados dm;
    struct Caso {
        const char* nome;
        std::function<QWidget*()> abre;
        std::function<QWidget*(QWidget*)> campo;
    };
    const Caso casos[] = {
        {"saídas, quantidade", [&] { return new TFrmOutrasSaidas(dm, 1); },
         [](QWidget* w) { return static_cast<TFrmOutrasSaidas*>(w)->EdtQuant; }},
        {"despesas, valor", [&] { return new TForm_cadDespesas(dm, 1); },
         [](QWidget* w) { return static_cast<TForm_cadDespesas*>(w)->DBEdit2; }},
        {"sangrias, valor", [&] { return new TForm_Sangria(dm, 1); },
         [](QWidget* w) { return static_cast<TForm_Sangria*>(w)->Edit3; }},
        {"consulta de produtos, lista", [&] { return new TFrmConsProduto(dm); },
         [](QWidget* w) { return static_cast<TFrmConsProduto*>(w)->DBGrid; }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QWidget* janela = c.abre();
        janela->show();
        janela->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(janela));
        // The field as it is while the user works in it.
        QWidget* campo = c.campo(janela);
        for (QWidget* w = campo; w && w != janela; w = w->parentWidget())
            w->setEnabled(true);
        campo->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), campo);
        QTest::keyClicks(campo, QStringLiteral("2"));
        delete janela;
        QCoreApplication::processEvents();
    }
}

} // namespace
