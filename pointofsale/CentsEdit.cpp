/*
 * Keeps a line edit showing a money amount whose digits are read as cents. Key presses are handled
 * before the base class sees them: the new digit string is turned into an amount, offered to the
 * acceptor, and written back formatted. The text itself is the only store of the amount, so
 * reading the value parses it again. Mouse and focus handlers let the base class act first, then
 * put the caret back at the end.
 */
#include "CentsEdit.h"

#include "NumberFormat.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QKeySequence>

namespace Pellion {

// The context menu and drag and drop are off because they would change the text without passing
// through keyPressEvent and the acceptor.
CentsEdit::CentsEdit(QWidget* parent) : QLineEdit(formatMoney(Money()), parent) {
    setContextMenuPolicy(Qt::NoContextMenu);
    setAcceptDrops(false);
    setDragEnabled(false);
}

Money CentsEdit::value() const { return centsTyped(text()); }

// Amounts set by code bypass the acceptor and do not emit typed().
void CentsEdit::setValue(Money value) {
    setText(formatMoney(value));
    caretToEnd();
}

bool CentsEdit::wholeTextSelected() const { return hasSelectedText() && selectedText() == text(); }

void CentsEdit::caretToEnd() {
    deselect();
    setCursorPosition(static_cast<int>(text().size()));
}

// The digits of the new amount: those shown (none when the whole text is selected)
// followed by the typed ones, read as cents.
void CentsEdit::take(const QString& digits) {
    // With 1,25 shown, typing 7 gives the digits 1257, hence 12,57; with the whole text selected
    // it gives 0,07.
    const Money novo = centsTyped((wholeTextSelected() ? QString() : text()) + digits);
    if (!accepts_ || accepts_(novo))
        setText(formatMoney(novo));
    else
        QApplication::beep();
    caretToEnd();
    emit typed();
}

void CentsEdit::keyPressEvent(QKeyEvent* event) {
    if (isReadOnly()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    const QString t = event->text();
    const bool semModificador = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (semModificador && t.size() == 1 && t[0] >= QLatin1Char('0') && t[0] <= QLatin1Char('9')) {
        take(t);
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        // Pasted text is reduced to its digits and appended in one step, so the acceptor judges
        // the whole result once: "3,50" adds 350.
        QString digitos;
        for (QChar c : QApplication::clipboard()->text())
            if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
                digitos += c;
        take(digitos);
        event->accept();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Backspace: {
        // From 1,25 the last digit goes, leaving "1,2", whose digits 12 read as 0,12.
        QString resto = wholeTextSelected() ? QString() : text();
        // The last digit goes; the separator is no digit.
        while (!resto.isEmpty() && !resto.back().isDigit())
            resto.chop(1);
        resto.chop(1);
        deselect();
        const Money novo = centsTyped(resto);
        if (!accepts_ || accepts_(novo))
            setText(formatMoney(novo));
        caretToEnd();
        emit typed();
        event->accept();
        return;
    }
    // Delete empties the whole amount, wherever the caret is.
    case Qt::Key_Delete:
        if (!accepts_ || accepts_(Money()))
            setText(formatMoney(Money()));
        caretToEnd();
        emit typed();
        event->accept();
        return;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Space:
        // The caret stays at the end.
        event->accept();
        return;
    default: break;
    }
    if (event->matches(QKeySequence::SelectAll)) {
        selectAll();
        event->accept();
        return;
    }
    // Reached after digits, paste and select all; keys with Ctrl, Alt or Meta fall through to the
    // base class.
    if (semModificador && !t.isEmpty() && t[0].isPrint()) {
        // Letters and signs are no amount.
        event->accept();
        return;
    }
    // Enter, Tab, Esc, function keys and shortcuts: as any edit does.
    QLineEdit::keyPressEvent(event);
}

void CentsEdit::mouseReleaseEvent(QMouseEvent* event) {
    QLineEdit::mouseReleaseEvent(event);
    if (!wholeTextSelected())
        caretToEnd();
}

void CentsEdit::mouseDoubleClickEvent(QMouseEvent* event) {
    QLineEdit::mouseDoubleClickEvent(event);
    selectAll();
}

void CentsEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    if (!wholeTextSelected())
        caretToEnd();
}

} // namespace Pellion
