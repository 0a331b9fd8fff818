#pragma once

#include <QDialog>

class QDateEdit;
class QKeyEvent;
class QPushButton;
class QShowEvent;

namespace Kordane {

// A window of the sales follow-up: Enter moves to the next field (no button is
// pressed by it), Esc closes the window, and FormShow runs when it is first shown.
class JanelaComEnter : public QDialog {
public:
    using QDialog::QDialog;

    virtual void FormShow() {}

protected:
    // Call once the window's buttons exist.
    void SemBotaoPadrao();
    // A date of a period, today at first, typed as dd/mm/yyyy or picked in a calendar.
    static QDateEdit* CampoData(QWidget* pai, const char* nome);
    // The button beside a client code that opens the client search.
    static QPushButton* BotaoConsultaCliente(QWidget* pai);

    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool mostrada_ = false;
};

} // namespace Kordane
