#pragma once

#include "DbError.h"
#include "MessageBoxes.h"

#include <exception>
#include <utility>

// Runs an event handler so that no exception crosses the event loop: a failure the
// handler did not deal with itself is shown as an error box. A database error the
// window gave no message of its own for is shown after a line saying what failed
// (never an empty box, never a bare client library text). A read the user stopped
// ends the handler quietly.
template <class F>
void guarded(F&& handler) {
    try {
        std::forward<F>(handler)();
    } catch (const Db::Stopped&) {
        // the user stopped a long read: nothing to say
    } catch (const Db::Error& e) {
        if (e.code() == 0 && !e.text().isEmpty())
            showError(e.text()); // a message of the programs' own
        else
            showDatabaseError(QStringLiteral("Erro ao acessar o banco de dados!"), e);
    } catch (const std::exception& e) {
        showError(QString::fromUtf8(e.what()));
    }
}
