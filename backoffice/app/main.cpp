// Kordane, the back office.
#include "ApplicationSetup.h"
#include "MessageBoxes.h"
#include "Passwords.h"
#include "UPrincipal.h"
#include "Udm.h"
#include "WaitDialog.h"

#include <QApplication>
#include <QScreen>

using namespace Kordane;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    setupApplication(QStringLiteral("Kordane"));
    if (!Passwords::initialize()) {
        showError(QStringLiteral("Falha ao iniciar a biblioteca de senhas."));
        return 1;
    }
    // A report's statement that keeps the user waiting shows its wait window.
    Db::setWaiter(waitWithDialog);
    TDmDados dados;
    dados.DataModuleCreate();
    TFrmPrincipal principal(dados);
    // Without a logged-in user the program ends here, before its event loop.
    if (!principal.FormCreate())
        return 0;
    if (QScreen* tela = principal.screen())
        principal.setGeometry(tela->availableGeometry());
    principal.showMaximized();
    principal.activateWindow(); // the keys are the main window's from the start
    return app.exec();
}
