/*
 * Describes the section, group and subgroup list for the shared list window, without a name
 * filter.
 */
#include "UFrmRelSecaoGrupo.h"

namespace Kordane {

const DescricaoLista& TFrmRelSecaoGrupo::Descricao() {
    static const DescricaoLista descricao = [] {
        DescricaoLista d;
        d.nome = QStringLiteral("FrmRelSecaoGrupo");
        d.titulo = QStringLiteral("Relatório de Seçao / Grupo / SubGrupo");
        // The subgroup join compares section and group together, so a group code that occurs in
        // two sections brings in only the subgroups of its own section.
        d.sqlBase = QStringLiteral(
            "SELECT S.COD_SEC, S.NOME_SEC, G.COD_GRUPO, G.DESCRICAO AS NOME_GRUPO, SUB.COD_SUBGRUPO, "
            "SUB.DESCRICAO AS NOME_SUBGRUPO FROM SECAO S LEFT JOIN SECAO_GRUPO G ON S.COD_SEC = G.COD_SEC "
            "LEFT JOIN SECAO_GRUPO_SUBGRUPO SUB ON G.COD_SEC = SUB.COD_SEC AND G.COD_GRUPO = SUB.COD_GRUPO");
        // The outer level comes first, which keeps the rows of one section, and within it of one
        // group, together.
        d.ordemCodigo = QStringLiteral(" ORDER BY S.COD_SEC, G.COD_GRUPO, SUB.COD_SUBGRUPO");
        d.ordemNome = QStringLiteral(" ORDER BY S.NOME_SEC, G.DESCRICAO, SUB.DESCRICAO");
        d.modelo = QStringLiteral("RelSecao.fr3");
        d.dadosLista = QStringLiteral("Secao");
        d.dadosEmpresa = QStringLiteral("Empresa");
        return d;
    }();
    return descricao;
}

TFrmRelSecaoGrupo::TFrmRelSecaoGrupo(TDmDados& dm, QWidget* parent) : TFrmRelLista(Descricao(), dm, parent) {}

} // namespace Kordane
