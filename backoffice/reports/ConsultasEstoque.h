#pragma once

#include "DbConnection.h"
#include "DbQuery.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace Kordane {

// The select list and joins of the stock reports, line by line as the windows build
// them; a report adds its conditions and its order.
//
// Inventory and expiry (the data module's Q_Produtos_inventario): the product with its
// brand, section, group, subgroup and sale unit names, VL_TOTAL_EM_PROD (retail price
// times stock) and LUCRO_UNITARIO (retail price minus cost).
QString sqlProdutosInventario();
// Below minimum (Q_PRODUTO): the same without the computed columns, with PRECO_PRAZO.
QString sqlProdutoMinimo();
// The label sheet (Q_Produtos): the product with the names of its brand (DESCRICAO),
// section, group (DESCRICAO_1), subgroup (DESCRICAO_2) and sale unit (DESCRICAO_3).
QString sqlProdutosEtiquetas();

// The product filter of the stock reports and of the label sheet, as the user left
// it: by section, group and subgroup, by brand or by name, and the order.
struct FiltroProdutos {
    enum class Tipo { Secao, Marca, Nome };
    Tipo tipo = Tipo::Secao;
    bool todasSecoes = true;
    QString codSec, codGrupo, codSub; // whole numbers, or blank
    bool todasMarcas = true;
    QString codMarca;
    QString nome;
    bool ordemPorNome = false;
};

// The conditions a filter asks for, each with its parameter; `completo` is false when
// the chosen kind lacks what it filters by ("Todas" unticked with every code blank, a
// blank name). A code that is not a whole number throws EConvertError.
struct CondicoesDoFiltro {
    QStringList condicoes;
    Db::Params params;
    bool completo = true;
};
CondicoesDoFiltro condicoesDoFiltro(const FiltroProdutos& filtro);

struct ConsultaDeProdutos {
    QString sql;
    Db::Params params;
};

// The base, then the conditions (the first after " WHERE ", the next after " AND "),
// then " ORDER BY PRODUTO.COD_PRO" or, by name, " ORDER BY PRODUTO.NOME_PRO".
QString comCondicoes(const QString& base, const QStringList& condicoes, bool ordemPorNome);

// The inventory (products in stock) and the below-minimum report (stock at or below
// the minimum) of the filter; none when the filter is incomplete (nothing happens).
enum class RelatorioEstoque { Inventario, AbaixoDoMinimo };
std::optional<ConsultaDeProdutos> consultaEstoque(RelatorioEstoque relatorio, const FiltroProdutos& filtro);

// The products whose expiry date is before the limit, whatever their stock.
ConsultaDeProdutos consultaVencimento(QDate limite);

// The products of the label sheet: every product the filter finds, an incomplete
// section or brand filter finding all of them; none when the name is blank.
std::optional<ConsultaDeProdutos> consultaEtiquetas(const FiltroProdutos& filtro);

// Runs the statement into the query; false, after "Nenhum produto encontrado!", when
// it finds nothing.
bool abreProdutos(Db::Query& query, const ConsultaDeProdutos& consulta);

} // namespace Kordane
