#pragma once

#include <QObject>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

// The exit and entry handlers of a window's fields. They run when the focus has
// moved (after the field that lost it and the one that took it have had their own
// focus events), in the order exit, then entry. A window keeps one as a member: it
// goes with the window's own part, before the window's base is torn down (which
// takes the focus away from the fields), so no handler ever runs on a window being
// destroyed, whatever the order of its deletes.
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
    void changed(QWidget* before, QWidget* now);

    struct Handler {
        QWidget* field;
        std::function<void(QWidget*)> exit;
        std::function<void()> enter;
    };
    std::vector<Handler> handlers_;
    // The connection to the application's focus signal lives as long as this.
    std::unique_ptr<QObject> context_;
};
