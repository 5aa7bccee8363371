/*
 * Starts Weston on its headless back end inside a private session and waits until a real client
 * can talk to it, so a test gets a display only once the display serves. Start hands Weston the
 * fixed socket name. Display joins that name to the session's runtime folder, and Answers polls
 * that path. The destructor passes the process to StopProcess.
 */
#include "PrivateWaylandCompositor.h"

#include "HelperProcess.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcessEnvironment>
#include <QThread>

namespace {

constexpr int StartTimeoutMs = 20000;
const QString SocketName = QStringLiteral("wayland-kq");

} // namespace

PrivateWaylandCompositor::~PrivateWaylandCompositor() {
    StopProcess(compositor_);
}

QString PrivateWaylandCompositor::Display() const {
    return session_.RuntimeFolder() + QLatin1Char('/') + SocketName;
}

bool PrivateWaylandCompositor::Start(QString& error) {
    QProcessEnvironment environment = session_.Environment();
    // Without these two variables Weston inherits neither the session's Wayland display nor its X
    // display.
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("DISPLAY"));
    // --idle-time=0: the screen never blanks or locks during a slow test.
    const QStringList arguments = {QStringLiteral("--socket=") + SocketName,
                                   QStringLiteral("--idle-time=0"),
                                   QStringLiteral("--backend=headless-backend.so")};
    compositor_.setProcessEnvironment(environment);
    compositor_.setChildProcessModifier(DieWithParent);
    compositor_.setStandardOutputFile(QProcess::nullDevice());
    compositor_.setStandardErrorFile(session_.RuntimeFolder() + QStringLiteral("/weston.log"));
    compositor_.start(QStringLiteral("weston"), arguments);
    if (!compositor_.waitForStarted(StartTimeoutMs)) {
        error = QStringLiteral("cannot start weston: ") + compositor_.errorString();
        return false;
    }
    // The deadline starts only after the launch, so Start can wait 20 s to launch, then 20 s more
    // for an answer. One slow Answers call can run past that second budget.
    const QDeadlineTimer deadline(StartTimeoutMs);
    while (!Answers()) {
        // If Weston has already exited, the wait ends now instead of polling out the rest of the
        // 20 s.
        if (deadline.hasExpired() || compositor_.state() == QProcess::NotRunning) {
            error = QStringLiteral("weston does not answer on ") + Display();
            return false;
        }
        QThread::msleep(50);
    }
    return true;
}

bool PrivateWaylandCompositor::Answers() const {
    // The existence check comes first, so no weston-info is started before the socket file is
    // there.
    if (!QFile::exists(Display())) {
        return false;
    }
    // The socket exists a moment before the compositor listens on it; a client that lists the
    // compositor's globals proves it serves.
    QProcess client;
    QProcessEnvironment environment = session_.Environment();
    environment.insert(QStringLiteral("WAYLAND_DISPLAY"), Display());
    client.setProcessEnvironment(environment);
    client.setStandardOutputFile(QProcess::nullDevice());
    client.setStandardErrorFile(QProcess::nullDevice());
    client.start(QStringLiteral("weston-info"), {});
    // A client that times out, crashes or exits nonzero counts as no answer, and Start tries again
    // after 50 ms.
    return client.waitForFinished(StartTimeoutMs) && client.exitStatus() == QProcess::NormalExit &&
           client.exitCode() == 0;
}
