#pragma once

#include "Money.h"
#include "NumberFormat.h"

#include <QLineEdit>
#include <optional>

namespace Kordane {

// The back office's money and quantity edits (the original's currency edits):
// right-aligned, "0,00" when cleared, shown with a number of decimals and, for the
// ',#0.00' kind, thousands grouped with '.'.
class EditMoeda : public QLineEdit {
    Q_OBJECT
public:
    explicit EditMoeda(QWidget* parent = nullptr, int casas = 2, bool agrupado = false)
        : QLineEdit(QStringLiteral("0,00"), parent), casas_(casas), agrupado_(agrupado) {
        setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }

    int casas() const { return casas_; }

    // The number shown (the group dots of a grouped edit left out); none when the
    // text is no number.
    std::optional<Money> valor() const {
        QString t = text().trimmed();
        if (agrupado_)
            t.remove(u'.');
        return parseDecimalBr(t);
    }
    // The number, or zero when the text is none.
    Money valorOuZero() const { return valor().value_or(Money()); }
    void setValor(Money v) { setText(formatDecimal(v.roundedTo(casas_), casas_, agrupado_)); }

private:
    int casas_;
    bool agrupado_;
};

} // namespace Kordane
