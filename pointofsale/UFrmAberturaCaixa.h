#pragma once

#include "CentsEdit.h"
#include "DbQuery.h"

#include <QDate>
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace Pellion {

class TFrmVendas;

// The till opening: takes the opening amount and inserts the user's till of the day,
// or reopens the day's till that the back office closed. Closing the window without
// opening the till ends the program (the login's till check sees Tag 0).
class TFrmAbreCaixa : public QDialog {
    Q_OBJECT
public:
    // caixa: the login's query, open on the user's tills of the day; dia: the day that
    // query was read for, which is the day written here.
    TFrmAbreCaixa(TFrmVendas& vendas, const Db::Query& caixa, QDate dia, QWidget* parent = nullptr);

    QLabel* lbnome = nullptr;
    QLabel* lbcodigo = nullptr;
    QLabel* lbdata = nullptr;
    QLabel* lbhora = nullptr;
    CentsEdit* EdtTotal = nullptr;
    QPushButton* btn_entrar = nullptr; // "Abrir Caixa"

    Db::Query AbreCaixa;
    Db::Query ReabrirCaixa;
    Db::Query ReabrirCaixa1;

    // 0 while the till is not opened, 1 once it is.
    int Tag = 0;

    void btn_entrarClick();
    void EdtTotalEnter();
    void EdtTotalKeyUp();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TFrmVendas& vendas_;
    const Db::Query& caixa_;
    QDate dia_;
};

} // namespace Pellion
