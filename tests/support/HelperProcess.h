#pragma once

#include <QProcess>

#include <csignal>
#include <sys/prctl.h>

// For QProcess::setChildProcessModifier: a helper process a test starts (an X server, a sound
// server, a compositor) ends with the test, even when the test crashes.
inline void DieWithParent() {
    prctl(PR_SET_PDEATHSIG, SIGTERM);
}

// Asks a helper process to end, and makes it end when it does not.
inline void StopProcess(QProcess& process) {
    if (process.state() == QProcess::NotRunning) {
        return;
    }
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(5000);
    }
}
