#pragma once

#include "UFrmCadastro.h"

class QLabel;

namespace Kordane {

// "Estoque Orvia - Cadstro de Unidades de Medidas": the units of measure in which
// products are received and sold, on the registration frame with one name field.
class TFrmUnidadesMedidas : public TFrmCadastro {
    Q_OBJECT
public:
    explicit TFrmUnidadesMedidas(TDmDados& dm, QWidget* parent = nullptr);

    // Shows the unit whose code is in edtCod, through the data module's tb_UnidadesMedidas.
    void btnFiltroClick();
    void FiltroClick() override { btnFiltroClick(); }

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;

protected:
    std::unique_ptr<TFrmConsulta> CriaConsulta() override;
};

} // namespace Kordane
