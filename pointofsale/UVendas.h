#pragma once

#include <QMainWindow>

class QLabel;
class QLineEdit;
class QSpinBox;
class TDmDados;

// The point of sale's sales screen, its main window.
class TFrmVendas : public QMainWindow {
    Q_OBJECT
public:
    enum class Criacao {
        ComLogin, // the program's way: the login (and the till check) runs first
        SemLogin, // the bare window, for windows that write into it
    };

    // Creating the window shows the login modally; the program may end there (see
    // programaEncerrado()), since the sales screen is never used without a
    // logged-in user with an open till of the day.
    explicit TFrmVendas(TDmDados& dm, Criacao criacao = Criacao::ComLogin, QWidget* parent = nullptr);

    TDmDados& dm() const { return *dm_; }

    // True when the login or the till check ended the program; it then ends with
    // codigoSaida() without showing this window.
    bool programaEncerrado() const { return encerrado_; }
    int codigoSaida() const { return codigoSaida_; }

    QLabel* Label1 = nullptr;         // "Atendente: " and the user's name
    QLabel* lbTitulo = nullptr;       // the shop's trade name
    QLineEdit* SpCod_Usuario = nullptr; // hidden: COD_USU of the logged-in user
    QSpinBox* Spin = nullptr;         // hidden: the user's seller code

private:
    void FormCreate(Criacao criacao);

    TDmDados* dm_;
    bool encerrado_ = false;
    int codigoSaida_ = 0;
};
