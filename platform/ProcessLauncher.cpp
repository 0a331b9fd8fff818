/*
 * Passes launch requests to QProcess, either detached or inside a process the caller keeps.
 * Callers reach a launcher through processLauncher(), which returns the override when one is set
 * and the shared Qt launcher otherwise.
 */
#include "ProcessLauncher.h"

#include <QProcess>

namespace {
ProcessLauncher* g_override = nullptr;
}

bool QtProcessLauncher::startDetached(const LaunchRequest& request) {
    QProcess process;
    process.setProgram(request.program);
    process.setArguments(request.arguments);
    if (!request.workingDirectory.isEmpty())
        process.setWorkingDirectory(request.workingDirectory);
    if (request.hidden) {
        process.setStandardInputFile(QProcess::nullDevice());
        process.setStandardOutputFile(QProcess::nullDevice());
        process.setStandardErrorFile(QProcess::nullDevice());
    }
    // The local QProcess may be destroyed on return: a detached child runs on without the object
    // that launched it.
    return process.startDetached();
}

bool ProcessLauncher::start(const LaunchRequest& request, QProcess& process) {
    process.setProgram(request.program);
    process.setArguments(request.arguments);
    if (!request.workingDirectory.isEmpty())
        process.setWorkingDirectory(request.workingDirectory);
    // Without an input file the child meets end of file at once instead of waiting on a pipe.
    process.setStandardInputFile(request.standardInputFile.isEmpty() ? QProcess::nullDevice()
                                                                     : request.standardInputFile);
    if (!request.standardOutputFile.isEmpty())
        process.setStandardOutputFile(request.standardOutputFile, QIODevice::Truncate);
    process.start();
    return true;
}

ProcessLauncher& processLauncher() {
    static QtProcessLauncher real;
    return g_override ? *g_override : real;
}

void setProcessLauncher(ProcessLauncher* launcher) { g_override = launcher; }
