#pragma once

#include "Money.h"

#include <QAbstractTableModel>
#include <QString>
#include <vector>

namespace Pellion {

// One line of the cart: a product appears once, its quantities and totals summed.
struct SaleCartLine {
    qint64 cod = 0;       // produto.COD_PRO
    QString descricao;    // produto.NOME_PRO
    Money qtd;
    Money vl_item;        // unit price of the line's first entry
    Money Total_Item;
    QString codBarra;     // produto.CODIGO_BARRA_PRO
};

// The open sale's items, held in memory until the sale is finished.
class SaleCart {
public:
    const std::vector<SaleCartLine>& lines() const { return lines_; }
    int size() const { return static_cast<int>(lines_.size()); }
    bool isEmpty() const { return lines_.empty(); }
    const SaleCartLine& at(int index) const { return lines_.at(static_cast<size_t>(index)); }

    // The line of a product (same barcode and code), or -1.
    int find(const QString& codBarra, qint64 cod) const;
    // What the cart already holds of a product; 0 when it has no line.
    Money quantityOf(const QString& codBarra, qint64 cod) const;

    // Adds to the product's line, or appends one. Gives the line's index.
    int add(qint64 cod, const QString& descricao, const QString& codBarra, Money qtd, Money vlItem, Money totalItem);
    void removeAt(int index);
    void clear() { lines_.clear(); }

    // Sum of the line totals.
    Money total() const;

    // The largest quantity and amount that a sale's columns hold (QUANT_ITEM
    // DECIMAL(15,3), VALOR_ITEM and TOTAL DECIMAL(15,4)).
    static constexpr Money kMaiorQuantidade = Money::fromRaw(9'999'999'999'999'990);
    static constexpr Money kMaiorValor = Money::fromRaw(999'999'999'999'999);
    // Adding qtd at the price keeps the product's line (quantity and total) and the
    // sale's total within what their columns hold.
    bool accepts(const QString& codBarra, qint64 cod, Money qtd, Money price) const;

private:
    std::vector<SaleCartLine> lines_;
};

// A line's total: quantity times price, rounded to the cent (an exact half cent
// away from zero).
Money VendeItem(Money quantity, Money price);

// The cart as the grid shows it: barcode, name, quantity, unit price, line total.
class SaleCartModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit SaleCartModel(SaleCart& cart, QObject* parent = nullptr) : QAbstractTableModel(parent), cart_(cart) {}

    // Call after every change of the cart.
    void refresh();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The grid's formats: " ,0.000;- ,0.000" and " ,0.00;- ,0.00".
    static QString quantityText(Money value);
    static QString amountText(Money value);

private:
    SaleCart& cart_;
};

} // namespace Pellion
