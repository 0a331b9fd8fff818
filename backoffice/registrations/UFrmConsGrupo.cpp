/*
 * Describes the search of the groups in SECAO_GRUPO, narrowed to the section the opener has in its
 * inputs. The base class runs it on a query of the dialog's own, as the constructor passes no
 * dataset.
 */
#include "UFrmConsGrupo.h"

namespace Kordane {

const DescricaoConsulta& TFrmConsGrupo::Descricao() {
    static const DescricaoConsulta descricao = [] {
        DescricaoConsulta d;
        d.nome = QStringLiteral("FrmConsGrupo");
        d.titulo = QStringLiteral("Consulta de Grupos");
        d.sqlBase = QStringLiteral("Select * from SECAO_GRUPO");
        d.modos = modosPalavraNomeCodigo(QStringLiteral("DESCRICAO"), QStringLiteral("COD_GRUPO"));
        d.modoInicial = 0;
        // Copies the first mode, so modos must be filled before this line.
        d.semModo = d.modos[0];
        // The value for this column comes from the opener's input named last in each caller entry:
        // with 3 there, only groups of section 3 are listed.
        d.colunasContexto = {QStringLiteral("COD_SEC")};
        d.colunas = {{QStringLiteral("COD_GRUPO"), QStringLiteral("COD.")},
                     {QStringLiteral("DESCRICAO"), QStringLiteral("DESCRIÇÃO")}};
        d.aoMostrar = DescricaoConsulta::AoMostrar::Pesquisa;
        // The products window spells its inputs edtCodGrupo and edtCodSec, the other two with a
        // capital E; each entry must keep its opener's spelling.
        d.chamadores = {
            recebeCampos(Produtos,
                         {{QStringLiteral("COD_GRUPO"), QStringLiteral("edtCodGrupo")},
                          {QStringLiteral("DESCRICAO"), QStringLiteral("EdtNomeGrupo")}},
                         Quando::NaEscolha, {QStringLiteral("edtCodSec")}),
            recebeCampos(Etiquetas,
                         {{QStringLiteral("COD_GRUPO"), QStringLiteral("EdtCodGrupo")},
                          {QStringLiteral("DESCRICAO"), QStringLiteral("EdtNomeGrupo")}},
                         Quando::NaEscolha, {QStringLiteral("EdtCodSec")}),
            recebeCampos(Estoque,
                         {{QStringLiteral("COD_GRUPO"), QStringLiteral("EdtCodGrupo")},
                          {QStringLiteral("DESCRICAO"), QStringLiteral("EdtNomeGrupo")}},
                         Quando::NaEscolha, {QStringLiteral("EdtCodSec")}),
        };
        return d;
    }();
    return descricao;
}

TFrmConsGrupo::TFrmConsGrupo(TDmDados& dm, QWidget* parent) : TFrmConsulta(Descricao(), dm, nullptr, parent) {}

} // namespace Kordane
