// Kordane, the back office.
#include "ApplicationSetup.h"
#include "MessageBoxes.h"
#include "Passwords.h"
#include "UPrincipal.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    setupApplication(QStringLiteral("Kordane"));
    if (!Passwords::initialize()) {
        showError(QStringLiteral("Falha ao iniciar a biblioteca de senhas."));
        return 1;
    }
    TFrmPrincipal principal;
    principal.show();
    return app.exec();
}
