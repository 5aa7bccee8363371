#pragma once

#include <QString>
#include <QtGlobal>

// Watches the start, for as long as it lives (from before the application object until the
// event loop runs), for a thread that Qt cannot start. Qt goes on without the thread and then
// waits for it for good: for the window system's event reader, for the connection to the
// session bus that the accessibility bridge opens as the first control gets its name. Where
// the system allows no further thread (the user's process limit, ulimit -u, is reached, or
// the address space of ulimit -v is used up), the guard ends the program instead with one
// German line on standard error and exit code 1, before anything is written. Qt's other
// messages pass on as they come.
class ThreadShortageGuard {
public:
    ThreadShortageGuard();
    ~ThreadShortageGuard();
    ThreadShortageGuard(const ThreadShortageGuard&) = delete;
    ThreadShortageGuard& operator=(const ThreadShortageGuard&) = delete;

private:
    static void Watch(QtMsgType type, const QMessageLogContext& context, const QString& text);

    QtMessageHandler previous_;
};
