/*
 * Describes the seller list for the shared list window: statement, name filter, orders, template
 * and PDF export.
 */
#include "UFrmRelVendedores.h"

namespace Kordane {

const DescricaoLista& TFrmRelVendedores::Descricao() {
    static const DescricaoLista descricao = [] {
        DescricaoLista d;
        d.nome = QStringLiteral("FrmRelVendedores");
        d.titulo = QStringLiteral("relatório de Vendedores");
        d.sqlBase = QStringLiteral("SELECT * FROM VENDEDOR");
        // This filter needs colunaNome below: a typed text is looked for in NOME_VEND with LIKE,
        // while a blank one lists every seller.
        d.filtro = DescricaoLista::Filtro::PorNome;
        d.colunaNome = QStringLiteral("NOME_VEND");
        d.ordemCodigo = QStringLiteral(" ORDER BY COD_VEND");
        d.ordemNome = QStringLiteral(" ORDER BY NOME_VEND");
        d.modelo = QStringLiteral("vendedores.fr3");
        d.dadosLista = QStringLiteral("vendedores");
        d.dadosEmpresa = QStringLiteral("empresa");
        d.exportacoes = ReportExport::Pdf;
        return d;
    }();
    return descricao;
}

TFrmRelVendedores::TFrmRelVendedores(TDmDados& dm, QWidget* parent) : TFrmRelLista(Descricao(), dm, parent) {}

} // namespace Kordane
