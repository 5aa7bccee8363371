#pragma once

#include <QDeadlineTimer>
#include <QProcess>
#include <QString>
#include <QStringList>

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

// Starts a helper process that names where it serves (a display, a bus address) in the first
// line of its standard output once it takes clients, and returns that line; empty when the
// process did not start or said nothing in time, and then error says why.
inline QString StartAndReadFirstLine(QProcess& process, const QString& program,
                                     const QStringList& arguments, int timeoutMs, QString& error) {
    process.setChildProcessModifier(DieWithParent);
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(program, arguments);
    if (!process.waitForStarted(timeoutMs)) {
        error = QStringLiteral("cannot start ") + program + QStringLiteral(": ") +
                process.errorString();
        return {};
    }
    const QDeadlineTimer deadline(timeoutMs);
    while (!process.canReadLine()) {
        if (deadline.hasExpired() || !process.waitForReadyRead(int(deadline.remainingTime()))) {
            error = program + QStringLiteral(" did not say where it serves");
            return {};
        }
    }
    return QString::fromLatin1(process.readLine()).trimmed();
}
