#pragma once

#include "UFrmRelLista.h"

namespace Kordane {

// "Relatório de Fornecedor": the suppliers with their CNPJ, address and telephone, by
// code or by name, all or those whose name contains a text.
class TFrmRelForn : public TFrmRelLista {
    Q_OBJECT
public:
    explicit TFrmRelForn(TDmDados& dm, QWidget* parent = nullptr);
    static const DescricaoLista& Descricao();
};

} // namespace Kordane
