/*
 * Runs a slow statement through the one waiter held for the whole process, or directly when none
 * is set.
 */
#include "DbWait.h"

namespace Db {

namespace {

Waiter& currentWaiter() {
    static Waiter waiter;
    return waiter;
}

} // namespace

void waitFor(const SlowStatement& statement) {
    if (currentWaiter())
        currentWaiter()(statement);
    else
        statement.run();
}

void setWaiter(Waiter waiter) { currentWaiter() = std::move(waiter); }

} // namespace Db
