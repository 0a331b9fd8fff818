#pragma once

#include <QValidator>

namespace Kordane {

// The original's upper-case edits: letters turn to capitals as they are typed or
// pasted, one character for one ("ß" stays one character), so a maximum length
// still holds.
class LetrasMaiusculas : public QValidator {
public:
    explicit LetrasMaiusculas(QObject* parent = nullptr) : QValidator(parent) {}

    State validate(QString& input, int&) const override {
        for (QChar& c : input)
            c = c.toUpper();
        return Acceptable;
    }
};

} // namespace Kordane
