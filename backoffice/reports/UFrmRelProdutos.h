#pragma once

#include "JanelaDeRelatorio.h"

class QComboBox;
class QGroupBox;
class QPushButton;
class QSpinBox;

namespace Kordane {

class PainelFiltroProdutos;
class TDmDados;
class TFrmRelCodBarras;

// The label dialog: the products by section, group and subgroup, by brand or by
// name, the barcode type and the labels' layout, and the preview of the sheet of
// labels, from which the user prints.
class TFrmRelProdutos : public JanelaDeRelatorio {
    Q_OBJECT
public:
    explicit TFrmRelProdutos(TDmDados& dm, QWidget* parent = nullptr);
    ~TFrmRelProdutos() override;

    // "&Visualizar", "&Etiquetas" and "Cód. Barras": the sheet of labels.
    void BtnImpClick();
    // The sheet as the label settings make it.
    TFrmRelCodBarras Etiquetas() const;

    PainelFiltroProdutos* Filtro = nullptr;
    QGroupBox* GrupoEtiquetas = nullptr;
    QComboBox* cbxTipoBarras = nullptr;
    QSpinBox* spColunas = nullptr;
    QSpinBox* spLetra = nullptr;
    QSpinBox* spBarras = nullptr;
    QComboBox* cbxPosicao = nullptr;
    QPushButton* BtnVis = nullptr;
    QPushButton* BtnImp = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BtnSair = nullptr;

private:
    void PintaNome(bool faltando);

};

} // namespace Kordane
