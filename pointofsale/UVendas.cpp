#include "UVendas.h"

#include "UDm.h"
#include "UfrmLogin.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

#include <limits>

TFrmVendas::TFrmVendas(TDmDados& dm, Criacao criacao, QWidget* parent) : QMainWindow(parent), dm_(&dm) {
    setObjectName(QStringLiteral("FrmVendas"));
    setWindowTitle(QStringLiteral("PDV Tavory"));
    resize(1024, 700);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);

    auto* header = new QWidget(central);
    header->setObjectName(QStringLiteral("rectCabecalho"));
    auto* headerLayout = new QHBoxLayout(header);
    Label1 = new QLabel(header);
    Label1->setObjectName(QStringLiteral("Label1"));
    lbTitulo = new QLabel(header);
    lbTitulo->setObjectName(QStringLiteral("lbTitulo"));
    lbTitulo->setAlignment(Qt::AlignCenter);
    headerLayout->addWidget(Label1);
    headerLayout->addWidget(lbTitulo, 1);

    SpCod_Usuario = new QLineEdit(central);
    SpCod_Usuario->setObjectName(QStringLiteral("SpCod_Usuario"));
    SpCod_Usuario->setVisible(false);
    Spin = new QSpinBox(central);
    Spin->setObjectName(QStringLiteral("Spin"));
    // Any seller code the table holds.
    Spin->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    Spin->setVisible(false);

    layout->addWidget(header);
    layout->addStretch(1);
    setCentralWidget(central);

    FormCreate(criacao);
}

void TFrmVendas::FormCreate(Criacao criacao) {
    if (criacao == Criacao::ComLogin) {
        TFrrmLogin login(*dm_, *this);
        login.exec();
        login.hide();
        if (login.programaEncerrado()) {
            encerrado_ = true;
            codigoSaida_ = login.codigoSaida();
        }
    }
}
