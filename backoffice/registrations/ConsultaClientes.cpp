/*
 * Builds the description of the client search as plain data: the base statement, the search modes
 * in order, the mode used at the start, the column of the active status and the grid's columns. It
 * runs no query; whoever receives the description puts the search together from it. Filter columns
 * carry the alias C of the base statement, while grid columns go by their bare field names.
 */
#include "ConsultaClientes.h"

#include "Udm.h"

namespace Kordane {

DescricaoConsulta ConsultaClientes::descricao(bool nomeComecaCom) {
    DescricaoConsulta d;
    d.sqlBase = TDmDados::kQConsCliente;
    const QString cod = QStringLiteral("C.COD_CLI"), nome = QStringLiteral("C.NOME_CLI");
    // NOME and PALAVRA CHAVE search the same column. With nomeComecaCom false both compare as
    // Contem; with true only PALAVRA CHAVE still finds a word in the middle of a name.
    d.modos = {
        {QStringLiteral("CÓDIGO"), Comparacao::Codigo, cod, {}, {cod}, false, {}, QStringLiteral("Código")},
        {QStringLiteral("NOME"),
         nomeComecaCom ? Comparacao::ComecaCom : Comparacao::Contem,
         nome,
         {nome},
         {},
         false,
         {},
         QStringLiteral("Nome")},
        {QStringLiteral("BLOQUEADOS"),
         Comparacao::Fixo,
         QStringLiteral("C.BLOQUEADO_CLI"),
         {nome},
         {},
         false,
         QStringLiteral("S"),
         QString()},
        {QStringLiteral("PALAVRA CHAVE"),
         Comparacao::Contem,
         nome,
         {nome},
         {},
         false,
         {},
         QStringLiteral("Palavra Chave")},
        {QStringLiteral("CIDADE"),
         Comparacao::ComecaCom,
         QStringLiteral("C.CIDRES_CLI"),
         {nome},
         {},
         false,
         {},
         QStringLiteral("Cidade")},
        {QStringLiteral("CNPJ/CPF"),
         Comparacao::Cpf,
         QStringLiteral("C.CPF_CLI"),
         {nome},
         {},
         false,
         {},
         QStringLiteral("CNPJ/CPF")},
    };
    // Counted from 0 this is NOME, so a mode added ahead of it shifts the start.
    d.modoInicial = 1;
    d.semModo = {QString(), Comparacao::Codigo, cod, {}, {nome}, false, {}, {}};
    d.colunaAtivo = QStringLiteral("C.ATIVO_CLI");
    d.colunas = {{QStringLiteral("COD_CLI"), QStringLiteral("CÓD.")},
                 {QStringLiteral("NOME_CLI"), QStringLiteral("NOME")},
                 {QStringLiteral("CIDRES_CLI"), QStringLiteral("CIDADE")},
                 {QStringLiteral("TELRES_CLI"), QStringLiteral("TELEFONE")},
                 {QStringLiteral("NASCIMENTO_CLI"), QStringLiteral("NASCIMENTO"), Db::DisplayFormat::Date},
                 {QStringLiteral("CPF_CLI"), QStringLiteral("CPF/CNPJ")},
                 {QStringLiteral("NOME_CLA"), QStringLiteral("CLASSIFICAÇÃO")}};
    d.rotulo = DescricaoConsulta::Rotulo::Moldura;
    return d;
}

} // namespace Kordane
