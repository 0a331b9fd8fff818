#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class TDmDados;
class TFrmPrincipal;

// The back office's login: applies network mode when shown, admits administrators
// only and hands the user's code to the main window. Accepted only after a good
// login; any other way of closing it ends the program.
class TFrm_Login : public QDialog {
    Q_OBJECT
public:
    TFrm_Login(TDmDados& dm, TFrmPrincipal& principal, QWidget* parent = nullptr);

    void BtnOK1Click();
    void btn_fecharClick();

    QFrame* pnl_principal = nullptr;
    QLabel* lbVersao = nullptr;
    QLineEdit* Edtusu = nullptr;
    QLineEdit* Edtsenha = nullptr;
    QPushButton* BtnOK1 = nullptr;
    QPushButton* btn_fechar = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FormShow();

    TDmDados& dm_;
    TFrmPrincipal& principal_;
    bool mostrado_ = false;
};
