#pragma once

#include "JanelaDeRelatorio.h"

class QPushButton;

namespace Kordane {

class DatasetDaJanela;
class PainelFiltroProdutos;
class TDmDados;

// The stock reports of a product filter: the inventory (products in stock) and the
// products at or below their minimum stock. The opener chooses the report: it sets
// the caption and shows one of the two report buttons.
class TFrmConsultaEstoque : public JanelaDeRelatorio {
    Q_OBJECT
public:
    explicit TFrmConsultaEstoque(TDmDados& dm, QWidget* parent = nullptr);
    ~TFrmConsultaEstoque() override;

    void BtnVisClick(); // "&Visualizar Invntário"
    void BtnImpClick(); // "&Abaixo do Mínimo"

    PainelFiltroProdutos* Filtro = nullptr;
    QPushButton* BtnVis = nullptr;
    QPushButton* BtnImp = nullptr;
    QPushButton* BtnSair = nullptr;
    DatasetDaJanela* Q_PRODUTO = nullptr; // the below-minimum report's products

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
};

// The preview of the inventory report over the data module's Q_Produtos_inventario
// as it stands, with the company: the inventory's and the expiry report's.
void MostraInventario(QWidget* janela, TDmDados& dm);

} // namespace Kordane
