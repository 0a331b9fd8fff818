#pragma once

#include "ComFormShow.h"

#include "DbQuery.h"

#include <QDate>
#include <QDialog>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace Kordane {

class TDmDados;

// "Fechamento de caixa": closes the logged-in user's till of today. After the user's
// password and a question, the day's movements of the user are summed (see
// FechamentoCaixa), written into the till row with STATUS 'F', and the final report
// can be previewed. Only an open till can be closed here; the closing history reprints
// closed ones.
class TfrmFechamento : public ComFormShow<QDialog> {
    Q_OBJECT
public:
    // `SpCod_Usuario`: the logged-in user, whose till is closed.
    TfrmFechamento(TDmDados& dm, int SpCod_Usuario, QWidget* parent = nullptr);
    ~TfrmFechamento() override;

    void FormShow();
    void BitBtn1Click(); // "Fechar Caixa" (and Enter in edtSenha)
    void BitBtn3Click(); // "Relatório Final"

    Db::Query usuario;             // the logged-in user's row
    Db::Query zqrCaixa;            // the user's till of today
    Db::Query VendasPorPagamentos; // the closed day's sales per payment method

    QLabel* Label3 = nullptr; // "Olá <name> !"
    // Why there is nothing to close, when there is not (no till of today, or closed).
    QLabel* LblSemCaixa = nullptr;
    QLineEdit* Edit1 = nullptr; // hidden: the user's code
    QLineEdit* edtUsuario = nullptr;
    QDateEdit* DateEdit1 = nullptr;
    QLineEdit* edtSenha = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn3 = nullptr;
    QPushButton* BitBtn2 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Habilita(bool aberto);

    TDmDados& dm_;
    qint64 caixa_ = 0; // COD_CAIXA of the till read when the window was shown
    QDate dia_;        // its opening day: the day of every sum
};

} // namespace Kordane
