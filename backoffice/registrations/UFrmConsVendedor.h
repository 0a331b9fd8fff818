#pragma once

#include "UFrmConsulta.h"

namespace Kordane {

// "Consulta Vendedor": sellers by key word, name or code, on the data module's
// Q_Consulta_Vendedor, which keeps the last search's statement.
class TFrmConsVendedor : public TFrmConsulta {
    Q_OBJECT
public:
    // Its caller numbers.
    enum Chamador { Vendedores = 0, Comissao = 1 };

    explicit TFrmConsVendedor(TDmDados& dm, QWidget* parent = nullptr);
    static const DescricaoConsulta& Descricao();
};

} // namespace Kordane
