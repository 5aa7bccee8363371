#pragma once

#include "PrivateSession.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

#include <memory>

class PrivateSessionBus;

// The two servers learners' desktops run: PulseAudio itself, and PipeWire serving PulseAudio's
// protocol (with its session manager, which links streams to the sink).
enum class SoundServerKind { PulseAudio, PipeWire };

// A sound server of the test's own: one null sink, whose monitor can be recorded, listening on a
// socket in a private session of its own. It shares nothing with a sound server the machine may
// run, and it dies with the test process even when that crashes.
class PrivateSoundServer {
public:
    explicit PrivateSoundServer(SoundServerKind kind = SoundServerKind::PulseAudio);
    ~PrivateSoundServer();
    PrivateSoundServer(const PrivateSoundServer&) = delete;
    PrivateSoundServer& operator=(const PrivateSoundServer&) = delete;

    // Starts the daemon and waits until it answers; on failure says why in error. After Stop or
    // Kill it starts again at the same address.
    bool Start(QString& error);
    void Stop();
    // Ends the daemon that serves the clients with SIGKILL: a server that crashed, leaving its
    // socket file behind.
    void Kill();
    bool IsRunning() const;
    // True while a client's stream is connected to the sink: from the start of a play to its
    // end. A recording of the monitor is no such stream.
    bool HasPlayback() const;
    // Stops the daemon in its tracks (SIGSTOP) and lets it go on (SIGCONT): a server that has
    // hung, as far as its clients can tell.
    void Freeze();
    void Thaw();

    // The value for PULSE_SERVER.
    QString Address() const;
    QString MonitorSource() const;
    // The calling process's environment pointed at this server, with HOME in the private session.
    QProcessEnvironment ClientEnvironment() const;
    // Points the sound clients of the calling process itself at this server and nothing else.
    void ServeThisProcess() const;
    // Runs pactl against this server; true when it succeeds. What it prints goes to output when
    // given.
    bool Control(const QStringList& arguments, QByteArray* output = nullptr) const;
    QString DaemonLog() const;

private:
    bool StartPulseAudio(QString& error);
    bool StartPipeWire(QString& error);
    bool StartHelper(QProcess& process, const QString& program, const QStringList& arguments,
                     const QProcessEnvironment& environment, QString& error);
    bool WaitForServer(QString& error);
    bool MakeNullSink(QString& error);
    bool KeepLowLatency(QString& error);

    SoundServerKind kind_;
    PrivateSession session_;
    // PipeWire's own daemon and its session manager, on a session bus of their own; PipeWire's
    // PulseAudio server is then the daemon the clients talk to.
    std::unique_ptr<PrivateSessionBus> bus_;
    QProcess graph_;
    QProcess sessionManager_;
    QProcess daemon_;
    QProcess keeper_;
};

// Records the server's sink monitor, mono, as 16-bit samples, into a file of its own.
class MonitorRecording {
public:
    static constexpr int Rate = 48000;

    explicit MonitorRecording(const PrivateSoundServer& server);
    ~MonitorRecording();
    MonitorRecording(const MonitorRecording&) = delete;
    MonitorRecording& operator=(const MonitorRecording&) = delete;

    // Returns once samples arrive, so nothing played afterwards is missed.
    bool Start(QString& error);
    // Every sample recorded so far, scaled to -1 .. 1; the recording goes on.
    QList<float> Samples() const;
    // Ends the recording and returns every sample.
    QList<float> Stop();

private:
    const PrivateSoundServer& server_;
    QTemporaryDir dir_;
    QProcess recorder_;
};
