#include "BackofficeTestSupport.h"
#include "BaixaAtualizadorU.h"
#include "ScriptedMessageBoxes.h"
#include "UEmpresa.h"
#include "UPrincipal.h"
#include "Ubackuo.h"
#include "Udm.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <gtest/gtest.h>

using namespace Kordane;

namespace {

// The menu entries of the company record and backup open their windows modally;
// the updater's is shown without waiting, modal over the main window, and stays until
// it is closed.
TEST(MenuAdministracaoTest, TheMenuOpensTheWindows) {
    RaizDeTeste raiz;
    ScriptedMessageBoxes boxes;
    TDmDados dm;
    TFrmPrincipal principal(dm);
    principal.show();
    const std::pair<const char*, std::function<bool(QWidget*)>> modais[] = {
        {"&Empresa", [](QWidget* w) { return qobject_cast<TFrmEmpresa*>(w) != nullptr; }},
        {"Backup de dados", [](QWidget* w) { return qobject_cast<Tfrm_backup*>(w) != nullptr; }},
    };
    for (const auto& [texto, eDaJanela] : modais) {
        SCOPED_TRACE(texto);
        QAction* a = acaoDoMenu(principal.Menu, QString::fromUtf8(texto));
        ASSERT_NE(a, nullptr);
        bool abriu = false;
        quandoAbrir([&abriu, eDaJanela = eDaJanela](QWidget* w) {
            abriu = w && eDaJanela(w);
            if (w)
                w->close();
        });
        a->trigger();
        EXPECT_TRUE(abriu);
    }
    // The updater is shown without waiting, over the main window, whose menu and keys
    // wait while it is open.
    QAction* atualizar = acaoDoMenu(principal.Menu, QStringLiteral("Atualizar"));
    ASSERT_NE(atualizar, nullptr);
    principal.resize(1000, 700);
    atualizar->trigger();
    const QList<TBaixaAtualizador*> janelas = principal.findChildren<TBaixaAtualizador*>();
    ASSERT_EQ(janelas.size(), 1);
    QPointer<TBaixaAtualizador> primeira = janelas[0];
    EXPECT_TRUE(primeira->isVisible());
    EXPECT_TRUE(primeira->isModal());
    EXPECT_EQ(QApplication::activeModalWidget(), primeira.data());
    EXPECT_LE((primeira->frameGeometry().center() - principal.frameGeometry().center()).manhattanLength(), 4)
        << "centred over the main window";
    primeira->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(primeira.isNull()) << "it frees itself when closed";
    EXPECT_TRUE(boxes.shown().empty());
}

} // namespace
