#pragma once

#include "Money.h"
#include "NumberFormat.h"

#include "Ubibliotecas.h"

#include <QLineEdit>
#include <QRegularExpression>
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

    // The number shown: "1234,56", or in a grouped edit also "1.234,56" (dots only as
    // the thousands groups of that form); none when the text is no number.
    std::optional<Money> valor() const {
        QString t = text().trimmed();
        static const QRegularExpression grupos(QStringLiteral("^-?\\d{1,3}(\\.\\d{3})+(,\\d*)?$"));
        if (agrupado_ && grupos.match(t).hasMatch())
            t.remove(u'.');
        return parseDecimalBr(t);
    }
    // The number, or zero when the text is none.
    Money valorOuZero() const { return valor().value_or(Money()); }
    // The number as a conversion of the original reads it: an empty text is 0, any
    // other text that is no number throws EConvertError.
    Money valorConvertido() const {
        if (Trim(text()).isEmpty())
            return Money();
        const std::optional<Money> v = valor();
        if (!v)
            throw EConvertError(text(), EConvertError::Tipo::Numero);
        return *v;
    }
    void setValor(Money v) { setText(formatDecimal(v.roundedTo(casas_), casas_, agrupado_)); }

private:
    int casas_;
    bool agrupado_;
};

} // namespace Kordane
