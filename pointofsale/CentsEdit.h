#pragma once

#include "Money.h"

#include <QLineEdit>

#include <functional>

namespace Pellion {

// An amount typed as cents: every digit typed goes to the right end of the amount
// (1, 2, 5 show 0,01, 0,12, 1,25), Backspace takes the last one off, and a digit
// typed over the whole text selected starts a new amount. Where the caret or the
// mouse left the text does not matter: the field always shows its amount with two
// decimals and the caret at the end. Other keys (Enter, Tab, function keys) go on
// to the window as in any edit.
class CentsEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit CentsEdit(QWidget* parent = nullptr);

    Money value() const;
    // Writes the amount (with two decimals) and puts the caret at the end.
    void setValue(Money value);

    // Decides whether a typed amount is taken; a refused key leaves the amount as it
    // was. Every amount is taken when none is set.
    void setAcceptor(std::function<bool(Money)> accepts) { accepts_ = std::move(accepts); }

signals:
    // A key typed by the user changed or refused the amount (after the change).
    void typed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    bool wholeTextSelected() const;
    void take(const QString& digits);
    void caretToEnd();

    std::function<bool(Money)> accepts_;
};

} // namespace Pellion
