#pragma once

#include "PrivateSession.h"

#include <QProcess>
#include <QString>

// A Wayland compositor of the test's own: Weston in a private session, with its socket in that
// session's runtime folder.
// It ends with the object, and with the test if the test dies.
class PrivateWaylandCompositor {
public:
    PrivateWaylandCompositor() = default;
    ~PrivateWaylandCompositor();
    PrivateWaylandCompositor(const PrivateWaylandCompositor&) = delete;
    PrivateWaylandCompositor& operator=(const PrivateWaylandCompositor&) = delete;

    // Starts Weston on its headless back end (no screen, no keyboard) and waits until it
    // answers a client.
    bool Start(QString& error);
    // The socket's full path, which clients take as WAYLAND_DISPLAY.
    QString Display() const;

private:
    bool Answers() const;

    PrivateSession session_;
    QProcess compositor_;
};
