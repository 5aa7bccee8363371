#include "TerminationSignals.h"

#include <QSocketNotifier>

#include <array>
#include <atomic>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr std::array<int, 3> HandledSignals = {SIGTERM, SIGINT, SIGHUP};

// The signal handler can reach nothing but this: the writing end of the one live instance,
// once the event loop is about to serve it; -1 before.
std::atomic<int> wakeUpFd = -1;
static_assert(std::atomic<int>::is_always_lock_free, "read inside a signal handler");

void WriteWakeUp(int fd) {
    const char byte = 1;
    // Nothing can be done about a full socket here; one pending byte is enough anyway.
    [[maybe_unused]] const ssize_t written = write(fd, &byte, 1);
}

void OnSignal(int signal) {
    const int fd = wakeUpFd.load();
    if (fd >= 0) {
        WriteWakeUp(fd);
        return;
    }
    // No event loop would read the byte yet, and the window is still being built, so the
    // learner has changed nothing that a close would save. The signal ends the process as if it
    // had not been caught, once the handler returns.
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

} // namespace

TerminationSignals::TerminationSignals() {
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, ends) != 0) {
        return;
    }
    wakeUpEnd_ = FileDescriptor(ends[0]);
    signalledEnd_ = FileDescriptor(ends[1]);
    notifier_ = new QSocketNotifier(signalledEnd_.Get(), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &TerminationSignals::OnSignalled);

    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : HandledSignals) {
        sigaction(signal, &action, nullptr);
    }
}

TerminationSignals::~TerminationSignals() {
    // The program is on its way out with the settings saved; a signal now must not turn the
    // exit into a death by signal.
    struct sigaction action {};
    action.sa_handler = SIG_IGN;
    sigemptyset(&action.sa_mask);
    for (const int signal : HandledSignals) {
        sigaction(signal, &action, nullptr);
    }
    delete notifier_;
    wakeUpFd = -1;
}

void TerminationSignals::HandToEventLoop() {
    wakeUpFd = wakeUpEnd_.Get();
}

void TerminationSignals::Request() {
    if (notifier_ != nullptr) {
        WriteWakeUp(wakeUpEnd_.Get());
    } else {
        // Without the socket pair no sound listens to it either; the close still comes from
        // the event loop, as after a signal.
        QMetaObject::invokeMethod(this, &TerminationSignals::OnSignalled, Qt::QueuedConnection);
    }
}

int TerminationSignals::SignalledFd() const {
    return signalledEnd_.Get();
}

void TerminationSignals::OnSignalled() {
    // The bytes stay unread, so the socket stays readable for the sound player; the notifier
    // has done its one job.
    if (notifier_ != nullptr) {
        notifier_->setEnabled(false);
    }
    if (!signalled_) {
        signalled_ = true;
        emit Signalled();
    }
}
