#pragma once

#include "JanelaDeRelatorio.h"

class QDateEdit;
class QLabel;
class QPushButton;

namespace Kordane {

class GrupoDeOpcoes;
class TDmDados;

// "Relatórios": the products already expired, or those that expire before a chosen
// date, in the inventory report's layout.
class TProdVencimento : public JanelaDeRelatorio {
    Q_OBJECT
public:
    explicit TProdVencimento(TDmDados& dm, QWidget* parent = nullptr);

    void RDGSecaoSetorFabClick();
    void BtnGerarClick(); // "Gerar Relatório"

    GrupoDeOpcoes* RDGSecaoSetorFab = nullptr;
    QDateEdit* Edit1 = nullptr; // the limit date of "Produtos prox do Vencimento"
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QPushButton* BtnGerar = nullptr;

private:
};

} // namespace Kordane
