#include "SaleClosingTotals.h"

namespace Pellion {

Money SaleClosingTotals::surcharge() const {
    if (!(surchargeRate_ > Money()))
        return Money();
    // total x rate / 100, rounded once to the cent. Both factors carry four decimals,
    // so the exact product counts 10^-8 units; divided by 100 (the percentage) and
    // counted in cents, that is the product divided by 10^8.
    using money_detail::Int128;
    const Int128 product = static_cast<Int128>(cartTotal_.raw()) * surchargeRate_.raw();
    const Int128 cents = money_detail::divRoundHalfAway(product, static_cast<Int128>(Money::Scale) * Money::Scale);
    return Money::fromCents(static_cast<int64_t>(cents));
}

std::optional<QDate> SaleClosingTotals::receiveDate(qint64 code, QDate today) {
    if (code == 2)
        return today.addDays(1);
    if (code == 3)
        return today.addDays(14);
    return std::nullopt;
}

std::optional<int> SaleClosingTotals::daysToReceive(qint64 code, QDate chosen, QDate today) {
    switch (code) {
    case 1: return 0;
    case 2: return 1;
    case 3: return 14;
    case 4: return static_cast<int>(today.daysTo(chosen));
    default: return std::nullopt;
    }
}

} // namespace Pellion
