#pragma once

#include "ProcessLauncher.h"

#include <vector>

// Stands in for the process launcher while it lives: records what would have been
// started and starts nothing (start() starts the program for real when runForReal is
// set, as a test that needs its outcome asks).
class RecordingLauncher : public ProcessLauncher {
public:
    RecordingLauncher() { setProcessLauncher(this); }
    ~RecordingLauncher() override { setProcessLauncher(nullptr); }

    bool startDetached(const LaunchRequest& request) override {
        launched.push_back(request);
        return succeed;
    }

    bool start(const LaunchRequest& request, QProcess& process) override {
        launched.push_back(request);
        if (runForReal)
            return ProcessLauncher::start(request, process);
        return succeed;
    }

    std::vector<LaunchRequest> launched;
    bool succeed = true;
    bool runForReal = false;
};
