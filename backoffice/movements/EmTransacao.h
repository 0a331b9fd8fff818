#pragma once

#include "DbConnection.h"
#include "DbError.h"

namespace Kordane {

// Runs the steps as one transaction: committed when they return, rolled back on any
// error, and run once more from the start when the server broke a deadlock by rolling
// this transaction back. Gives what the steps give.
template <class F>
auto emTransacao(Db::Connection& conexao, F&& passos) {
    constexpr unsigned kDeadlock = 1213; // ER_LOCK_DEADLOCK
    for (int tentativa = 0;; ++tentativa) {
        try {
            Db::Transaction transacao(conexao);
            auto resultado = passos();
            transacao.commit();
            return resultado;
        } catch (const Db::Error& e) {
            if (e.code() != kDeadlock || tentativa > 0)
                throw;
        }
    }
}

} // namespace Kordane
