#include "PrivateSession.h"

#include "PrivateSessionBus.h"
#include "PrivateSoundServer.h"
#include "PrivateWaylandCompositor.h"
#include "PrivateXServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

PrivateSession::PrivateSession() : environment_(QProcessEnvironment::systemEnvironment()) {
    QDir root(Root());
    root.mkpath(QStringLiteral("home"));
    root.mkpath(QStringLiteral("runtime"));
    // Wayland and D-Bus refuse a runtime folder that others may enter.
    QFile::setPermissions(RuntimeFolder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // The per-user folders then default to their places below the fresh home.
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "APPDATA"}) {
        Unset(QString::fromLatin1(name));
    }
    Set(QStringLiteral("HOME"), Home());
    // System-wide configuration from a folder of the session's own, empty unless a test fills
    // it: no preset that an administrator put on the machine reaches in.
    root.mkpath(QStringLiteral("xdg"));
    Set(QStringLiteral("XDG_CONFIG_DIRS"), SystemConfigFolder());
    Set(QStringLiteral("XDG_RUNTIME_DIR"), RuntimeFolder());
    // An address where nothing listens: a play fails at once, and nothing the programs play can
    // start a sound server that outlives the session.
    Set(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + Root() + QStringLiteral("/none"));
}

PrivateSession::~PrivateSession() = default;

QString PrivateSession::Home() const {
    return Root() + QStringLiteral("/home");
}

QString PrivateSession::RuntimeFolder() const {
    return Root() + QStringLiteral("/runtime");
}

QString PrivateSession::SystemConfigFolder() const {
    return Root() + QStringLiteral("/xdg");
}

QString PrivateSession::SettingsFile() const {
    return Home() + QStringLiteral("/.config/Quorvane/kopfquiz/kopfquiz.ini");
}

bool PrivateSession::WriteSettings(const QByteArray& content) const {
    QDir().mkpath(QFileInfo(SettingsFile()).path());
    QFile file(SettingsFile());
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

QByteArray PrivateSession::ReadSettings() const {
    QFile file(SettingsFile());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void PrivateSession::UseGermanLocale() {
    Unset(QStringLiteral("LC_ALL"));
    Unset(QStringLiteral("LC_NUMERIC"));
    Set(QStringLiteral("LANG"), QStringLiteral("de_DE.UTF-8"));
}

void PrivateSession::UseXServer(const PrivateXServer& server) {
    Unset(QStringLiteral("QT_QPA_PLATFORM"));
    Unset(QStringLiteral("WAYLAND_DISPLAY"));
    Set(QStringLiteral("DISPLAY"), server.Display());
}

void PrivateSession::UseWaylandCompositor(const PrivateWaylandCompositor& compositor) {
    Unset(QStringLiteral("DISPLAY"));
    Set(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
    Set(QStringLiteral("WAYLAND_DISPLAY"), compositor.Display());
}

void PrivateSession::UseSoundServer(const PrivateSoundServer& server) {
    Set(QStringLiteral("PULSE_SERVER"), server.Address());
}

bool PrivateSession::StartAccessibilityBus(QString& error) {
    Unset(QStringLiteral("AT_SPI_BUS_ADDRESS"));
    Set(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    bus_ = std::make_unique<PrivateSessionBus>();
    if (!bus_->Start(environment_, error)) {
        return false;
    }
    Set(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus_->Address());
    return true;
}
