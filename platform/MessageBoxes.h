#pragma once

#include <QString>

class QWidget;
namespace Db {
class Error;
}

// Every message box of both programs goes through this interface, so that tests
// can answer the questions and read the messages.
class MessageBoxes {
public:
    enum class Icon { None, Information, Warning, Error, Question };
    enum class Buttons { Ok, YesNo, OkCancel };
    enum class Answer { Ok, Cancel, Yes, No };

    virtual ~MessageBoxes() = default;
    virtual void show(Icon icon, const QString& caption, const QString& text) = 0;
    virtual Answer ask(Icon icon, const QString& caption, const QString& text, Buttons buttons,
                       Answer defaultAnswer) = 0;
};

// The boxes in use: Qt's message boxes unless a test put its own in place.
MessageBoxes& messageBoxes();
// nullptr puts Qt's boxes back. The caller keeps ownership.
void setMessageBoxes(MessageBoxes* boxes);

// Qt message boxes with Portuguese buttons ("Sim", "Não", "OK", "Cancelar").
//
// A box takes no key of a scanner's burst, at whatever moment the burst comes, nor
// the rest of what was being typed when it opened (KeyBurstShield): a barcode and
// its Enter never answer it, only a key typed on purpose.
class QtMessageBoxes : public MessageBoxes {
public:
    void show(Icon icon, const QString& caption, const QString& text) override;
    Answer ask(Icon icon, const QString& caption, const QString& text, Buttons buttons,
               Answer defaultAnswer) override;
};

// The caption of a box that names none: the program's name.
QString defaultCaption();

void showMessage(const QString& text); // the plain message of the original
void showInformation(const QString& text, const QString& caption = QString());
void showWarning(const QString& text, const QString& caption = QString());
void showError(const QString& text, const QString& caption = QString());
// Yes/No question; the default answer is No unless the caller says otherwise.
bool askYesNo(const QString& text, const QString& caption = QString(), bool defaultYes = false);

// A database error as a window shows it: its own line, two line breaks, the error.
QString withDatabaseError(const QString& message, const Db::Error& error);
void showDatabaseError(const QString& message, const Db::Error& error);
