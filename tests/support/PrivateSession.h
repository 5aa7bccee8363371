#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

#include <memory>

class PrivateSessionBus;
class PrivateSoundServer;
class PrivateWaylandCompositor;
class PrivateXServer;

// A session of a test's or a benchmark's own for the programs it starts: a fresh home folder, a
// runtime folder only its owner may enter, and an environment that points there, so that
// nothing of the machine's user (settings, caches, the user's sound server) reaches in and
// nothing is left behind. No sound server answers unless one is given. The window system, the
// sound server and the accessibility bus are parts the session is given or starts.
class PrivateSession {
public:
    PrivateSession();
    ~PrivateSession();
    PrivateSession(const PrivateSession&) = delete;
    PrivateSession& operator=(const PrivateSession&) = delete;

    bool IsValid() const { return root_.isValid(); }
    // The temporary folder that holds everything of the session, free for a caller's own files.
    QString Root() const { return root_.path(); }
    QString Home() const;
    QString RuntimeFolder() const;
    // The session's only system configuration folder (XDG_CONFIG_DIRS), empty at first.
    QString SystemConfigFolder() const;
    // Where the program keeps its settings in this home.
    QString SettingsFile() const;
    // Puts a settings file in place, as a run before would have left it; false when it cannot.
    bool WriteSettings(const QByteArray& content) const;
    // The settings file as a run has left it; empty when there is none.
    QByteArray ReadSettings() const;

    // The environment for the session's programs.
    QProcessEnvironment Environment() const { return environment_; }
    void Set(const QString& name, const QString& value) { environment_.insert(name, value); }
    void Unset(const QString& name) { environment_.remove(name); }

    // A German desktop: LANG de_DE.UTF-8 with nothing overriding it.
    void UseGermanLocale();
    // The programs show their windows on the X server, and only there.
    void UseXServer(const PrivateXServer& server);
    // The programs are native clients of the compositor, with no X server to fall back on.
    void UseWaylandCompositor(const PrivateWaylandCompositor& compositor);
    void UseSoundServer(const PrivateSoundServer& server);
    // A session bus of the session's own, which starts the accessibility bus on request, and
    // Qt programs that serve it even though no screen reader says it runs.
    bool StartAccessibilityBus(QString& error);

private:
    QTemporaryDir root_;
    QProcessEnvironment environment_;
    std::unique_ptr<PrivateSessionBus> bus_;
};
