#pragma once

#include "UFrmConsulta.h"

namespace Kordane {

// "Consulta de SubGrupos": the subgroups of the opener's section and group, by key
// word, name or code.
class TFrmConsSubGrupo : public TFrmConsulta {
    Q_OBJECT
public:
    // Its caller numbers.
    enum Chamador { Produtos = 1, Etiquetas = 2, Estoque = 3 };

    explicit TFrmConsSubGrupo(TDmDados& dm, QWidget* parent = nullptr);
    static const DescricaoConsulta& Descricao();
};

} // namespace Kordane
