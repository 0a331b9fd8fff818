#pragma once

#include <QString>

namespace Kordane {

// The price fields of the product window and the rules that recompute them, on the
// fields' texts as the window shows them ("###0.00"). Each rule reads the texts it
// needs and rewrites the ones it computes; a text that is not a number leaves the
// rule without effect. The margin is a markup over the cost.
class TPrecosProduto {
public:
    QString custo;
    QString margem;
    QString lucro;
    QString varejo;
    QString promocao;

    // Margin changed (also a change of the profit): retail = cost (margin 0) or
    // cost + cost x margin / 100.
    void margemAlterada();
    // Margin left: profit = retail - cost.
    void margemSaiu();
    // Profit left: retail = profit + cost, then the retail rule.
    void lucroSaiu();
    // Retail left: profit = retail - cost and margin = profit / cost x 100 (100 when
    // the cost is 0); the retail shown formatted.
    void varejoSaiu();
    // Cost changed, and every change of the promotion price: the margin-changed, the
    // margin-left and the profit-left rules, in this order.
    void custoAlterado();
    // Cost left empty: "0", then the cost-changed rules.
    void custoSaiuVazio();
};

} // namespace Kordane
