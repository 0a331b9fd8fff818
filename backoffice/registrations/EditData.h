#pragma once

#include "Ubibliotecas.h"

#include <QDate>
#include <QLineEdit>
#include <optional>

class QToolButton;

namespace Kordane {

// The back office's date edits (the original's date edits that may stay empty): a
// date typed as dd/mm/yyyy in a masked edit, "  /  /    " when empty, and a button
// beside it that opens a calendar. Limpaedit and EDedit treat it as a line edit.
class EditData : public QLineEdit {
    Q_OBJECT
public:
    explicit EditData(QWidget* parent = nullptr);

    // No digit typed.
    bool vazia() const;
    // The date typed; invalid when the edit is empty or holds no real date.
    QDate data() const;
    // None when no digit was typed; throws EConvertError when the digits make no date.
    std::optional<QDate> dataConvertida() const {
        if (vazia())
            return std::nullopt;
        const QDate d = data();
        if (!d.isValid())
            throw EConvertError(displayText(), EConvertError::Tipo::Data);
        return d;
    }
    // An invalid date empties the edit.
    void setData(QDate dia);

    // The edit with its calendar button, to be laid out in the edit's place. The
    // button takes the name given; it does nothing while the edit is disabled.
    QWidget* comCalendario(const QString& nomeBotao);
    QToolButton* botaoCalendario() const { return calendario_; }

private:
    void AbreCalendario();

    QToolButton* calendario_ = nullptr;
};

} // namespace Kordane
