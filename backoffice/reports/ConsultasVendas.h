#pragma once

#include <QString>

namespace Kordane {

// The follow-up lists of the sales as the point of sale records them: vendas.
// COD_VENDEDOR the seller, itens_venda.VALOR_ITEM the line's total and LUCRO its profit.

// The lines sold by one seller (:VENDEDOR) with the seller's commission on each,
// TotalComissao = VALOR_ITEM x COMISSAO_VEND / 100 (the seller's current percentage);
// in a period, only the sales dated from :INICIO to :FIM. The lines of a product
// deleted since keep their commission, with an empty name. Sales come by date and
// number, each with its lines in the order of their key, as the seller's index
// gives them: the list arrives while it is read.
QString sqlComissao(bool periodo);
// The sum of the same commissions, as TotalComissao.
QString sqlTotalComissao(bool periodo);

// The sales dated from :INICIO to :FIM, one row per sale with lines, newest first:
// SomaLucro, the profit of its lines less the sale's discount, and LucroTaxa, that
// plus the card fee. A sale whose client, payment method or seller is gone is left
// out.
QString sqlLucros();

} // namespace Kordane
