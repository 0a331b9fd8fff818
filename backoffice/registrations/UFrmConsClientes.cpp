/*
 * Adapts the client search description shared with TFrmConsClientes01, changing its titles, focus,
 * Enter key and callers, and runs it on the data module's QConsCliente.
 */
#include "UFrmConsClientes.h"

#include "ConsultaClientes.h"
#include "Udm.h"

namespace Kordane {

const DescricaoConsulta& TFrmConsClientes::Descricao() {
    static const DescricaoConsulta descricao = [] {
        DescricaoConsulta d = ConsultaClientes::descricao(false);
        d.nome = QStringLiteral("FrmConsClientes");
        d.titulo = QStringLiteral("Consulta de Clientes");
        d.aoMostrar = DescricaoConsulta::AoMostrar::VoltaABase;
        d.focoNoTextoAoMostrar = true;
        d.pesquisaNoEnter = true;
        d.focoNaGrade = false;
        // One rule matches any caller number, so a new opener needs no entry here.
        d.chamadores = {acompanhaLinha(RegraChamador::Qualquer, Quando::ACadaLinha)};
        return d;
    }();
    return descricao;
}

TFrmConsClientes::TFrmConsClientes(TDmDados& dm, QWidget* parent)
    : TFrmConsulta(Descricao(), dm, &dm.QConsCliente, parent) {}

} // namespace Kordane
