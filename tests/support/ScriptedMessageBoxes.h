#pragma once

#include "MessageBoxes.h"

#include <QString>
#include <QStringList>
#include <deque>
#include <vector>

// Stands in for the message boxes while it lives: records every message and answers
// the questions from a script. A question that was not expected, or that does not
// carry the expected text, fails the test; so does an expected one never asked.
class ScriptedMessageBoxes : public MessageBoxes {
public:
    struct Shown {
        Icon icon;
        QString caption;
        QString text;
        Answer defaultAnswer = Answer::Ok; // of a question
    };

    ScriptedMessageBoxes();
    ~ScriptedMessageBoxes() override;

    // The next question must contain this text; it gets this answer.
    ScriptedMessageBoxes& expectQuestion(const QString& textContains, Answer answer);

    void show(Icon icon, const QString& caption, const QString& text) override;
    Answer ask(Icon icon, const QString& caption, const QString& text, Buttons buttons,
               Answer defaultAnswer) override;

    const std::vector<Shown>& shown() const { return shown_; }
    QStringList texts() const;            // messages and questions, in order
    bool saw(const QString& textContains) const;
    QString last() const;
    void clear() { shown_.clear(); }

private:
    struct Expected {
        QString text;
        Answer answer;
    };
    std::deque<Expected> expected_;
    std::vector<Shown> shown_;
    MessageBoxes* previous_ = nullptr;
};
