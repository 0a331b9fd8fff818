/*
 * Describes the payment method search and adds one step of its own on showing: the data module's
 * payment table is reopened before the base fills the grid.
 */
#include "UFrmConsfPagamentos.h"

#include "Udm.h"

namespace Kordane {

const DescricaoConsulta& TFrmConsfPagamentos::Descricao() {
    static const DescricaoConsulta descricao = [] {
        DescricaoConsulta d;
        d.nome = QStringLiteral("FrmConsfPagamentos");
        d.titulo = QStringLiteral("Consulta de Formas de Pagamentos");
        d.sqlBase = QStringLiteral("SELECT * FROM FORMAS_PAGAMENTO");
        d.modos = modosPalavraNomeCodigo(QStringLiteral("DESCRICAO"), QStringLiteral("CODIGO"));
        d.modoInicial = 1;
        d.semModo = d.modos[0];
        d.colunas = {{QStringLiteral("CODIGO"), QStringLiteral("COD.")},
                     {QStringLiteral("DESCRICAO"), QStringLiteral("DESCRIÇÃO")}};
        d.aoMostrar = DescricaoConsulta::AoMostrar::Abre; // every method, in no order
        d.rotulo = DescricaoConsulta::Rotulo::ModoDoisPontos;
        // Without this the base swallows Esc and the window stays open.
        d.escFecha = true;
        d.chamadores = {carregaEAltera(FormasPagamento, QStringLiteral("CODIGO"))};
        return d;
    }();
    return descricao;
}

TFrmConsfPagamentos::TFrmConsfPagamentos(TDmDados& dm, QWidget* parent)
    : TFrmConsulta(Descricao(), dm, nullptr, parent) {}

// The grid reads the dialog's own query, not tb_fpagamentos, so the base call is still needed to
// fill it. If reopening the table throws, that call is skipped and the exception goes up to the
// guarded call in showEvent.
void TFrmConsfPagamentos::FormShow() {
    dm_.tb_fpagamentos.close();
    dm_.tb_fpagamentos.open();
    TFrmConsulta::FormShow();
}

} // namespace Kordane
