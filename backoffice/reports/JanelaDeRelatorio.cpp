#include "JanelaDeRelatorio.h"

#include <QKeyEvent>
#include <QPushButton>

namespace Kordane {

void JanelaDeRelatorio::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        focusNextChild();
        event->accept();
        return;
    case Qt::Key_Escape:
        close();
        event->accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

void JanelaDeRelatorio::showEvent(QShowEvent* event)
{
    for (QPushButton* b : findChildren<QPushButton*>()) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    QDialog::showEvent(event);
}

} // namespace Kordane
