#pragma once

#include "Money.h"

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

    // The markup rule both the product window and the goods received use: cost +
    // cost x margin / 100, worked out exactly and rounded once, half away from zero,
    // to four decimals.
    static Money varejoPelaMargem(Money custo, Money margem);
    // The retail price a product gets when goods are received at this unit cost: the
    // markup rule rounded to one decimal (10,00 at 35 % gives 13,5; 3,33 at 50 %
    // gives 5,0). A product without a margin keeps the retail price it has, which was
    // set by hand.
    static Money varejoDaEntrada(Money custo, Money margem, Money varejoAtual);
};

} // namespace Kordane
