#pragma once

#include "UFrmConsulta.h"

namespace Kordane {

// "Consulta de Grupos": the groups of the opener's section, by key word, name or
// code.
class TFrmConsGrupo : public TFrmConsulta {
    Q_OBJECT
public:
    // Its caller numbers.
    enum Chamador { Produtos = 1, Etiquetas = 2, Estoque = 3 };

    explicit TFrmConsGrupo(TDmDados& dm, QWidget* parent = nullptr);
    static const DescricaoConsulta& Descricao();
};

} // namespace Kordane
