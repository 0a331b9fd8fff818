// A point-of-sale station for the back office's end-to-end tests: the two programs
// link nothing of each other, so the tests run the sales screen in a process of its
// own. It opens a sale, types a barcode as a scanner does, confirms it and prints
// what the screen shows: the product's name on the first line, its unit price on the
// second. Given a payment method and the amount received (typed as cents), it goes
// on to the closing panel with the customer 1, finishes the sale paid at once and
// prints the surcharge, the total and the sale's number on the next three lines.
//
//   pos-scan-probe PORT DATABASE BARCODE [PAYMENT RECEIVED]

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

// No one is there to answer: every box is printed and answered with No, but the
// question that finishes the sale when the probe is asked to finish it.
class PrintedBoxes : public MessageBoxes {
public:
    bool finishes = false;
    void show(Icon, const QString&, const QString& text) override { std::cerr << text.toStdString() << '\n'; }
    Answer ask(Icon, const QString&, const QString& text, Buttons buttons, Answer) override {
        std::cerr << text.toStdString() << '\n';
        if (finishes && text == QStringLiteral("Deseja finaliza a venda?"))
            return Answer::Yes;
        return buttons == Buttons::OkCancel ? Answer::Cancel : Answer::No;
    }
};

// A key, then the checks the screen runs once the focus has moved.
void press(QWidget* widget, Qt::Key key = Qt::Key_Return) {
    QTest::keyClick(widget, key);
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    setupApplication(QStringLiteral("PDV"));
    const QStringList args = app.arguments();
    if ((args.size() != 4 && args.size() != 6) || !Passwords::initialize())
        return 2;
    PrintedBoxes boxes;
    boxes.finishes = args.size() == 6;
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
    if (!boxes.finishes)
        return 0;

    press(vendas.mskQuantidade);
    press(vendas.mskCodigo, Qt::Key_F4);
    QTest::keyClicks(vendas.EDT_Cliente, QStringLiteral("1"));
    press(vendas.EDT_Cliente);
    QTest::keyClicks(vendas.EDT_CondPagto, args[4]);
    press(vendas.EDT_CondPagto);
    press(vendas.EdtDesconto);
    const QString surcharge = vendas.edtAdicional->text();
    const QString total = vendas.edtTotalCom->text();
    const QString sale = vendas.spCodVenda->text();
    QTest::keyClicks(vendas.edtRecebido, args[5]);
    press(vendas.edtRecebido);
    std::cout << surcharge.toStdString() << '\n' << total.toStdString() << '\n' << sale.toStdString() << std::endl;
    return vendas.VendaAberta ? 4 : 0;
}
