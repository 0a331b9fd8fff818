/*
 * Describes the seller search and ties it to a dataset of the data module instead of a query of
 * the dialog's own. Showing the window therefore runs no search: the grid starts with whatever
 * that dataset holds.
 */
#include "UFrmConsVendedor.h"

#include "Udm.h"

namespace Kordane {

const DescricaoConsulta& TFrmConsVendedor::Descricao() {
    static const DescricaoConsulta descricao = [] {
        DescricaoConsulta d;
        d.nome = QStringLiteral("FrmConsVendedor");
        d.titulo = QStringLiteral("Consulta Vendedor");
        d.sqlBase = QStringLiteral("SELECT * FROM VENDEDOR");
        d.modos = modosPalavraNomeCodigo(QStringLiteral("NOME_VEND"), QStringLiteral("COD_VEND"));
        d.modoInicial = 1;
        d.semModo = d.modos[0];
        d.colunas = {{QStringLiteral("COD_VEND"), QStringLiteral("CÓD.")},
                     {QStringLiteral("NOME_VEND"), QStringLiteral("NOME")},
                     {QStringLiteral("COMISSAO_VEND"), QStringLiteral("COMISSÃO")}};
        d.aoMostrar = DescricaoConsulta::AoMostrar::Nada;
        d.rotulo = DescricaoConsulta::Rotulo::ModoDoisPontos;
        d.pesquisaNoEnter = true;
        // Comissao has two rules that act at different moments. Moving through the rows calls only
        // AcompanhaLinha, and a double-click calls only RecebeCampos, because Entrega skips a rule
        // whose moment does not match.
        d.chamadores = {
            carregaEAltera(Vendedores, QStringLiteral("COD_VEND")),
            recebeCampos(Comissao, {{QStringLiteral("COD_VEND"), QStringLiteral("EdtCodcLI")}}),
            acompanhaLinha(Comissao, Quando::ACadaLinha),
        };
        return d;
    }();
    return descricao;
}

TFrmConsVendedor::TFrmConsVendedor(TDmDados& dm, QWidget* parent)
    : TFrmConsulta(Descricao(), dm, &dm.Q_Consulta_Vendedor, parent) {}

} // namespace Kordane
