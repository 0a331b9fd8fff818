/*
 * Turns the application's focus signal into calls of the handlers registered for single fields.
 */
#include "FieldFocus.h"

#include <QApplication>

FieldFocus::FieldFocus() : context_(std::make_unique<QObject>()) {
    QObject::connect(qApp, &QApplication::focusChanged, context_.get(),
                     [this](QWidget* before, QWidget* now) { changed(before, now); });
}

// context_ is declared last and so destroyed first, which cuts the signal before handlers_ goes.
FieldFocus::~FieldFocus() = default;

void FieldFocus::onExit(QWidget* field, std::function<void(QWidget* now)> action) {
    handlers_.push_back({field, std::move(action), nullptr});
}

void FieldFocus::onEnter(QWidget* field, std::function<void()> action) {
    handlers_.push_back({field, nullptr, std::move(action)});
}

void FieldFocus::changed(QWidget* before, QWidget* now) {
    // Copied: a handler may add others.
    const std::vector<Handler> handlers = handlers_;
    // Several handlers of one field run in the order they were added; one added meanwhile waits
    // for the next focus change.
    for (const Handler& h : handlers)
        if (h.exit && h.field == before)
            h.exit(now);
    for (const Handler& h : handlers)
        if (h.enter && h.field == now)
            h.enter();
}
