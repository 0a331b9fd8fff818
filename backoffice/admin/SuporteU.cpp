/*
 * Sends the memo's text to the database through Query, a connection built from the settings of the
 * data module's own one. The button leads to SpeedButton1Click(), which reports the outcome; each
 * way of leaving the window leads to FormClose().
 */
#include "SuporteU.h"

#include "Guarded.h"
#include "MessageBoxes.h"
#include "Udm.h"

#include <QCloseEvent>
#include <QFont>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace Kordane {

TFrm_Suporte::TFrm_Suporte(TDmDados& dm, QWidget* parent) : QDialog(parent), Query(dm.conexaoA.settings()) {
    setObjectName(QStringLiteral("Frm_Suporte"));
    setWindowTitle(QStringLiteral("Suporte"));
    resize(760, 420);
    auto* coluna = new QVBoxLayout(this);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    QFont fixa(QStringLiteral("Courier New"));
    fixa.setStyleHint(QFont::Monospace);
    Memo1->setFont(fixa);
    coluna->addWidget(Memo1, 1);
    SpeedButton1 = new QPushButton(QStringLiteral("EXECUTAR"), this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setAutoDefault(false);
    SpeedButton1->setMinimumHeight(36);
    coluna->addWidget(SpeedButton1);
    // SpeedButton1Click() handles Db::Error itself; any other exception goes on to guarded().
    connect(SpeedButton1, &QPushButton::clicked, this, [this] { guarded([&] { SpeedButton1Click(); }); });
}

// Covers a window destroyed without having been closed.
TFrm_Suporte::~TFrm_Suporte() { FormClose(); }

void TFrm_Suporte::SpeedButton1Click() {
    try {
        Query.executeText(Memo1->toPlainText());
    } catch (const Db::Error& e) {
        showError(QStringLiteral("O comando não foi executado.") + QStringLiteral("\n\n") + e.text(),
                  QStringLiteral("Suporte"));
        return;
    }
    showMessage(QStringLiteral("Sucesso"));
}

void TFrm_Suporte::FormClose() { Query.close(); }

void TFrm_Suporte::closeEvent(QCloseEvent* event) {
    // QDialog::closeEvent() rejects a visible dialog and so reaches done() too: FormClose() runs
    // more than once and must stay repeatable.
    FormClose();
    QDialog::closeEvent(event);
}

void TFrm_Suporte::done(int result) {
    FormClose(); // Esc and the window's close end the console's session alike
    QDialog::done(result);
}

} // namespace Kordane
