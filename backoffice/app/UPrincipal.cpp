#include "UPrincipal.h"

TFrmPrincipal::TFrmPrincipal(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("FrmPrincipal"));
    setWindowTitle(QStringLiteral("Kordane"));
    resize(1024, 700);
}
