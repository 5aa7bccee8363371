#include "TerminationSignals.h"

#include <QSocketNotifier>
#include <QWidget>

#include <array>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr std::array<int, 3> HandledSignals = {SIGTERM, SIGINT, SIGHUP};

// The signal handler can reach nothing but this; both ends belong to the one live instance.
int signalPipe[2] = {-1, -1};

void WriteWakeUp(int) {
    const char byte = 1;
    // Nothing can be done about a full socket here; one pending byte is enough anyway.
    [[maybe_unused]] const ssize_t written = write(signalPipe[0], &byte, 1);
}

} // namespace

TerminationSignals::TerminationSignals(QWidget& window) : window_(window) {
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, signalPipe) != 0) {
        return;
    }
    notifier_ = new QSocketNotifier(signalPipe[1], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &TerminationSignals::OnSignalled);

    struct sigaction action {};
    action.sa_handler = WriteWakeUp;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : HandledSignals) {
        sigaction(signal, &action, nullptr);
    }
}

TerminationSignals::~TerminationSignals() {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (const int signal : HandledSignals) {
        sigaction(signal, &action, nullptr);
    }
    delete notifier_;
    for (int& fd : signalPipe) {
        if (fd >= 0) {
            close(fd);
            fd = -1;
        }
    }
}

void TerminationSignals::OnSignalled() {
    char buffer[16];
    while (read(signalPipe[1], buffer, sizeof buffer) > 0) {
    }
    window_.close();
}
