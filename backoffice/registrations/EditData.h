#pragma once

#include "Ubibliotecas.h"

#include <QDate>
#include <QLineEdit>
#include <optional>

namespace Kordane {

// A date field typed as dd/mm/yyyy that may stay empty (the original's date edits).
class EditData : public QLineEdit {
    Q_OBJECT
public:
    explicit EditData(QWidget* parent = nullptr) : QLineEdit(parent) {
        setInputMask(QStringLiteral("99/99/9999; "));
        setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 16);
    }

    // None when no digit was typed; throws EConvertError when the digits make no date.
    std::optional<QDate> data() const {
        QString digitos = text();
        if (digitos.remove(u'/').trimmed().isEmpty())
            return std::nullopt;
        const QDate d = QDate::fromString(text(), QStringLiteral("dd/MM/yyyy"));
        if (!d.isValid())
            throw EConvertError(QStringLiteral("'%1' is not a valid date").arg(displayText()));
        return d;
    }
    // An invalid date empties the field.
    void setData(const QDate& d) {
        if (d.isValid())
            setText(d.toString(QStringLiteral("dd/MM/yyyy")));
        else
            clear();
    }
};

} // namespace Kordane
