#pragma once

#include "DbConnection.h"

#include <functional>

namespace Db {

// A statement that can keep the user waiting: one whose server reads every row before
// it sends the first (a sort, a sum per group). run() sends it and returns once its
// first rows are in; it runs on the server's connection `connectionId`, made with
// `settings`, so that stopConnection() can end it.
struct SlowStatement {
    ConnectionSettings settings;
    unsigned long connectionId = 0;
    std::function<void()> run;
};

// Waits for such a statement. By default run() is called at once, on this thread;
// the back office puts its wait window in place (WaitDialog.h), which runs it on a
// thread of its own, shows how many rows the server has read and offers to stop it.
// Throws Stopped when the user stopped it, and what run() threw otherwise.
void waitFor(const SlowStatement& statement);

using Waiter = std::function<void(const SlowStatement&)>;
// An empty waiter puts the default back.
void setWaiter(Waiter waiter);

} // namespace Db
