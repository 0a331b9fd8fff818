#pragma once

#include "ProcessLauncher.h"

#include <vector>

// Stands in for the process launcher while it lives: records what would have been
// started and starts nothing.
class RecordingLauncher : public ProcessLauncher {
public:
    RecordingLauncher() { setProcessLauncher(this); }
    ~RecordingLauncher() override { setProcessLauncher(nullptr); }

    bool startDetached(const LaunchRequest& request) override {
        launched.push_back(request);
        return succeed;
    }

    std::vector<LaunchRequest> launched;
    bool succeed = true;
};
