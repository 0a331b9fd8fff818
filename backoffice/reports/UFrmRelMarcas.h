#pragma once

#include "UFrmRelLista.h"

namespace Kordane {

// "Relatório de Marcas": the brands, by code or by name. Its preview reads the
// template from the install folder, its print from the program folder (the
// installation puts the same file in both).
class TFrmRelMarcas : public TFrmRelLista {
    Q_OBJECT
public:
    explicit TFrmRelMarcas(TDmDados& dm, QWidget* parent = nullptr);
    static const DescricaoLista& Descricao();
};

} // namespace Kordane
