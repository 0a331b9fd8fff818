#pragma once

#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

// The exit and entry handlers of a window's fields, run from each field's own focus
// events. A window keeps one as a member: it goes with the window's own part, before
// the window's base is torn down (which takes the focus away from the fields), so no
// handler ever runs on a window being destroyed, whatever the order of its deletes.
class FieldFocus {
public:
    FieldFocus();
    ~FieldFocus();
    FieldFocus(const FieldFocus&) = delete;
    FieldFocus& operator=(const FieldFocus&) = delete;

    // Runs when the field loses the focus, with the widget that has it then (null
    // when the focus left the program's windows).
    void onExit(QWidget* field, std::function<void(QWidget* now)> action);
    // Runs when the field gets the focus.
    void onEnter(QWidget* field, std::function<void()> action);

private:
    class Filter;
    std::vector<std::unique_ptr<Filter>> filters_;
};
