#pragma once

#include "FileDescriptor.h"

#include <QObject>

class QSocketNotifier;

// Turns SIGTERM, SIGINT and SIGHUP (a session ending, a terminal closing) into a normal close
// of the window, so the settings are saved as on a click on the close button. The handler only
// writes one byte into a socket pair; Signalled is emitted from the event loop. The first
// signal counts; later ones change nothing, up to the process's exit. Until the event loop
// takes the signals over, while the window is still being built, a signal ends the process
// as if it were not caught: nothing has changed yet that a close would save, and a start held
// up (by a bus or a display that does not answer) must not keep the process from ending.
class TerminationSignals final : public QObject {
    Q_OBJECT

public:
    TerminationSignals();
    ~TerminationSignals() override;

    // From now on a signal closes the window through the event loop, which must run next.
    void HandToEventLoop();

    // Takes the road of a signal from inside the program: a sound playing stops at once and
    // Signalled follows from the event loop.
    void Request();

    // Readable from the first signal on, for good: whatever waits (a sound playing) can watch
    // it and give up at once. Never read it.
    int SignalledFd() const;

    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

signals:
    // Once, from the event loop, after the first signal or request.
    void Signalled();

private:
    void OnSignalled();

    QSocketNotifier* notifier_ = nullptr;
    bool signalled_ = false;
    // The ends of the socket pair: the handler writes into the one, the other turns readable.
    FileDescriptor wakeUpEnd_;
    FileDescriptor signalledEnd_;
};
