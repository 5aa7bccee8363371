#pragma once

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>

// An X server of the test's own (Xvfb on a free display) and the tools that drive it: finding
// windows, typing, and taking screenshots.
class PrivateXServer {
public:
    PrivateXServer() = default;
    ~PrivateXServer();
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    bool Start(QString& error);
    QString Display() const { return display_; }
    // The calling process's environment with this server as the display, for X tools.
    QProcessEnvironment ToolEnvironment() const;

    // The first visible window whose name matches the regular expression, waiting up to
    // timeoutMs for it to appear; empty when none did.
    QString WaitForWindow(const QString& namePattern, int timeoutMs = 20000) const;
    bool HasWindow(const QString& namePattern) const;
    // Position and size of a window, in screen pixels.
    QRect Geometry(const QString& window) const;
    // The 32-bit values of a window's property, as xprop reads them; empty when it has none.
    QList<quint32> Property(const QString& window, const QString& name) const;
    // xdotool with the given arguments; true when it succeeds.
    bool Xdotool(const QStringList& arguments) const;
    QImage Screenshot() const;
    // The server's keyboard layout, e.g. "de"; true when setxkbmap takes it.
    bool SetKeyboardLayout(const QString& layout) const;

private:
    QString Run(const QString& program, const QStringList& arguments, bool* ok = nullptr) const;

    QProcess server_;
    QString display_;
};
