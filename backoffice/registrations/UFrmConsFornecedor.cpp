/*
 * Describes the supplier search as data, namely the statement, the modes, the grid columns and
 * what each caller gets, and leaves the searching to TFrmConsulta. The description is built once,
 * on first use, and shared by every instance. The constructor passes on the address of the query
 * it is given, so that query must outlive the dialog.
 */
#include "UFrmConsFornecedor.h"

namespace Kordane {

const DescricaoConsulta& TFrmConsFornecedor::Descricao() {
    static const DescricaoConsulta descricao = [] {
        DescricaoConsulta d;
        d.nome = QStringLiteral("FrmConsFornecedor");
        d.titulo = QStringLiteral("Consulta Fornecedor");
        d.sqlBase = QStringLiteral("SELECT * FROM FORNECEDOR");
        const QString cod = QStringLiteral("COD_FOR"), razao = QStringLiteral("RAZAO_FOR");
        // Two modes search RAZAO_FOR: "NOME" matches its beginning and "PALAVRA CHAVE" any part,
        // so "ABC" finds "ABC LTDA" in both but "CASA ABC" only in the second.
        d.modos = {
            {QStringLiteral("CÓDIGO"), Comparacao::Codigo, cod, {}, {cod}, false, {}, {}},
            {QStringLiteral("NOME"), Comparacao::ComecaCom, razao, {razao}, {}, false, {}, {}},
            {QStringLiteral("CNPJ/CPF"), Comparacao::Cnpj, QStringLiteral("CNPJ_FOR"), {}, {}, false, {}, {}},
            {QStringLiteral("PALAVRA CHAVE"), Comparacao::Contem, razao, {razao}, {}, true, {}, {}},
        };
        d.modoInicial = 1;
        d.semModo = {QString(), Comparacao::Codigo, cod, {}, {razao}, false, {}, {}};
        d.colunas = {{cod, QStringLiteral("COD.")},
                     {razao, QStringLiteral("RAZÃO SOCIAL")},
                     {QStringLiteral("CNPJ_FOR"), QStringLiteral("CNPJ/CPF")},
                     {QStringLiteral("TEL_FOR"), QStringLiteral("TELEFONE")},
                     {QStringLiteral("FAX_FOR"), QStringLiteral("FAX")},
                     {QStringLiteral("CONTATO_FOR"), QStringLiteral("CONTATO")}};
        d.aoMostrar = DescricaoConsulta::AoMostrar::Abre;
        d.focoNoTextoAoMostrar = true;
        d.rotulo = DescricaoConsulta::Rotulo::SoFoco;
        d.pesquisaNoEnter = true;
        d.pesquisaAoDigitar = true;
        d.focoNaGrade = false;
        // Only RelatorioEntradas has values written into its inputs; the other callers follow the
        // query's current row, and Fornecedores is also served on the pick.
        d.chamadores = {
            acompanhaLinha(Fornecedores, Quando::Ambos),
            acompanhaLinha(Entradas, Quando::ACadaLinha),
            acompanhaLinha(ConsultaEntradas, Quando::ACadaLinha),
            recebeCampos(RelatorioEntradas,
                         {{cod, QStringLiteral("EdtCodFor")}, {razao, QStringLiteral("EdtNomeFor")}}),
        };
        return d;
    }();
    return descricao;
}

TFrmConsFornecedor::TFrmConsFornecedor(TDmDados& dm, Db::Query& consultaFornecedor, QWidget* parent)
    : TFrmConsulta(Descricao(), dm, &consultaFornecedor, parent) {}

} // namespace Kordane
