#include "FieldFocus.h"

#include <QApplication>
#include <QEvent>

class FieldFocus::Filter : public QObject {
public:
    Filter(QWidget* field, QEvent::Type type, std::function<void()> action)
        : field_(field), type_(type), action_(std::move(action)) {
        field->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == field_ && event->type() == type_)
            action_();
        return false;
    }

private:
    QObject* field_;
    QEvent::Type type_;
    std::function<void()> action_;
};

FieldFocus::FieldFocus() = default;

// A filter that goes is taken off its field's list by Qt itself.
FieldFocus::~FieldFocus() = default;

void FieldFocus::onExit(QWidget* field, std::function<void(QWidget* now)> action) {
    // While a field's focus-out is delivered, the application's focus is already the
    // widget that takes it.
    filters_.push_back(std::make_unique<Filter>(field, QEvent::FocusOut,
                                                [action = std::move(action)] { action(QApplication::focusWidget()); }));
}

void FieldFocus::onEnter(QWidget* field, std::function<void()> action) {
    filters_.push_back(std::make_unique<Filter>(field, QEvent::FocusIn, std::move(action)));
}
