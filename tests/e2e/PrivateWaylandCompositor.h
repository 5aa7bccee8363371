#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A Wayland compositor of the test's own: Weston with its socket in a runtime folder of its own.
// It ends with the object, and with the test if the test dies.
class PrivateWaylandCompositor {
public:
    PrivateWaylandCompositor() = default;
    ~PrivateWaylandCompositor();
    PrivateWaylandCompositor(const PrivateWaylandCompositor&) = delete;
    PrivateWaylandCompositor& operator=(const PrivateWaylandCompositor&) = delete;

    // Starts Weston and waits until it answers a client. Without an X display it runs on its
    // headless back end, which has no keyboard; given one, it shows its screen in a window there
    // and passes on the keys that window receives.
    bool Start(QString& error, const QString& xDisplay = {});
    // The socket's full path, which clients take as WAYLAND_DISPLAY.
    QString Display() const;

private:
    bool Answers() const;

    QTemporaryDir runtime_;
    QProcess compositor_;
};
