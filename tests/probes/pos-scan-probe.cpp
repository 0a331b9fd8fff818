// A point-of-sale station for the back office's end-to-end test: the two programs
// link nothing of each other, so the test runs the sales screen in a process of its
// own. It opens a sale, types a barcode as a scanner does, confirms it and prints
// what the screen shows: the product's name on the first line, its unit price on the
// second.
//
//   pos-scan-probe PORT DATABASE BARCODE

#include "ApplicationSetup.h"
#include "MessageBoxes.h"
#include "Passwords.h"
#include "UDm.h"
#include "UVendas.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <iostream>

using namespace Pellion;

namespace {

// No one is there to answer: every box is printed and answered with No.
class PrintedBoxes : public MessageBoxes {
public:
    void show(Icon, const QString&, const QString& text) override { std::cerr << text.toStdString() << '\n'; }
    Answer ask(Icon, const QString&, const QString& text, Buttons buttons, Answer) override {
        std::cerr << text.toStdString() << '\n';
        return buttons == Buttons::OkCancel ? Answer::Cancel : Answer::No;
    }
};

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    setupApplication(QStringLiteral("PDV"));
    const QStringList args = app.arguments();
    if (args.size() != 4 || !Passwords::initialize())
        return 2;
    PrintedBoxes boxes;
    setMessageBoxes(&boxes);

    // The installation's settings (root's password among them), on the port and
    // database given.
    Db::ConnectionSettings settings = Db::ConnectionSettings::fromInstallation();
    settings.port = args[1].toUInt();
    settings.database = args[2];
    TDmDados dm(settings);
    TFrmVendas vendas(dm, TFrmVendas::Criacao::SemLogin);
    vendas.show();
    if (!QTest::qWaitForWindowExposed(&vendas))
        return 3;
    QTest::keyClick(&vendas, Qt::Key_F2);
    QTest::keyClicks(vendas.mskCodigo, args[3]);
    QTest::qWait(150); // the pause that tells a finished scan
    QTest::keyClick(vendas.mskCodigo, Qt::Key_Return);
    std::cout << vendas.lbPRODUTO->text().toStdString() << '\n'
              << vendas.edtValorUni->text().toStdString() << std::endl;
    return 0;
}
