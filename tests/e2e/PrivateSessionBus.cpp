/*
 * Starts a session dbus-daemon in the foreground with the given environment and keeps the bus
 * address it prints to its standard output. The destructor stops the daemon through StopProcess.
 * address_ holds the address only after Start returns true.
 */
#include "PrivateSessionBus.h"

#include "HelperProcess.h"

#include <QDeadlineTimer>

namespace {

constexpr int StartTimeoutMs = 20000;

} // namespace

PrivateSessionBus::~PrivateSessionBus() {
    StopProcess(daemon_);
}

bool PrivateSessionBus::Start(const QProcessEnvironment& environment, QString& error) {
    daemon_.setChildProcessModifier(DieWithParent);
    daemon_.setProcessEnvironment(environment);
    daemon_.setStandardErrorFile(QProcess::nullDevice());
    daemon_.start(QStringLiteral("dbus-daemon"),
                  {QStringLiteral("--session"), QStringLiteral("--nofork"),
                   QStringLiteral("--print-address=1")});
    if (!daemon_.waitForStarted(StartTimeoutMs)) {
        error = QStringLiteral("cannot start dbus-daemon: ") + daemon_.errorString();
        return false;
    }
    const QDeadlineTimer deadline(StartTimeoutMs);
    // Data may arrive as a partial line, so reading repeats until a whole line is there. A single
    // deadline caps the total wait at 20 s rather than each read.
    while (!daemon_.canReadLine()) {
        if (deadline.hasExpired() || !daemon_.waitForReadyRead(int(deadline.remainingTime()))) {
            error = QStringLiteral("dbus-daemon did not report its address");
            return false;
        }
    }
    // trimmed() removes the line's trailing newline.
    address_ = QString::fromLatin1(daemon_.readLine()).trimmed();
    return true;
}
