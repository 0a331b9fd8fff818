#pragma once

#include <QString>
#include <QStringList>

class QProcess;

// Starting another program (the point of sale, the backup script, the database
// server). Always a program and an argument list, never a shell command line.
struct LaunchRequest {
    QString program;
    QStringList arguments;
    QString workingDirectory;
    bool hidden = true; // no window; output goes nowhere
    // For start(): the file the program reads as its standard input, and the file
    // its standard output is written to (empty: read back through the process).
    QString standardInputFile;
    QString standardOutputFile;
};

class ProcessLauncher {
public:
    virtual ~ProcessLauncher() = default;
    // Starts the program without waiting for it; false when it could not start.
    virtual bool startDetached(const LaunchRequest& request) = 0;
    // Starts the program in `process`, which reads back its output and reports its
    // end; the caller keeps the process and does not wait for it. False when it was
    // not started (the process then reports nothing).
    virtual bool start(const LaunchRequest& request, QProcess& process);
};

class QtProcessLauncher : public ProcessLauncher {
public:
    bool startDetached(const LaunchRequest& request) override;
};

ProcessLauncher& processLauncher();
// nullptr puts the real launcher back. The caller keeps ownership.
void setProcessLauncher(ProcessLauncher* launcher);
