/*
 * Supplies the table, orders, template and dataset names from which TFrmRelLista makes the list of
 * client classes; the window adds no behaviour of its own.
 */
#include "UFrmRelClientesG.h"

namespace Kordane {

const DescricaoLista& TFrmRelClassifica::Descricao() {
    static const DescricaoLista descricao = [] {
        DescricaoLista d;
        d.nome = QStringLiteral("FrmRelClassifica");
        d.titulo = QStringLiteral("Relatório de Classificação de Clientes");
        d.sqlBase = QStringLiteral("SELECT * FROM CLASSIF_CLIENTE");
        d.ordemCodigo = QStringLiteral(" ORDER BY COD_CLA");
        d.ordemNome = QStringLiteral(" ORDER BY NOME_CLA");
        // The template must use the two dataset names below, "Classifica" and "Empresa", to find
        // its data.
        d.modelo = QStringLiteral("RelClassifica.fr3");
        d.dadosLista = QStringLiteral("Classifica");
        d.dadosEmpresa = QStringLiteral("Empresa");
        return d;
    }();
    return descricao;
}

TFrmRelClassifica::TFrmRelClassifica(TDmDados& dm, QWidget* parent) : TFrmRelLista(Descricao(), dm, parent) {}

} // namespace Kordane
