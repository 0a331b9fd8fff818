/*
 * Routes the programs' messages and questions to one replaceable MessageBoxes object. The free
 * helpers choose icon, caption and buttons, then call messageBoxes(), which hands back the object
 * set by setMessageBoxes() or else the Qt one. The Qt class builds a box on the stack for each
 * call and blocks in exec() until it is closed, so a QApplication must exist by then.
 */
#include "MessageBoxes.h"

#include "DbError.h"
#include "KeyBursts.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace {

// Not owned: whoever sets it must reset it before destroying the object, or later messages go
// through a dangling pointer.
MessageBoxes* g_override = nullptr;

QMessageBox::Icon qtIcon(MessageBoxes::Icon icon) {
    switch (icon) {
    case MessageBoxes::Icon::Information: return QMessageBox::Information;
    case MessageBoxes::Icon::Warning: return QMessageBox::Warning;
    case MessageBoxes::Icon::Error: return QMessageBox::Critical;
    case MessageBoxes::Icon::Question: return QMessageBox::Question;
    case MessageBoxes::Icon::None: break;
    }
    return QMessageBox::NoIcon;
}

// The messages break lines with "\r" alone at places, which a label would run
// together: every line break is shown as one.
QString shownText(const QString& text) {
    QString shown = text;
    // The pair goes first: replacing lone "\r" before it would turn "a\r\nb" into "a\n\nb", with a
    // blank line between.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(u'\r', u'\n');
    return shown;
}

} // namespace

MessageBoxes& messageBoxes() {
    static QtMessageBoxes qtBoxes;
    return g_override ? *g_override : qtBoxes;
}

void setMessageBoxes(MessageBoxes* boxes) { g_override = boxes; }

QString defaultCaption() {
    const QString name = QCoreApplication::applicationName();
    return name.isEmpty() ? QStringLiteral("Tavory Orvia") : name;
}

void QtMessageBoxes::show(Icon icon, const QString& caption, const QString& text) {
    QMessageBox box(qtIcon(icon), caption, shownText(text), QMessageBox::NoButton, QApplication::activeWindow());
    QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    // Must be a named local: it has to live through exec(), and being declared after the box it is
    // destroyed before it.
    const KeyBurstShield rajadas(&box);
    box.exec();
}

MessageBoxes::Answer QtMessageBoxes::ask(Icon icon, const QString& caption, const QString& text, Buttons buttons,
                                         Answer defaultAnswer) {
    QMessageBox box(qtIcon(icon), caption, shownText(text), QMessageBox::NoButton, QApplication::activeWindow());
    struct Choice {
        QPushButton* button;
        Answer answer;
    };
    // Order matters: the last entry answers for Esc and for a box closed without a choice, so No
    // and Cancel are added last. A new button set must add at least one entry, since back() needs
    // one.
    std::vector<Choice> choices;
    switch (buttons) {
    case Buttons::Ok:
        choices.push_back({box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole), Answer::Ok});
        break;
    case Buttons::YesNo:
        choices.push_back({box.addButton(QStringLiteral("Sim"), QMessageBox::YesRole), Answer::Yes});
        choices.push_back({box.addButton(QStringLiteral("Não"), QMessageBox::NoRole), Answer::No});
        break;
    case Buttons::OkCancel:
        choices.push_back({box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole), Answer::Ok});
        choices.push_back({box.addButton(QStringLiteral("Cancelar"), QMessageBox::RejectRole), Answer::Cancel});
        break;
    }
    // A default that is not among the buttons, such as Yes with OkCancel, matches nothing and
    // leaves the choice to Qt.
    for (const Choice& c : choices) {
        if (c.answer == defaultAnswer)
            box.setDefaultButton(c.button);
    }
    box.setEscapeButton(choices.back().button);
    const KeyBurstShield rajadas(&box);
    box.exec();
    // The clicked button is compared by pointer because exec() returns an opaque value for custom
    // buttons.
    for (const Choice& c : choices)
        if (box.clickedButton() == c.button)
            return c.answer;
    return choices.back().answer;
}

void showMessage(const QString& text) {
    messageBoxes().show(MessageBoxes::Icon::None, defaultCaption(), text);
}

void showInformation(const QString& text, const QString& caption) {
    messageBoxes().show(MessageBoxes::Icon::Information, caption.isEmpty() ? defaultCaption() : caption, text);
}

void showWarning(const QString& text, const QString& caption) {
    messageBoxes().show(MessageBoxes::Icon::Warning, caption.isEmpty() ? defaultCaption() : caption, text);
}

void showError(const QString& text, const QString& caption) {
    messageBoxes().show(MessageBoxes::Icon::Error, caption.isEmpty() ? defaultCaption() : caption, text);
}

// Only Yes gives true; any other answer, also from a replacement object, counts as a refusal.
bool askYesNo(const QString& text, const QString& caption, bool defaultYes) {
    using A = MessageBoxes::Answer;
    return messageBoxes().ask(MessageBoxes::Icon::Question, caption.isEmpty() ? defaultCaption() : caption, text,
                              MessageBoxes::Buttons::YesNo, defaultYes ? A::Yes : A::No) == A::Yes;
}

QString withDatabaseError(const QString& message, const Db::Error& error) {
    // An error whose text the server or the client library left empty still says
    // what it is.
    const QString text = error.text().isEmpty() ? QStringLiteral("Erro %1 do banco de dados.").arg(error.code())
                                                : error.text();
    // With message "Falha", code 1062 and an empty error text, this gives "Falha", an empty line,
    // then "Erro 1062 do banco de dados."
    return message + QStringLiteral("\n\n") + text;
}

void showDatabaseError(const QString& message, const Db::Error& error) {
    showError(withDatabaseError(message, error));
}
