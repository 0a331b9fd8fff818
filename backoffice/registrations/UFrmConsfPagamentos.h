#pragma once

#include "UFrmConsulta.h"

namespace Kordane {

// "Consulta de Formas de Pagamentos": payment methods by key word, name or code.
// It opens on every method; Esc closes it.
class TFrmConsfPagamentos : public TFrmConsulta {
    Q_OBJECT
public:
    // Its caller numbers.
    enum Chamador { FormasPagamento = 0 };

    explicit TFrmConsfPagamentos(TDmDados& dm, QWidget* parent = nullptr);
    static const DescricaoConsulta& Descricao();

    void FormShow() override;
};

} // namespace Kordane
