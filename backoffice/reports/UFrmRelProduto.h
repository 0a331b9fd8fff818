#pragma once

#include "UFrmRelLista.h"

namespace Kordane {

// "Relatório de Produtos": the products with their unit of entry, brand, group and
// subgroup, by barcode or by name, all or those whose name contains a text, with
// the stock's totals. A product whose unit, brand, group or subgroup row is gone is
// not listed.
class TFrmRelProduto : public TFrmRelLista {
    Q_OBJECT
public:
    explicit TFrmRelProduto(TDmDados& dm, QWidget* parent = nullptr);
    static const DescricaoLista& Descricao();
    // The list's statement before the filter and the order (also the benchmark's).
    static QString sqlProdutos();

    GrupoDeOpcoes* RadioGroup1 = nullptr; // "Todos" / "Pesquisar"
    QLabel* Label1 = nullptr;             // "NOME"
    QLineEdit* Edit1 = nullptr;

    // "&Imprimir" is enabled whenever the window is shown.
    void FormShow() override;
};

} // namespace Kordane
