/*
 * Runs dbus-daemon in the foreground with the caller's environment, takes the bus address from its
 * first output line, and stops the daemon on destruction.
 */
#include "PrivateSessionBus.h"

#include "HelperProcess.h"

namespace {

constexpr int StartTimeoutMs = 20000;

} // namespace

PrivateSessionBus::~PrivateSessionBus() {
    StopProcess(daemon_);
}

bool PrivateSessionBus::Start(const QProcessEnvironment& environment, QString& error) {
    daemon_.setProcessEnvironment(environment);
    address_ = StartAndReadFirstLine(daemon_, QStringLiteral("dbus-daemon"),
                                     {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                      QStringLiteral("--print-address=1")},
                                     StartTimeoutMs, error);
    // An empty address means the daemon did not start or printed nothing in time, and error then
    // says which.
    return !address_.isEmpty();
}
