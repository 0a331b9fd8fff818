/*
 * Recomputes margin, profit and retail from one another and the cost, through their texts. Each
 * field rule writes its result back as formatted text that the next rule parses again, so rounding
 * to cents carries along a chain and the order of the calls matters.
 */
#include "PrecosProduto.h"

#include "NumberFormat.h"

#include <optional>

namespace Kordane {

namespace {

std::optional<Money> valor(const QString& texto) { return parseDecimalBr(texto); }

} // namespace

void TPrecosProduto::margemAlterada() {
    const auto c = valor(custo);
    const auto m = valor(margem);
    if (!c || !m)
        return;
    if (m->isZero())
        varejo = formatMoney(*c);
    else
        varejo = formatMoney(varejoPelaMargem(*c, *m).roundedTo(2));
}

Money TPrecosProduto::varejoPelaMargem(Money custo, Money margem) {
    using money_detail::Int128;
    // c x m has eight decimals; divided by 100 and by the scale it comes back to four.
    const Int128 acrescimo =
        money_detail::divRoundHalfAway(static_cast<Int128>(custo.raw()) * margem.raw(), Int128(Money::Scale) * 100);
    return custo + Money::fromRaw(static_cast<int64_t>(acrescimo));
}

Money TPrecosProduto::varejoDaEntrada(Money custo, Money margem, Money varejoAtual) {
    if (margem.isZero())
        return varejoAtual;
    return varejoPelaMargem(custo, margem).roundedTo(1);
}

void TPrecosProduto::margemSaiu() {
    const auto c = valor(custo);
    const auto v = valor(varejo);
    if (!c || !v)
        return;
    lucro = formatMoney(*v - *c);
}

void TPrecosProduto::lucroSaiu() {
    const auto c = valor(custo);
    const auto l = valor(lucro);
    if (!c || !l)
        return;
    varejo = formatMoney(*l + *c);
    varejoSaiu();
}

void TPrecosProduto::varejoSaiu() {
    const auto c = valor(custo);
    const auto v = valor(varejo);
    if (!c || !v)
        return;
    // Cost 10,00 and retail 15,00 give profit 5,00 and margin 5 x 100 / 10 = 50,00.
    const Money l = *v - *c;
    lucro = formatMoney(l);
    // A cost of 0 makes the quotient 1.
    const Money percentual = c->isZero() ? Money::fromInt(100) : (l * Money::fromInt(100)).dividedBy(*c);
    margem = formatMoney(percentual.roundedTo(2));
    varejo = formatMoney(*v);
}

// Cost 3,33 at margin 50: retail 4,995 becomes 5,00, profit 1,67, and the last rule writes the
// margin back as 50,15, since it is worked out again from the rounded prices.
void TPrecosProduto::custoAlterado() {
    margemAlterada();
    margemSaiu();
    lucroSaiu();
}

void TPrecosProduto::custoSaiuVazio() {
    // With a numeric margin the rules then end at retail 0, profit 0 and margin 100.
    custo = QStringLiteral("0");
    custoAlterado();
}

} // namespace Kordane
