#pragma once

#include "DbError.h"
#include "MessageBoxes.h"

#include <exception>
#include <utility>

// Runs an event handler so that no exception crosses the event loop: a failure the
// handler did not deal with itself is shown as an error box.
template <class F>
void guarded(F&& handler) {
    try {
        std::forward<F>(handler)();
    } catch (const Db::Error& e) {
        showError(e.text());
    } catch (const std::exception& e) {
        showError(QString::fromUtf8(e.what()));
    }
}
