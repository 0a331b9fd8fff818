#pragma once

#include <QValidator>

namespace Kordane {

// The original's lower-case edits: letters turn to lower case as they are typed or
// pasted.
class LetrasMinusculas : public QValidator {
public:
    explicit LetrasMinusculas(QObject* parent = nullptr) : QValidator(parent) {}

    State validate(QString& input, int&) const override {
        input = input.toLower();
        return Acceptable;
    }
};

} // namespace Kordane
