#pragma once

#include <QString>
#include <QStringList>

// Starting another program (the point of sale, the backup script, the database
// server). Always a program and an argument list, never a shell command line.
struct LaunchRequest {
    QString program;
    QStringList arguments;
    QString workingDirectory;
    bool hidden = true; // no window; output goes nowhere
};

class ProcessLauncher {
public:
    virtual ~ProcessLauncher() = default;
    // Starts the program without waiting for it; false when it could not start.
    virtual bool startDetached(const LaunchRequest& request) = 0;
};

class QtProcessLauncher : public ProcessLauncher {
public:
    bool startDetached(const LaunchRequest& request) override;
};

ProcessLauncher& processLauncher();
// nullptr puts the real launcher back. The caller keeps ownership.
void setProcessLauncher(ProcessLauncher* launcher);
