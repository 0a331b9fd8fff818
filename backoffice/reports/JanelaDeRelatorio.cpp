#include "JanelaDeRelatorio.h"

#include "Report.h"
#include "Udm.h"

#include <QPushButton>
#include <QKeyEvent>
#include <QShowEvent>

namespace Kordane {

JanelaDeRelatorio::JanelaDeRelatorio(TDmDados& dm, QWidget* parent) : QDialog(parent), dm_(dm) {}

void JanelaDeRelatorio::bindEmpresa(Report& report, const QString& nome) {
    dm_.tb_empresa.open();
    dm_.tb_empresa.first();
    report.bind(nome, dm_.tb_empresa);
}

void JanelaDeRelatorio::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        focusNextChild();
        event->accept();
        return;
    default: QDialog::keyPressEvent(event); // Esc closes
    }
}

void JanelaDeRelatorio::showEvent(QShowEvent* event) {
    // No button is pressed by Enter.
    for (QPushButton* p : findChildren<QPushButton*>()) {
        p->setAutoDefault(false);
        p->setDefault(false);
    }
    QDialog::showEvent(event);
}

} // namespace Kordane
