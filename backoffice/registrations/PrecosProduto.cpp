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
        varejo = formatMoney((*c + (*c * *m).dividedBy(Money::fromInt(100))).roundedTo(2));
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
    const Money l = *v - *c;
    lucro = formatMoney(l);
    // A cost of 0 makes the quotient 1.
    const Money percentual = c->isZero() ? Money::fromInt(100) : (l * Money::fromInt(100)).dividedBy(*c);
    margem = formatMoney(percentual.roundedTo(2));
    varejo = formatMoney(*v);
}

void TPrecosProduto::custoAlterado() {
    margemAlterada();
    margemSaiu();
    lucroSaiu();
}

void TPrecosProduto::custoSaiuVazio() {
    custo = QStringLiteral("0");
    custoAlterado();
}

} // namespace Kordane
