#pragma once

#include "UFrmConsulta.h"

namespace Kordane {

// "Consulta de Classificação de Cliente": the client classes of the data module's
// tb_classifica_cliente, which the opener opens. Typing filters the table by the
// chosen mode; the button (and Enter) filters it by any part of the name. A pick
// switches the filter off. Esc closes it.
class TFrmConsClassifica : public TFrmConsulta {
    Q_OBJECT
public:
    // Its caller numbers.
    enum Chamador { Classificacoes = 0, Clientes = 1 };

    explicit TFrmConsClassifica(TDmDados& dm, QWidget* parent = nullptr);
    static const DescricaoConsulta& Descricao();

    void BtnOKClick() override;
    void EdtConsChange() override;
    void DBGridDblClick() override;
};

} // namespace Kordane
