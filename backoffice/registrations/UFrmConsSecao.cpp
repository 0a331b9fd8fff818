/*
 * Describes the search of the sections in SECAO, which the base class runs on a query of the
 * dialog's own. Caller 0 gets the picked code to load for editing, while the other callers have
 * the code and the name written into their inputs.
 */
#include "UFrmConsSecao.h"

namespace Kordane {

const DescricaoConsulta& TFrmConsSecao::Descricao() {
    static const DescricaoConsulta descricao = [] {
        DescricaoConsulta d;
        d.nome = QStringLiteral("FrmConsSecao");
        d.titulo = QStringLiteral("Consulta de Seções ");
        d.sqlBase = QStringLiteral("SELECT * FROM SECAO");
        d.modos = modosPalavraNomeCodigo(QStringLiteral("NOME_SEC"), QStringLiteral("COD_SEC"));
        d.modoInicial = 1;
        // The dialog starts on mode 1, but a search without a chosen mode works as mode 0.
        d.semModo = d.modos[0];
        d.colunas = {{QStringLiteral("COD_SEC"), QStringLiteral("CÓD.")},
                     {QStringLiteral("NOME_SEC"), QStringLiteral("DESCRIÇÃO")}};
        d.aoMostrar = DescricaoConsulta::AoMostrar::Pesquisa;
        d.rotulo = DescricaoConsulta::Rotulo::ModoDoisPontosFoco;
        // Shared by the two callers whose inputs have the same names; the products window spells
        // its code input edtCodSec and so needs its own list.
        const QVector<QPair<QString, QString>> campos = {{QStringLiteral("COD_SEC"), QStringLiteral("EdtCodSec")},
                                                         {QStringLiteral("NOME_SEC"), QStringLiteral("EdtNomeSec")}};
        d.chamadores = {
            carregaEAltera(Secoes, QStringLiteral("COD_SEC")),
            recebeCampos(Produtos, {{QStringLiteral("COD_SEC"), QStringLiteral("edtCodSec")},
                                    {QStringLiteral("NOME_SEC"), QStringLiteral("EdtNomeSec")}}),
            recebeCampos(Etiquetas, campos),
            recebeCampos(Estoque, campos),
        };
        return d;
    }();
    return descricao;
}

TFrmConsSecao::TFrmConsSecao(TDmDados& dm, QWidget* parent) : TFrmConsulta(Descricao(), dm, nullptr, parent) {}

} // namespace Kordane
