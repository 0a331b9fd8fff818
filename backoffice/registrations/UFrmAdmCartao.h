#pragma once

#include "UFrmCadastro.h"

class QLabel;

namespace Kordane {

// "Cadastro de Administradora de Cartões": a code and a description on the
// registration frame. Its actions only switch the toolbar's states; it reads and
// writes no data.
class TFrmAdmCartao : public TFrmCadastro {
    Q_OBJECT
public:
    explicit TFrmAdmCartao(TDmDados& dm, QWidget* parent = nullptr);

    void BtnGravarClick() override {}
    void BtnExcluirClick() override;
    void BtnConsultarClick() override;
    void FiltroClick() override {}

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;

protected:
    std::unique_ptr<TFrmConsulta> CriaConsulta() override { return nullptr; }
};

} // namespace Kordane
