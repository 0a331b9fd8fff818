#pragma once

#include "ComFormShow.h"

#include <QDialog>

class QMainWindow;

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace Kordane {

class TDmDados;

// The back office's login: applies network mode when shown, admits administrators
// only and hands the user's code to the main window. Accepted only after a good
// login; any other way of closing it ends the program. The user's code goes into
// `spCodUsuario` (the main window's SpCod_Usuario).
class TFrm_Login : public ComFormShow<QDialog> {
    Q_OBJECT
public:
    TFrm_Login(TDmDados& dm, QMainWindow& principal, int& spCodUsuario, QWidget* parent = nullptr);

    void BtnOK1Click();
    void btn_fecharClick();

    QFrame* pnl_principal = nullptr;
    QLabel* lbVersao = nullptr;
    QLineEdit* Edtusu = nullptr;
    QLineEdit* Edtsenha = nullptr;
    QPushButton* BtnOK1 = nullptr;
    QPushButton* btn_fechar = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FormShow();

    TDmDados& dm_;
    QMainWindow& principal_;
    int& spCodUsuario_;
};

} // namespace Kordane
