/*
 * Gives dialogs a shared way of handling keys and first display, plus two ready-made input
 * widgets. Enter becomes a step to the next field, and the first show event runs the virtual
 * FormShow once, inside guarded.
 */
#include "JanelaComEnter.h"

#include "Clock.h"
#include "Guarded.h"

#include <QDateEdit>
#include <QKeyEvent>
#include <QPushButton>
#include <QStyle>

namespace Kordane {

void JanelaComEnter::SemBotaoPadrao() {
    // An auto-default button that has the focus clicks itself on Enter, before the key reaches
    // keyPressEvent below. Buttons created after this call are not covered.
    for (QPushButton* b : findChildren<QPushButton*>()) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
}

QDateEdit* JanelaComEnter::CampoData(QWidget* pai, const char* nome) {
    auto* d = new QDateEdit(today(), pai);
    d->setObjectName(QString::fromLatin1(nome));
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    return d;
}

QPushButton* JanelaComEnter::BotaoConsultaCliente(QWidget* pai) {
    auto* b = new QPushButton(pai);
    b->setObjectName(QStringLiteral("BtnConsCli"));
    b->setIcon(pai->style()->standardIcon(QStyle::SP_FileDialogContentsView));
    b->setToolTip(QStringLiteral("Consultar Cliente"));
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

void JanelaComEnter::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        focusNextPrevChild(true);
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void JanelaComEnter::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!mostrada_) {
        // Set before FormShow runs, so a show event arriving during it cannot start it again.
        mostrada_ = true;
        guarded([&] { FormShow(); });
    }
}

} // namespace Kordane
