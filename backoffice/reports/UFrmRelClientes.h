#pragma once

#include "UFrmRelLista.h"

namespace Kordane {

// "Relatório de Clientes": the clients with their documents, address and contacts,
// by code or by name, all or those whose name contains a text.
class TFrmRelClientes : public TFrmRelLista {
    Q_OBJECT
public:
    explicit TFrmRelClientes(TDmDados& dm, QWidget* parent = nullptr);
    static const DescricaoLista& Descricao();
};

} // namespace Kordane
