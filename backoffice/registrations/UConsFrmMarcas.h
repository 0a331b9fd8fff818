#pragma once

#include "UFrmConsulta.h"

namespace Kordane {

// "Consulta de Marcas": brands by key word, name or code.
class TFrmConsMarcas : public TFrmConsulta {
    Q_OBJECT
public:
    // Its caller numbers.
    enum Chamador { Marcas = 0, Produtos = 1, Etiquetas = 2, Estoque = 3 };

    explicit TFrmConsMarcas(TDmDados& dm, QWidget* parent = nullptr);
    static const DescricaoConsulta& Descricao();
};

} // namespace Kordane
