#pragma once

#include "ComFormShow.h"

#include "FieldFocus.h"

#include "SangriasStore.h"

#include <QDialog>
#include <QString>
#include <optional>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace Kordane {

class TDmDados;

// "Sangrias": one cash withdrawal from the logged user's till, after the user's own
// password and the supervisor password; F2 opens the panel that changes the
// supervisor password. The supervisor password is read (as its hash) each time the
// window is shown, and a change made here counts from the next opening.
class TForm_Sangria : public ComFormShow<QDialog> {
    Q_OBJECT
public:
    TForm_Sangria(TDmDados& dm, int codUsuario, QWidget* parent = nullptr);

    const int SpCod_Usuario;

    void FormShow();
    void btnSalvarClick();
    void Edit1Exit();
    void Edit2Exit();
    bool Edit3Exit(); // false when the amount is no number (after its message)
    void FormKeyDownF2();
    void LabelXClick(); // "X " of the change panel
    void BitBtn1Click();

    QLabel* Image1 = nullptr;
    QComboBox* DBComboBox1 = nullptr;
    QLineEdit* Edit1 = nullptr; // the user's password
    QLineEdit* Edit2 = nullptr; // the supervisor password
    QLineEdit* Edit3 = nullptr; // the amount
    QLabel* Label6 = nullptr;
    QLabel* Label7 = nullptr;
    QPushButton* btnSalvar = nullptr;
    QPushButton* btnCancelar = nullptr;
    QPushButton* btnSair = nullptr;
    QLabel* Dica = nullptr; // "PARA ALTERAR A SENHA MESTRE PRESSIONE A TECLA - F2"

    QFrame* pnSenhaMestre = nullptr;
    QLabel* LabelX = nullptr;
    QLabel* Label11 = nullptr;
    QLineEdit* Edit4 = nullptr;
    QPushButton* BitBtn1 = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void MostraLogo();
    void EscondePainel();
    void Conferir(const QString& digitada);
    void SalvarNova(const QString& nova);

    TDmDados& dm_;
    SangriasStore store_;
    std::optional<Db::Row> usuario_;
    QString senhaMestre_; // the supervisor password's hash, as read when shown
    bool saidaEdit3_ = false; // the focus left the amount and its check has not run yet
    FieldFocus foco_;         // the fields' exit handlers
};

} // namespace Kordane
