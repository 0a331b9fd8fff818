/*
 * Replaces the program's message boxes with a script of expected questions. Questions are matched
 * strictly in the order they were added, and plain messages are only recorded. Mismatches are
 * reported as non-fatal failures, so the code under test runs on with the default answer.
 */
#include "ScriptedMessageBoxes.h"

#include <gtest/gtest.h>

ScriptedMessageBoxes::ScriptedMessageBoxes() {
    // Taken before the replacement, or it would point to this object and the destructor could not
    // restore the old one.
    previous_ = &messageBoxes();
    setMessageBoxes(this);
}

ScriptedMessageBoxes::~ScriptedMessageBoxes() {
    for (const Expected& e : expected_)
        ADD_FAILURE() << "question never asked: " << e.text.toStdString();
    setMessageBoxes(previous_);
}

ScriptedMessageBoxes& ScriptedMessageBoxes::expectQuestion(const QString& textContains, Answer answer) {
    expected_.push_back({textContains, answer});
    return *this;
}

void ScriptedMessageBoxes::show(Icon icon, const QString& caption, const QString& text) {
    shown_.push_back({icon, caption, text});
}

MessageBoxes::Answer ScriptedMessageBoxes::ask(Icon icon, const QString& caption, const QString& text, Buttons,
                                               Answer defaultAnswer) {
    // Recorded before the checks, so texts() and last() include unexpected questions.
    shown_.push_back({icon, caption, text, defaultAnswer});
    if (expected_.empty()) {
        ADD_FAILURE() << "unexpected question: " << text.toStdString();
        return defaultAnswer;
    }
    const Expected e = expected_.front();
    // Removed even when the text turns out not to match: a wrong question uses up its entry, and
    // the next is compared with the following one.
    expected_.pop_front();
    if (!text.contains(e.text)) {
        ADD_FAILURE() << "question \"" << text.toStdString() << "\" asked where \"" << e.text.toStdString()
                      << "\" was expected";
        return defaultAnswer;
    }
    return e.answer;
}

QStringList ScriptedMessageBoxes::texts() const {
    QStringList all;
    for (const Shown& s : shown_)
        all << s.text;
    return all;
}

bool ScriptedMessageBoxes::saw(const QString& textContains) const {
    for (const Shown& s : shown_)
        if (s.text.contains(textContains))
            return true;
    return false;
}

QString ScriptedMessageBoxes::last() const { return shown_.empty() ? QString() : shown_.back().text; }
