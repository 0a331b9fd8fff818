#pragma once

#include "ComFormShow.h"

#include "DbQuery.h"

#include <QDialog>
#include <QStringList>
#include <memory>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace Kordane {

class GradeDataset;
class TDmDados;

// "Histórico de fechamento": the tills of one user on one day. A till left open on a
// past day is closed here with the sums of its own day; a closed till is printed again
// as the A4 final report or as a short text summary on the receipt printer. Every
// action works on the till of the selected row: its user, its day and that user's
// seller code, whatever the filter shows meanwhile.
class TfrmHfechamento : public ComFormShow<QDialog> {
    Q_OBJECT
public:
    explicit TfrmHfechamento(TDmDados& dm, QWidget* parent = nullptr);
    ~TfrmHfechamento() override;

    // The till list's statement (:DATA the day, :COD the user).
    static const QString kFechamentos;
    // The lines of a word-wrapping memo `larguraPx` pixels wide in a monospace font of
    // `fonte` points (0.6 em per character at 96 dpi, 8 pixels of frame): a line breaks
    // at its last blank that fits, a word longer than a line inside the word.
    static QStringList QuebraLinhas(const QStringList& linhas, int larguraPx, int fonte);

    void FormShow();
    void ComboBoxChange(); // the user chosen becomes the current row of Q_Usuario
    void BitBtn3Click();   // "Pesquisas"
    void BitBtn1Click();   // "  FECHAR CAIXA"
    void BitBtn2Click();   // "  IMPRIMIR A4"
    void BitBtn5Click();   // " IMPRIMIR 80mm / 58mm"

    Db::Query Q_Usuario;
    Db::Query Q_Fechamento;
    Db::Query VendasPorPagamentos;
    Db::Query TotalVendas;

    QComboBox* ComboBox = nullptr;
    QLineEdit* edtCod_usu = nullptr; // hidden: COD_USU of the current Q_Usuario row
    QDateEdit* DateEdit1 = nullptr;
    QPushButton* BitBtn3 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QPushButton* BitBtn5 = nullptr;
    QPlainTextEdit* Memo1 = nullptr; // hidden: the text summary while it prints
    std::unique_ptr<GradeDataset> DBGrid1;

protected:

private:
    // The selected till row; none when the list has no rows.
    const Db::Row* Selecionado() const;
    bool ConfirmaFechado();
    Db::Value VendedorDe(const Db::Value& usuario);
    void AbreResumos(const Db::Row& caixa);
    QStringList MontaResumo(const Db::Row& caixa, int separador);

    TDmDados& dm_;
};

} // namespace Kordane
