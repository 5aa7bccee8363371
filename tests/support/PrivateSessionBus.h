#pragma once

#include <QProcess>
#include <QString>

// A D-Bus session bus of the test's own. The accessibility bus and its registry are started by
// it on the first request, and end with it.
class PrivateSessionBus {
public:
    PrivateSessionBus() = default;
    ~PrivateSessionBus();
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    // The daemon runs in the given environment, which the services it starts inherit.
    bool Start(const QProcessEnvironment& environment, QString& error);
    QString Address() const { return address_; }

private:
    QProcess daemon_;
    QString address_;
};
