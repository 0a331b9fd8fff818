#pragma once

#include "UFrmConsulta.h"

namespace Kordane {

// "Consulta Fornecedor": suppliers by code, name, CNPJ/CPF or key word, searched as
// the text is typed. It has no data of its own: it works on the supplier query of
// the supplier window it is given.
class TFrmConsFornecedor : public TFrmConsulta {
    Q_OBJECT
public:
    // Its caller numbers.
    enum Chamador { Fornecedores = 0, Entradas = 1, ConsultaEntradas = 2, RelatorioEntradas = 3 };

    TFrmConsFornecedor(TDmDados& dm, Db::Query& consultaFornecedor, QWidget* parent = nullptr);
    static const DescricaoConsulta& Descricao();
};

} // namespace Kordane
