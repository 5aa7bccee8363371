#pragma once

#include "FileDescriptor.h"

#include <QObject>

class QSocketNotifier;
class QWidget;

// Turns SIGTERM, SIGINT and SIGHUP (a session ending, a terminal closing) into a normal close
// of the window, so the settings are saved as on a click on the close button. The handler only
// writes one byte into a socket pair; the window is closed from the event loop. The first
// signal closes the window; later ones change nothing, up to the process's exit.
class TerminationSignals final : public QObject {
    Q_OBJECT

public:
    explicit TerminationSignals(QWidget& window);
    ~TerminationSignals() override;

    // Readable from the first signal on, for good: whatever waits (a sound playing) can watch
    // it and give up at once. Never read it.
    int SignalledFd() const;

    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

private:
    void OnSignalled();

    QWidget& window_;
    QSocketNotifier* notifier_ = nullptr;
    // The ends of the socket pair: the handler writes into the one, the other turns readable.
    FileDescriptor wakeUpEnd_;
    FileDescriptor signalledEnd_;
};
