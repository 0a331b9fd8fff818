#pragma once

#include "UFrmRelLista.h"

namespace Kordane {

// "relatório de Vendedores": the sellers with their state and commission, by code or
// by name, all or those whose name contains a text.
class TFrmRelVendedores : public TFrmRelLista {
    Q_OBJECT
public:
    explicit TFrmRelVendedores(TDmDados& dm, QWidget* parent = nullptr);
    static const DescricaoLista& Descricao();
};

} // namespace Kordane
