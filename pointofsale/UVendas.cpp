#include "UVendas.h"

TFrmVendas::TFrmVendas(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("FrmVendas"));
    setWindowTitle(QStringLiteral("PDV Tavory"));
    resize(1024, 700);
}
