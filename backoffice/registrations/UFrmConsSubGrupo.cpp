/*
 * Describes the subgroup search to the shared dialog base: its statement, modes, grid columns and
 * what each caller number gets back. The search is narrowed by two of the opener's fields, which
 * the base reads through the caller's rule every time it builds the statement. It also searches as
 * soon as it is shown, so Tag and the ChamadorDaConsulta must be set before that.
 */
#include "UFrmConsSubGrupo.h"

namespace Kordane {

const DescricaoConsulta& TFrmConsSubGrupo::Descricao() {
    static const DescricaoConsulta descricao = [] {
        DescricaoConsulta d;
        d.nome = QStringLiteral("FrmConsSubGrupo");
        d.titulo = QStringLiteral("Consulta de SubGrupos");
        d.sqlBase = QStringLiteral("SELECT * FROM SECAO_GRUPO_SUBGRUPO");
        d.modos = modosPalavraNomeCodigo(QStringLiteral("DESCRICAO"), QStringLiteral("COD_SUBGRUPO"));
        d.modoInicial = 0;
        d.semModo = d.modos[0];
        // Paired by position with the two context fields in each rule below. With "3" in the first
        // field and "12" in the second, the search adds COD_SEC = :CTX0 and COD_GRUPO = :CTX1,
        // bound to 3 and 12.
        d.colunasContexto = {QStringLiteral("COD_SEC"), QStringLiteral("COD_GRUPO")};
        d.colunas = {{QStringLiteral("COD_SUBGRUPO"), QStringLiteral("COD.")},
                     {QStringLiteral("DESCRICAO"), QStringLiteral("DESCRIÇÃO")}};
        d.aoMostrar = DescricaoConsulta::AoMostrar::Pesquisa;
        d.chamadores = {
            recebeCampos(Produtos,
                         {{QStringLiteral("COD_SUBGRUPO"), QStringLiteral("edtSubCodGrupo")},
                          {QStringLiteral("DESCRICAO"), QStringLiteral("EdtNomeSubGrupo")}},
                         Quando::NaEscolha, {QStringLiteral("edtCodSec"), QStringLiteral("edtCodGrupo")}),
            recebeCampos(Etiquetas,
                         {{QStringLiteral("COD_SUBGRUPO"), QStringLiteral("EdtCodSub")},
                          {QStringLiteral("DESCRICAO"), QStringLiteral("EdtNomeSub")}},
                         Quando::NaEscolha, {QStringLiteral("EdtCodSec"), QStringLiteral("EdtCodGrupo")}),
            recebeCampos(Estoque,
                         {{QStringLiteral("COD_SUBGRUPO"), QStringLiteral("EdtCodSub")},
                          {QStringLiteral("DESCRICAO"), QStringLiteral("EdtNomeSub")}},
                         Quando::NaEscolha, {QStringLiteral("EdtCodSec"), QStringLiteral("EdtCodGrupo")}),
        };
        return d;
    }();
    return descricao;
}

TFrmConsSubGrupo::TFrmConsSubGrupo(TDmDados& dm, QWidget* parent) : TFrmConsulta(Descricao(), dm, nullptr, parent) {}

} // namespace Kordane
