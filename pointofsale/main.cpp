// Pellion, the point of sale (program PDV).
#include "ApplicationSetup.h"
#include "MessageBoxes.h"
#include "Passwords.h"
#include "UVendas.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    setupApplication(QStringLiteral("PDV"));
    if (!Passwords::initialize()) {
        showError(QStringLiteral("Falha ao iniciar a biblioteca de senhas."));
        return 1;
    }
    TFrmVendas vendas;
    vendas.showMaximized();
    return app.exec();
}
