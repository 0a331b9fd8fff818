#pragma once

#include "Money.h"
#include "NumberFormat.h"

#include "Ubibliotecas.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <initializer_list>
#include <optional>

class ScanGuard;

namespace Kordane {

// The largest value a DECIMAL(precisao, escala) column holds (99999,9999 for
// DECIMAL(9,4)).
Money maiorDaColuna(int precisao, int escala);
// That largest value as a field of `casas` decimals shows it ("99.999,99"), never
// rounded up past the column.
QString mostraMaior(Money maior, int casas);

// The back office's money and quantity edits (the original's currency edits):
// right-aligned, "0,00" when cleared, shown with a number of decimals and, for the
// ',#0.00' kind, thousands grouped with '.'. Like those edits, they take only what a
// number may hold: digits, the decimal comma, the full stop of the groups and the
// minus sign.
//
// An edit given the name of its field (its label) also checks what it holds when it
// is left, and the window checks it again before a save (confere): a text that is
// no number, a full stop typed as the decimal separator, a value beyond what its
// column holds and, in a quantity, a code typed by a barcode scanner are refused
// with a message that names the field.
class EditMoeda : public QLineEdit {
    Q_OBJECT
public:
    explicit EditMoeda(QWidget* parent = nullptr, int casas = 2, bool agrupado = false);

    int casas() const { return casas_; }

    // The number shown: "1234,56", or in a grouped edit also "1.234,56" (dots only as
    // the thousands groups of that form); none when the text is no number.
    std::optional<Money> valor() const {
        QString t = text().trimmed();
        if (agrupado_ && ehAgrupado(t))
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

    // "1.234" or "-1.234.567,8": the thousands groups of the ',#0.00' form.
    static bool ehAgrupado(const QString& texto) {
        static const QRegularExpression grupos(QStringLiteral("^-?\\d{1,3}(\\.\\d{3})+(,\\d*)?$"));
        return grupos.match(texto).hasMatch();
    }

    // The field's name in its messages; with a name, leaving the field checks it.
    void setNomeCampo(const QString& nome) { nomeCampo_ = nome; }
    const QString& nomeCampo() const { return nomeCampo_; }
    // The column it is stored in: DECIMAL(precisao, escala).
    void setColuna(int precisao, int escala) { maior_ = maiorDaColuna(precisao, escala); }
    // A quantity: what a barcode scanner types into it is no quantity.
    void setQuantidade();

    // Why its text cannot be stored, naming the field; empty when it can (an empty
    // text is 0).
    QString problema() const;
    // The first of the fields whose text cannot be stored: its message, and the focus
    // back in it. False when one was refused.
    static bool confere(std::initializer_list<EditMoeda*> campos);

signals:
    // A scanned code left the field, which shows again what it held when it was
    // entered: what the window made of the code (a total) is to be made again.
    void leituraDesfeita();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Shows the refusal and puts the focus back; a scanned code goes and the field
    // shows what it held when it was entered.
    void recusa(const QString& mensagem);
    void volta();
    bool lidoPeloLeitor() const;
    // Leaving the field, before the window's own exit rules read it (they may
    // reformat it): a scanned code goes at once, the refusal follows.
    void saida(const QFocusEvent* event);

    int casas_;
    bool agrupado_;
    QString nomeCampo_;
    std::optional<Money> maior_;
    ScanGuard* leitor_ = nullptr;
    QString textoAoEntrar_;
};

} // namespace Kordane
