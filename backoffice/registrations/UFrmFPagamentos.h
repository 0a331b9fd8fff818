#pragma once

#include "Money.h"
#include "UFrmCadastro.h"

#include <optional>

class QComboBox;
class QLabel;
class QPlainTextEdit;

namespace Kordane {

// "Cadastro de Formas de Pagamento": the payment methods, their card fee, the
// surcharge the point of sale adds to a sale and whether a sale lowers the client's
// available credit. The point of sale gives the codes 1 to 4 fixed behaviour (cash
// with change, credit, and the two dated sales): the window shows those rules as a
// help text. A code the point of sale relies on, or one that sales use, cannot be
// deleted.
class TFrmFPagamentos : public TFrmCadastro {
    Q_OBJECT
public:
    explicit TFrmFPagamentos(TDmDados& dm, QWidget* parent = nullptr);

    void BtnNovoClick() override;
    void BtnGravarClick() override;
    void BtnCancelarClick() override;
    void BtnAlterarClick() override;
    void BtnExcluirClick() override;
    void BtnConsultarClick() override;
    // Shows the method whose code is in edtCod, through the data module's tb_fpagamentos.
    void btnFiltroClick();
    void FiltroClick() override { btnFiltroClick(); }
    // A row of tb_fpagamentos became current (nullptr: none).
    void DSDataChange(const Db::Row* linha);
    // The percentage fields: the digits typed are hundredths.
    void t_adicionalChange();
    void t_cartaoChange();

    // The five lines of the help text.
    static QString Ajuda();

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* t_adicional = nullptr; // t_venda
    QLineEdit* t_cartao = nullptr;
    QComboBox* cb1 = nullptr; // DESCONTAR_CLI: "NÃO" 0, "SIM" 1
    QPlainTextEdit* Memo1 = nullptr;

protected:
    std::unique_ptr<TFrmConsulta> CriaConsulta() override;

private:
    void EscreveAjuda();
    void Percentual(QLineEdit* campo);
    // The value to store: the one loaded while its text is the one shown at load
    // (the column keeps four decimals, the field shows two), else the text.
    Money ValorPercentual(const QLineEdit* campo, const std::optional<Money>& carregado) const;
    bool EmUso(const QString& codigo);

    std::optional<Money> tVendaCarregada_;
    std::optional<Money> tCartaoCarregada_;
    // DESCONTAR_CLI as stored when it is neither 0 nor 1 (the list shows no choice):
    // a plain save keeps it.
    std::optional<Db::Value> descontarForaDaLista_;
};

} // namespace Kordane
