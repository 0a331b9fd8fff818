#pragma once

#include <QString>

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

} // namespace Kordane
