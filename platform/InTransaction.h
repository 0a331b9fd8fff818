#pragma once

#include "DbConnection.h"
#include "DbError.h"

#include <type_traits>

namespace Db {

// Runs the work as one transaction: committed when it returns, rolled back on any
// error. When the server broke a deadlock with another station by rolling this
// transaction back, nothing of it is stored, so the work runs once more from the
// start. Gives what the work gives.
template <class F>
auto inTransaction(Connection& connection, F&& work) -> decltype(work()) {
    for (int attempt = 0;; ++attempt) {
        try {
            Transaction transaction(connection);
            if constexpr (std::is_void_v<decltype(work())>) {
                work();
                transaction.commit();
                return;
            } else {
                auto result = work();
                transaction.commit();
                return result;
            }
        } catch (const Error& e) {
            if (!e.deadlock() || attempt > 0)
                throw;
        }
    }
}

} // namespace Db
