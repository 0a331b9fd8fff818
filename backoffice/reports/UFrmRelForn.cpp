/*
 * Describes the supplier list; TFrmRelLista builds the window, the statement and the report from
 * it. The description is a static local, made at the first call and shared by later windows.
 */
#include "UFrmRelForn.h"

namespace Kordane {

const DescricaoLista& TFrmRelForn::Descricao() {
    static const DescricaoLista descricao = [] {
        DescricaoLista d;
        d.nome = QStringLiteral("FrmRelForn");
        d.titulo = QStringLiteral("Relatório de Fornecedor");
        d.sqlBase = QStringLiteral("SELECT COD_FOR, RAZAO_FOR, CNPJ_FOR, END_FOR, NUM_FOR, BAI_FOR, CID_FOR, TEL_FOR "
                                  "FROM FORNECEDOR");
        d.filtro = DescricaoLista::Filtro::PorNome;
        // Used both in the WHERE that MontaLista adds and, by the same name, in the order below;
        // the statement has one table, so no alias is needed.
        d.colunaNome = QStringLiteral("RAZAO_FOR");
        d.ordemCodigo = QStringLiteral(" ORDER BY COD_FOR");
        d.ordemNome = QStringLiteral(" ORDER BY RAZAO_FOR");
        d.modelo = QStringLiteral("RelFornecedores.fr3");
        d.dadosLista = QStringLiteral("Fornecedores");
        d.dadosEmpresa = QStringLiteral("empresa");
        return d;
    }();
    return descricao;
}

TFrmRelForn::TFrmRelForn(TDmDados& dm, QWidget* parent) : TFrmRelLista(Descricao(), dm, parent) {}

} // namespace Kordane
