#pragma once

#include "DbQuery.h"

#include <QDate>
#include <QDialog>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace Pellion {

class TDmDados;
class TFrmVendas;

// The point of sale's login: a borderless window over the whole screen. When shown
// it applies network mode; "Login" checks the user, hands it to the sales screen and
// checks the user's till of the day, offering the till opening when it is not open.
// Every way out other than a passed login with an open till ends the program.
class TFrrmLogin : public QDialog {
    Q_OBJECT
public:
    TFrrmLogin(TDmDados& dm, TFrmVendas& vendas, QWidget* parent = nullptr);

    QFrame* pn_principal = nullptr;
    QLabel* imgLogo = nullptr;
    QLineEdit* Edtusu = nullptr;
    QLineEdit* edtSenha = nullptr;
    QPushButton* btn_entrar = nullptr;   // "Login"
    QPushButton* btn_cadastro = nullptr; // "Sair"

    // The user's tills of the day, left open for the till opening to read.
    Db::Query Caixa;
    // 1 once the login passed.
    int Tag = 0;

    // Network mode, decided once when the window is shown.
    void FormShow();
    void btn_entrarClick();
    void btn_cadastroClick();
    void VerificaCaixa(int codUsuario);

    bool redeVerificada() const { return redeVerificada_; }
    // True when the program must end instead of going on to the sales screen.
    bool programaEncerrado() const { return encerrar_; }
    int codigoSaida() const { return codigoSaida_; }

    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FormCreate();
    void FormResize();
    void encerrarPrograma(int codigo);

    TDmDados& dm_;
    TFrmVendas& vendas_;
    bool showPending_ = false;
    bool redeVerificada_ = false;
    bool encerrar_ = false;
    int codigoSaida_ = 0;
};

} // namespace Pellion
