#pragma once

#include "UFrmConsulta.h"

namespace Kordane {

// "Consulta de Seções ": sections by key word, name or code.
class TFrmConsSecao : public TFrmConsulta {
    Q_OBJECT
public:
    // Its caller numbers.
    enum Chamador { Secoes = 0, Produtos = 1, Etiquetas = 2, Estoque = 3 };

    explicit TFrmConsSecao(TDmDados& dm, QWidget* parent = nullptr);
    static const DescricaoConsulta& Descricao();
};

} // namespace Kordane
