#pragma once

#include "UFrmConsulta.h"

namespace Kordane {

// "Consulta de Clientes": clients by code, any part of the name, blocked, key word,
// city or CPF, active, inactive or all, on the data module's QConsCliente. It
// writes nothing into its opener, whatever the caller number: every opener follows
// the current row of QConsCliente.
class TFrmConsClientes : public TFrmConsulta {
    Q_OBJECT
public:
    // Its callers; the number does not change what it does.
    enum Chamador { Clientes = 0, ConsultaOutrasSaidas = 2, RelatorioVendas = 3, ControleCredito = 4 };

    explicit TFrmConsClientes(TDmDados& dm, QWidget* parent = nullptr);
    static const DescricaoConsulta& Descricao();
};

} // namespace Kordane
