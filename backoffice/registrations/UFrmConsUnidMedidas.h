#pragma once

#include "UFrmConsulta.h"

namespace Kordane {

// "Consulta de Unidades de Medidas": units of measure by key word, name or code.
class TFrmConsUnidMedidas : public TFrmConsulta {
    Q_OBJECT
public:
    // Its caller numbers.
    enum Chamador { Unidades = 0, ProdutoEntrada = 1, ProdutoSaida = 2 };

    explicit TFrmConsUnidMedidas(TDmDados& dm, QWidget* parent = nullptr);
    static const DescricaoConsulta& Descricao();
};

} // namespace Kordane
