#pragma once

#include "Money.h"
#include "NumberFormat.h"
#include "Ubibliotecas.h"

#include <QLineEdit>
#include <QRegularExpression>

namespace Kordane {

// The back office's money edits (the original's currency edits): right-aligned, and
// "0,00" when cleared.
class EditMoeda : public QLineEdit {
    Q_OBJECT
public:
    explicit EditMoeda(QWidget* parent = nullptr) : QLineEdit(QStringLiteral("0,00"), parent) {
        setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }

    // Shows the amount as ',#0.00' ("1.234,56").
    void setValor(Money valor) { setText(formatMoneyGrouped(valor)); }

    // The amount typed or shown: "1234,56" or "1.234,56" (dots only as the thousands
    // groups of that form); an empty text is 0. Throws EConvertError for anything else.
    Money valor() const {
        QString t = Trim(text());
        if (t.isEmpty())
            return Money();
        static const QRegularExpression agrupado(QStringLiteral("^-?\\d{1,3}(\\.\\d{3})+(,\\d*)?$"));
        if (agrupado.match(t).hasMatch())
            t.remove(u'.');
        const std::optional<Money> v = parseDecimalBr(t);
        if (!v)
            throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(text()));
        return *v;
    }
};

} // namespace Kordane
