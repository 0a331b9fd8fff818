/*
 * Describes the unit of measure search to the shared dialog base, which builds the window and runs
 * the statement on a query of the dialog's own. One caller number loads the picked unit for
 * editing; the other two each receive its code in a field of their own.
 */
#include "UFrmConsUnidMedidas.h"

namespace Kordane {

const DescricaoConsulta& TFrmConsUnidMedidas::Descricao() {
    static const DescricaoConsulta descricao = [] {
        DescricaoConsulta d;
        d.nome = QStringLiteral("FrmConsUnidMedidas");
        d.titulo = QStringLiteral("Consulta de Unidades de Medidas");
        d.sqlBase = QStringLiteral("SELECT * FROM UNIDADE_MEDIDA");
        d.modos = modosPalavraNomeCodigo(QStringLiteral("DESCRICAO"), QStringLiteral("CODIGO"));
        // Index 1 is the "Nome" mode. The search made on showing has an empty text, so its pattern
        // is just "%" and it lists the units sorted by DESCRICAO.
        d.modoInicial = 1;
        d.semModo = d.modos[0];
        d.colunas = {{QStringLiteral("CODIGO"), QStringLiteral("CÓD.")},
                     {QStringLiteral("DESCRICAO"), QStringLiteral("DESCRIÇÃO")}};
        d.aoMostrar = DescricaoConsulta::AoMostrar::Pesquisa;
        d.rotulo = DescricaoConsulta::Rotulo::ModoDoisPontosFoco;
        d.pesquisaNoEnter = true;
        d.chamadores = {
            carregaEAltera(Unidades, QStringLiteral("CODIGO")),
            recebeCampos(ProdutoEntrada, {{QStringLiteral("CODIGO"), QStringLiteral("edtCodUniEnt")}}),
            recebeCampos(ProdutoSaida, {{QStringLiteral("CODIGO"), QStringLiteral("edtCodUniSai")}}),
        };
        return d;
    }();
    return descricao;
}

TFrmConsUnidMedidas::TFrmConsUnidMedidas(TDmDados& dm, QWidget* parent)
    : TFrmConsulta(Descricao(), dm, nullptr, parent) {}

} // namespace Kordane
