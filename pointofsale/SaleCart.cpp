/*
 * Keeps a sale's items in a vector with one line per barcode and code pair, and presents it to a
 * Qt view as a five-column table. The lookup by that pair decides whether an entry merges into a
 * line or starts a new one. Adding does not check the column limits, so a caller that wants them
 * kept must ask accepts first. The model refers to the cart without copying it, so the cart must
 * outlive the model.
 */
#include "SaleCart.h"

#include "NumberFormat.h"

namespace Pellion {

int SaleCart::find(const QString& codBarra, qint64 cod) const {
    for (size_t i = 0; i < lines_.size(); ++i)
        if (lines_[i].codBarra == codBarra && lines_[i].cod == cod)
            return static_cast<int>(i);
    return -1;
}

Money SaleCart::quantityOf(const QString& codBarra, qint64 cod) const {
    const int i = find(codBarra, cod);
    return i < 0 ? Money() : at(i).qtd;
}

int SaleCart::add(qint64 cod, const QString& descricao, const QString& codBarra, Money qtd, Money vlItem,
                  Money totalItem) {
    const int i = find(codBarra, cod);
    if (i >= 0) {
        SaleCartLine& line = lines_[static_cast<size_t>(i)];
        line.qtd += qtd;
        // Sums the entries' own totals instead of recomputing from the merged quantity. Two
        // entries of 0.5 at 0.01 each round to 0.01, so the line totals 0.02, where 1 at 0.01
        // would give 0.01.
        line.Total_Item += totalItem;
        return i;
    }
    lines_.push_back({cod, descricao, qtd, vlItem, totalItem, codBarra});
    return size() - 1;
}

void SaleCart::removeAt(int index) {
    // An index out of range, including the -1 that find returns, removes nothing.
    if (index >= 0 && index < size())
        lines_.erase(lines_.begin() + index);
}

Money SaleCart::total() const {
    Money sum;
    for (const SaleCartLine& line : lines_)
        sum += line.Total_Item;
    return sum;
}

bool SaleCart::accepts(const QString& codBarra, qint64 cod, Money qtd, Money price) const {
    try {
        const int index = find(codBarra, cod);
        const Money lineQuantity = qtd + (index >= 0 ? at(index).qtd : Money());
        // Rounded on its own before it is added, as the line total is a sum of rounded entries.
        const Money added = VendeItem(qtd, price);
        const Money lineTotal = added + (index >= 0 ? at(index).Total_Item : Money());
        const Money saleTotal = total() + added;
        return lineQuantity <= kMaiorQuantidade && lineTotal.abs() <= kMaiorValor && saleTotal.abs() <= kMaiorValor;
    } catch (const std::overflow_error&) {
        return false;
    }
}

Money VendeItem(Money quantity, Money price) { return quantity.timesRoundedTo(price, 2); }

void SaleCartModel::refresh() {
    // The cart has already changed by now, so nothing happens between the two calls; the reset
    // makes views read everything again and drops their selection.
    beginResetModel();
    endResetModel();
}

int SaleCartModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : cart_.size(); }

int SaleCartModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 5; }

namespace {

QString signedGrouped(Money value, int decimals) {
    // Formats the absolute value so that the sign can stand apart in front; zero and positive
    // values get a leading space instead.
    const QString digits = formatDecimal(value.abs(), decimals, true);
    return value < Money() ? QStringLiteral("- ") + digits : QStringLiteral(" ") + digits;
}

} // namespace

QString SaleCartModel::quantityText(Money value) { return signedGrouped(value, 3); }
QString SaleCartModel::amountText(Money value) { return signedGrouped(value, 2); }

QVariant SaleCartModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= cart_.size())
        return QVariant();
    const SaleCartLine& line = cart_.at(index.row());
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(index.column() >= 2 ? Qt::AlignRight | Qt::AlignVCenter
                                                       : Qt::AlignLeft | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return QVariant();
    switch (index.column()) {
    case 0: return line.codBarra;
    case 1: return line.descricao;
    case 2: return quantityText(line.qtd);
    case 3: return amountText(line.vl_item);
    case 4: return amountText(line.Total_Item);
    default: return QVariant();
    }
}

QVariant SaleCartModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    static const char* const titles[] = {"Código de Barras", "Nome do Produto", "Qtd.", "Vl. Unit (R$)",
                                         "Total Item (R$)"};
    return section >= 0 && section < 5 ? QString::fromUtf8(titles[section]) : QVariant();
}

} // namespace Pellion
