#pragma once

#include "Money.h"

#include <QDate>
#include <optional>

namespace Pellion {

// The arithmetic of the closing panel: the payment method's surcharge, the totals
// before and after the discount, the change, and what the payment code means for
// the receive date and the credit limit. Every amount is what the panel shows, to
// the cent, so that what is stored is what the cashier saw.
class SaleClosingTotals {
public:
    void setCartTotal(Money total) { cartTotal_ = total; }
    // The method's t_venda, a percentage; 0 or less means no surcharge.
    void setSurchargeRate(Money percent) { surchargeRate_ = percent; }
    void setDiscount(Money discount) { discount_ = discount; }
    void setReceived(Money received) { received_ = received; }

    Money cartTotal() const { return cartTotal_; }
    Money discount() const { return discount_; }
    Money received() const { return received_; }

    // edtAdicional: the cart total times t_venda / 100, to the cent.
    Money surcharge() const;
    // edtSubToltal: the total before the discount (cart total plus surcharge).
    Money subtotal() const { return cartTotal_ + surcharge(); }
    // EdtTotal and edtTotalCom: what the customer pays.
    Money total() const { return discount_ > Money() ? subtotal() - discount_ : subtotal(); }
    // edtTroco: negative while the amount received is short.
    Money change() const { return received_ - total(); }

    // A discount above the total before the discount would make the total negative.
    bool discountTooLarge() const { return discount_ > subtotal(); }
    // A sale paid at once needs the whole total, and a total above 0.
    bool receivedShort() const { return received_ < total() || total().isZero(); }

    // Payment codes with a receive date (2, 3 and 4): finished by the "OK" button.
    static bool isDated(qint64 code) { return code >= 2 && code <= 4; }
    // Codes sold on the customer's credit (2 and 4): the total must fit the credit.
    static bool testsCredit(qint64 code) { return code == 2 || code == 4; }
    // The date box of codes 2 (next day) and 3 (fourteen days); none for the others.
    static std::optional<QDate> receiveDate(qint64 code, QDate today);
    // DIAS_RECEBER: 0 for cash, 1 and 14 for codes 2 and 3 whatever the date box
    // shows, the days from today to the chosen date for code 4, none above 4.
    static std::optional<int> daysToReceive(qint64 code, QDate chosen, QDate today);
    // The credit test of codes 2 and 4.
    static bool withinCredit(Money available, Money total) { return !(available < total); }

private:
    Money cartTotal_;
    Money surchargeRate_;
    Money discount_;
    Money received_;
};

} // namespace Pellion
