#pragma once

#include <QString>
#include <QtGlobal>

#include <vector>

// Watches Qt connecting to the window system, for as long as it lives (around the creation of
// the application object). When Qt finds no display to connect to, it would print English
// messages and abort; the guard ends the program instead with one German line on standard
// error and exit code 1, before anything is written. Qt's other messages meanwhile are held
// back and passed on when the guard ends.
class WindowSystemGuard {
public:
    WindowSystemGuard();
    ~WindowSystemGuard();
    WindowSystemGuard(const WindowSystemGuard&) = delete;
    WindowSystemGuard& operator=(const WindowSystemGuard&) = delete;

private:
    struct HeldMessage {
        QtMsgType type;
        QByteArray category;
        QString text;
    };

    static void Watch(QtMsgType type, const QMessageLogContext& context, const QString& text);

    QtMessageHandler previous_;
    std::vector<HeldMessage> held_;
};
