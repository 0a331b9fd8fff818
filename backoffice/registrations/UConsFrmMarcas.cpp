/*
 * Sets up the brand search entirely as data: one description names the table, the search modes,
 * the columns and what each calling window gets back, and the constructor hands it to
 * TFrmConsulta, which does the searching.
 */
#include "UConsFrmMarcas.h"

namespace Kordane {

// The lambda runs once, on the first call; later calls return the same object, so the reference
// stays valid for every window.
const DescricaoConsulta& TFrmConsMarcas::Descricao() {
    static const DescricaoConsulta descricao = [] {
        DescricaoConsulta d;
        d.nome = QStringLiteral("FrmConsMarcas");
        d.titulo = QStringLiteral("Consulta de Marcas");
        d.sqlBase = QStringLiteral("SELECT * FROM MARCAS");
        d.modos = modosPalavraNomeCodigo(QStringLiteral("DESCRICAO"), QStringLiteral("CODIGO"));
        d.modoInicial = 1;
        // Copied out of d.modos, so the modes have to be assigned before this line.
        d.semModo = d.modos[0];
        d.colunas = {{QStringLiteral("CODIGO"), QStringLiteral("COD.")},
                     {QStringLiteral("DESCRICAO"), QStringLiteral("DESCRIÇÃO")}};
        d.aoMostrar = DescricaoConsulta::AoMostrar::Pesquisa;
        d.rotulo = DescricaoConsulta::Rotulo::ModoDoisPontosFoco;
        d.pesquisaNoEnter = true;
        // Columns and target fields are paired by name as plain strings, so the compiler does not
        // notice a renamed field.
        d.chamadores = {
            carregaEAltera(Marcas, QStringLiteral("CODIGO")),
            recebeCampos(Produtos, {{QStringLiteral("CODIGO"), QStringLiteral("EdtCodMarca")},
                                    {QStringLiteral("DESCRICAO"), QStringLiteral("EdtNomeMarca")}}),
            recebeCampos(Etiquetas, {{QStringLiteral("CODIGO"), QStringLiteral("EdtCod")},
                                     {QStringLiteral("DESCRICAO"), QStringLiteral("EdtNome")}}),
            recebeCampos(Estoque, {{QStringLiteral("CODIGO"), QStringLiteral("EdtCod")},
                                   {QStringLiteral("DESCRICAO"), QStringLiteral("EdtNome")}}),
        };
        return d;
    }();
    return descricao;
}

TFrmConsMarcas::TFrmConsMarcas(TDmDados& dm, QWidget* parent) : TFrmConsulta(Descricao(), dm, nullptr, parent) {}

} // namespace Kordane
