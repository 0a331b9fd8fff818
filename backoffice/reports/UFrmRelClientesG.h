#pragma once

#include "UFrmRelLista.h"

namespace Kordane {

// "Relatório de Classificação de Clientes": the client classes, by code or by name.
class TFrmRelClassifica : public TFrmRelLista {
    Q_OBJECT
public:
    explicit TFrmRelClassifica(TDmDados& dm, QWidget* parent = nullptr);
    static const DescricaoLista& Descricao();
};

} // namespace Kordane
