#pragma once

#include "UFrmCadastro.h"

class QLabel;

namespace Kordane {

// "Cadstro de Marcas": the brands that products refer to, on the registration
// frame with one name field.
class TfrmMarcas : public TFrmCadastro {
    Q_OBJECT
public:
    explicit TfrmMarcas(TDmDados& dm, QWidget* parent = nullptr);

    // Shows the brand whose code is in edtCod, through the data module's tb_marcas.
    void btnFiltroClick();
    void FiltroClick() override { btnFiltroClick(); }

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;

protected:
    std::unique_ptr<TFrmConsulta> CriaConsulta() override;
};

} // namespace Kordane
