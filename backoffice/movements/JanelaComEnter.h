#pragma once

#include <QDialog>
#include <QKeyEvent>
#include <QPushButton>

namespace Kordane {

// A window of the sales follow-up: Enter moves to the next field (no button is
// pressed by it), Esc closes the window.
class JanelaComEnter : public QDialog {
public:
    using QDialog::QDialog;

protected:
    // Call once the window's buttons exist.
    void SemBotaoPadrao() {
        for (QPushButton* b : findChildren<QPushButton*>()) {
            b->setAutoDefault(false);
            b->setDefault(false);
        }
    }
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            focusNextPrevChild(true);
            event->accept();
            return;
        }
        QDialog::keyPressEvent(event);
    }
};

} // namespace Kordane
