#pragma once

#include "UFrmCadastro.h"

class QLabel;

namespace Kordane {

class DatasetDaJanela;

// "Cadastro de Classificação": the classes every client belongs to.
class TFrmClassificaCliente : public TFrmCadastro {
    Q_OBJECT
public:
    explicit TFrmClassificaCliente(TDmDados& dm, QWidget* parent = nullptr);

    // Shows the class whose code is in edtCod.
    void btnFiltroClick();
    void FiltroClick() override { btnFiltroClick(); }
    void BtnExcluirClick() override;
    void BtnConsultarClick() override;

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;

protected:
    std::unique_ptr<TFrmConsulta> CriaConsulta() override;

private:
    DatasetDaJanela* Classificacao_ = nullptr; // the class shown, read by its key
};

} // namespace Kordane
