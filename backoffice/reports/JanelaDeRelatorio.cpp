#include "JanelaDeRelatorio.h"

#include <QDateEdit>
#include <QKeyEvent>
#include <QPushButton>

namespace Kordane {

QDateEdit* JanelaDeRelatorio::campoData(QWidget* pai, const char* nome, QDate data)
{
    auto* d = new QDateEdit(pai);
    d->setObjectName(QString::fromLatin1(nome));
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    if (data.isValid())
        d->setDate(data);
    return d;
}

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
