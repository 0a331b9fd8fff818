#pragma once

#include "UFrmConsulta.h"

namespace Kordane {

// "Consulta de Produtos": products by code, name, barcode or key word, active,
// inactive or all, in either direction, on the data module's QProd, which keeps the
// last search's statement. Its place on the screen is kept between runs.
class TFrmConsProduto : public TFrmConsulta {
    Q_OBJECT
public:
    // Its caller numbers.
    enum Chamador { Produtos = 0, Entradas = 1, OutrasSaidas = 2, Composicao = 3 };

    explicit TFrmConsProduto(TDmDados& dm, QWidget* parent = nullptr);
    static const DescricaoConsulta& Descricao();

    void BtnOkClick() { BtnOKClick(); }
    void FormShow() override;

    void done(int result) override;
};

} // namespace Kordane
