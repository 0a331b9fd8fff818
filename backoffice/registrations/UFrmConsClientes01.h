#pragma once

#include "UFrmConsulta.h"

class QPushButton;

namespace Kordane {

// "Estoque Orvia - Consulta de Cliente": the second client search, on a query of its
// own. "NOME" finds the names that begin with the text, and a CPF search writes
// the punctuated CPF back into the text.
class TFrmConsClientes01 : public TFrmConsulta {
    Q_OBJECT
public:
    // Its caller numbers.
    enum Chamador { RelatorioOutrasSaidas = 2 };

    explicit TFrmConsClientes01(TDmDados& dm, QWidget* parent = nullptr);
    static const DescricaoConsulta& Descricao();

    void BtnOKClick() override;
    void ComboConsChange() override;
    void BtnConsClick(); // punctuates the typed CPF in place

    QPushButton* BtnCons = nullptr; // never shown
};

} // namespace Kordane
