// Pellion, the point of sale (program PDV).
#include "ApplicationSetup.h"
#include "DbConnection.h"
#include "MessageBoxes.h"
#include "Passwords.h"
#include "UDm.h"
#include "UVendas.h"

#include <QApplication>

#include <memory>

using namespace Pellion;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    setupApplication(QStringLiteral("PDV"));
    if (!Passwords::initialize()) {
        showError(QStringLiteral("Falha ao iniciar a biblioteca de senhas."));
        return 1;
    }

    // The server may not be up yet: the cashier tries again or gives up.
    const std::unique_ptr<TDmDados> dmDados = TDmDados::criaNoInicio(&Db::ConnectionSettings::fromInstallation);
    if (!dmDados)
        return 1;

    // Its creation runs the login and the till check; the program may end there.
    TFrmVendas vendas(*dmDados);
    if (vendas.programaEncerrado())
        return vendas.codigoSaida();
    // The exit rule ends the program; the window's own close would ask again.
    QObject::connect(&vendas, &TFrmVendas::programaTerminou, &app, [](int codigo) { QCoreApplication::exit(codigo); });
    vendas.showMaximized();
    return app.exec();
}
