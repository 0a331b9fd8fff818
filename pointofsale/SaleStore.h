#pragma once

#include "DbConnection.h"
#include "Money.h"
#include "SaleCart.h"

#include <QDate>
#include <QString>
#include <QTime>
#include <optional>

namespace Pellion {

// What the sales screen stores: the claim of a sale number, the barcode look-up and
// the finishing of a sale. Plain routines over the connection, so that the screen and
// the benchmarks run the same statements.
namespace SaleStore {

// The active products with a barcode (QProd_CodBarra), the barcode in parameter
// :cod. The sales screen runs it through its own query, which keeps a current row.
QString productsByBarcodeSql();
// The same statement run at once.
Db::ResultSet productsByBarcode(Db::Connection& connection, const QString& barcode);

// Claims the next sale number by inserting the sale's placeholder row (seller 1,
// client 0, method 0, total 0). When another station took the number first (the
// insert fails on the key, or deadlocks with theirs) the claim is made again with a
// fresh number, for a few seconds at most. Any other failure is thrown; no sale ever gets the number 0.
qint64 PegaCodVenda(Db::Connection& connection, QDate today, QTime now);

// Removes the row of a cancelled sale, only while it is still the placeholder of an
// open sale (method 0, no lines): a sale already stored is never deleted. False when
// nothing was deleted.
bool cancelSale(Db::Connection& connection, qint64 saleNumber);

// What the database holds of a sale number: the placeholder of an open sale, a
// stored (finished) sale, or nothing.
enum class SaleState { Open, Finished, Missing };
SaleState saleState(Db::Connection& connection, qint64 saleNumber);

// A finish refused because the customer's available credit no longer covers the
// sale (another station sold to the customer meanwhile). Its text is the sales
// screen's limit message.
class CreditExceeded : public Db::Error {
public:
    CreditExceeded();
};

// The sale as the closing panel leaves it.
struct SaleClosing {
    qint64 saleNumber = 0;
    qint64 seller = 1;                  // the user's seller; 0 is stored as 1
    Money cardFee;                      // TAXACARTAO
    qint64 customer = 0;                // COD_CLIENTE
    Money discount;                     // DESCONTO
    qint64 paymentCode = 0;             // COD_FPGTO
    Money total;                        // TOTAL: what the customer pays
    QDate date;
    QTime time;
    std::optional<int> daysToReceive;   // DIAS_RECEBER; none for codes above 4
    Money change;                       // TROCO: the change given (0 for a dated sale)
    // The sale is taken from the customer's available credit (the customer's limit
    // is controlled and the method lowers it).
    bool lowerCredit = false;
};

// What the customer may still buy on credit: LIMITE_DISPONIVEL, or LIMITE_CLI while
// the available credit is empty.
Money availableCredit(const Db::Row& cliente);

// The profit of a line: quantity times (the promotion price when there is one, else
// the retail price, minus the cost price).
Money lineProfit(Money quantity, Money retailPrice, Money promotionPrice, Money costPrice);

// The stock part of a line of a finish, inside FinnalizaVenda's transaction: lowers
// the stock of the product by the quantity when its stock is controlled.
void BaixaEstoque(Db::Connection& connection, const QString& productCode, Money quantity);

// One line of a finish, inside FinnalizaVenda's transaction, once its stock is
// lowered: inserts the sale line (the line's total, its profit, and the name,
// barcode and prices of the product row read at finishing).
void BaixaItemVenda(Db::Connection& connection, qint64 saleNumber, const QString& productCode, int company, int order,
                    Money quantity, Money lineTotal, Money profit, const Db::Row& product);

// Finishes a sale in one transaction: the sale row (only while it is still this
// screen's placeholder), the stock of each controlled product (in the order of the
// product codes, so that stations selling the same products never wait on each
// other in a circle), one sale line per cart line in cart order (with the product's
// name, barcode and prices, for reprints and reports) and, when asked, the
// customer's available credit, lowered by the sale's total only while it still
// covers it (CreditExceeded otherwise). A deadlock the server broke by undoing the
// transaction runs the whole transaction once more. Any other failure rolls
// everything back and is thrown (Db::Error), so that finishing again writes nothing
// twice; after a lost connection the outcome is unknown: saleState() tells.
void FinnalizaVenda(Db::Connection& connection, const SaleClosing& sale, const SaleCart& cart);

} // namespace SaleStore

} // namespace Pellion
