#pragma once

#include "UFrmCadastro.h"

class QComboBox;
class QLabel;

namespace Kordane {

class EditMoeda;

// "Cadastro de Vendedor": the sellers the users are tied to and the sales record,
// with their active flag and commission.
class TFrmVendedor : public TFrmCadastro {
    Q_OBJECT
public:
    explicit TFrmVendedor(TDmDados& dm, QWidget* parent = nullptr);

    // Shows the seller whose code is in edtCod, through the data module's tb_vendedor.
    void BtnFiltroClick();
    void FiltroClick() override { BtnFiltroClick(); }
    void BtnExcluirClick() override;
    // The commission is checked first: what its column cannot hold is refused by name.
    void BtnGravarClick() override;

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QComboBox* ComboAtivo = nullptr;
    EditMoeda* EdtComissao = nullptr;

protected:
    void ParametrosGravar(Db::Query& q) override;
    std::unique_ptr<TFrmConsulta> CriaConsulta() override;
};

} // namespace Kordane
