/*
 * Starts a private PulseAudio or PipeWire sound server inside its own PrivateSession and readies
 * it for tests, then offers clients an environment that points at it. Start runs the kind-specific
 * launch, then WaitForServer, which for PipeWire also loads and selects the null sink, then
 * KeepLowLatency; each step runs only when the one before succeeded. Freeze, Thaw, Kill and
 * IsRunning act on daemon_, the process that serves the PulseAudio protocol. MonitorRecording
 * records the null sink's monitor with parec into a file and turns the raw 16-bit samples into
 * floats.
 */
#include "PrivateSoundServer.h"

#include "HelperProcess.h"
#include "PrivateSessionBus.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <csignal>

namespace {

// The null sink's name; PulseAudio names its monitor source by appending ".monitor", so clients
// record from "kqtest.monitor".
constexpr const char* SinkName = "kqtest";
// One bound, reused for starting each helper, for every polling loop and for each pactl run.
constexpr int StartupMs = 15000;
constexpr int PollMs = 20;

} // namespace

PrivateSoundServer::PrivateSoundServer(SoundServerKind kind) : kind_(kind) {}

PrivateSoundServer::~PrivateSoundServer() {
    Stop();
}

bool PrivateSoundServer::Start(QString& error) {
    if (!session_.IsValid()) {
        error = "no temporary folder";
        return false;
    }
    const bool started =
        kind_ == SoundServerKind::PulseAudio ? StartPulseAudio(error) : StartPipeWire(error);
    // A false from the launch skips the later steps, so error keeps the first failure.
    return started && WaitForServer(error) && KeepLowLatency(error);
}

bool PrivateSoundServer::StartHelper(QProcess& process, const QString& program,
                                     const QStringList& arguments,
                                     const QProcessEnvironment& environment, QString& error) {
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    // With merged channels, standard error lands in <root>/<program>.log too, which DaemonLog
    // reads back for daemon_.
    process.setStandardOutputFile(session_.Root() + "/" + program + ".log");
    process.setChildProcessModifier(DieWithParent);
    process.start(program, arguments);
    if (!process.waitForStarted(StartupMs)) {
        error = QString("cannot start %1: %2").arg(program, process.errorString());
        return false;
    }
    return true;
}

bool PrivateSoundServer::StartPulseAudio(QString& error) {
    const QString root = session_.Root();
    if (!QDir(root).mkpath("state")) {
        error = QString("cannot create %1/state").arg(root);
        return false;
    }
    // Owner-only access, as for the session's runtime folder.
    QFile::setPermissions(root + "/state", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // Everything the daemon would look up or leave behind points into the private session.
    QProcessEnvironment environment = session_.Environment();
    environment.insert("PULSE_RUNTIME_PATH", session_.RuntimeFolder());
    environment.insert("PULSE_STATE_PATH", root + "/state");
    // The session's PULSE_SERVER points at an address where nothing listens; without it here the
    // daemon does not meet that address.
    environment.remove("PULSE_SERVER");
    environment.remove("DISPLAY");
    // As root the daemon warns that it should run system-wide, but runs; -n skips the machine's
    // configuration, so only the two modules below exist.
    return StartHelper(daemon_, "pulseaudio",
                       {"-n", "--daemonize=no", "--system=false", "--exit-idle-time=-1",
                        "--use-pid-file=no", "--realtime=no", "--high-priority=no",
                        "--log-target=stderr",
                        QString("--load=module-null-sink sink_name=%1").arg(SinkName),
                        QString("--load=module-native-protocol-unix auth-anonymous=1 socket=%1")
                            .arg(Address().mid(QString("unix:").size()))},
                       environment, error);
}

// PipeWire finds its configuration and keeps its state below the private home and runtime
// folder; the session manager needs a session bus, and gets one of its own. Neither sees a
// device of the machine: the null sink loaded once the PulseAudio side answers is the only one.
bool PrivateSoundServer::StartPipeWire(QString& error) {
    QProcessEnvironment environment = session_.Environment();
    environment.remove("PULSE_SERVER");
    environment.remove("DISPLAY");
    // The session's own bus address, if any, is dropped so that the sound side uses the bus
    // started just below.
    environment.remove("DBUS_SESSION_BUS_ADDRESS");
    bus_ = std::make_unique<PrivateSessionBus>();
    if (!bus_->Start(environment, error)) {
        return false;
    }
    environment.insert("DBUS_SESSION_BUS_ADDRESS", bus_->Address());
    if (!StartHelper(graph_, "pipewire", {}, environment, error)) {
        return false;
    }
    const QDeadlineTimer deadline(StartupMs);
    // The pipewire-0 socket appears in the runtime folder once PipeWire listens; it is polled
    // every 20 ms for up to 15 s, and a daemon that has exited ends the wait at once.
    while (!QFileInfo::exists(session_.RuntimeFolder() + "/pipewire-0")) {
        if (graph_.state() == QProcess::NotRunning || deadline.hasExpired()) {
            error = "pipewire did not come up";
            return false;
        }
        QThread::msleep(PollMs);
    }
    // On this path daemon_ is pipewire-pulse, the PulseAudio-protocol side that pactl and the
    // clients talk to.
    return StartHelper(sessionManager_, "wireplumber", {}, environment, error) &&
           StartHelper(daemon_, "pipewire-pulse", {}, environment, error);
}

void PrivateSoundServer::Stop() {
    // A frozen daemon only acts on the termination once continued, so it is thawed before
    // StopProcess waits for it.
    Thaw();
    // Clients first, then the servers in reverse order of starting; the bus goes last because the
    // session manager uses it.
    StopProcess(keeper_);
    StopProcess(daemon_);
    StopProcess(sessionManager_);
    StopProcess(graph_);
    bus_.reset();
}

// Only the protocol daemon is killed outright; on PipeWire the graph and the session manager keep
// running until Stop.
void PrivateSoundServer::Kill() {
    Thaw();
    if (daemon_.state() == QProcess::Running) {
        daemon_.kill();
        daemon_.waitForFinished(StartupMs);
    }
    StopProcess(keeper_);
}

bool PrivateSoundServer::IsRunning() const {
    return daemon_.state() == QProcess::Running;
}

// Sink inputs are playback streams; the keeper's record stream is a source output and never counts
// here.
bool PrivateSoundServer::HasPlayback() const {
    QByteArray streams;
    return Control({"list", "short", "sink-inputs"}, &streams) && !streams.trimmed().isEmpty();
}

// SIGSTOP leaves the server's socket in place while it answers nothing.
void PrivateSoundServer::Freeze() {
    if (daemon_.state() == QProcess::Running) {
        ::kill(pid_t(daemon_.processId()), SIGSTOP);
    }
}

void PrivateSoundServer::Thaw() {
    if (daemon_.state() == QProcess::Running) {
        ::kill(pid_t(daemon_.processId()), SIGCONT);
    }
}

QString PrivateSoundServer::Address() const {
    // The PulseAudio path matches the socket given to module-native-protocol-unix; pipewire-pulse
    // makes its socket below the runtime folder.
    return kind_ == SoundServerKind::PulseAudio
               ? "unix:" + session_.Root() + "/native"
               : "unix:" + session_.RuntimeFolder() + "/pulse/native";
}

QString PrivateSoundServer::MonitorSource() const {
    return QString("%1.monitor").arg(SinkName);
}

QProcessEnvironment PrivateSoundServer::ClientEnvironment() const {
    // Built on this test process's environment, not the session's, with only the server address
    // and HOME replaced.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("PULSE_SERVER", Address());
    // Clients keep a cookie below HOME; it stays in the private folder too.
    environment.insert("HOME", session_.Home());
    return environment;
}

// Lets sound libraries inside the test process itself connect to the private server.
void PrivateSoundServer::ServeThisProcess() const {
    const QProcessEnvironment client = ClientEnvironment();
    for (const char* name : {"PULSE_SERVER", "HOME"}) {
        qputenv(name, client.value(name).toLocal8Bit());
    }
}

bool PrivateSoundServer::Control(const QStringList& arguments, QByteArray* output) const {
    QProcess control;
    control.setProcessEnvironment(ClientEnvironment());
    control.setProcessChannelMode(QProcess::MergedChannels);
    control.start("pactl", arguments);
    // A run that outlasts StartupMs, crashes or exits non-zero counts as failure; any output is
    // still handed back.
    const bool succeeded = control.waitForFinished(StartupMs) &&
                           control.exitStatus() == QProcess::NormalExit && control.exitCode() == 0;
    if (output != nullptr) {
        *output = control.readAll();
    }
    return succeeded;
}

QString PrivateSoundServer::DaemonLog() const {
    QFile log(session_.Root() + "/" + daemon_.program() + ".log");
    return log.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(log.readAll()) : QString();
}

bool PrivateSoundServer::WaitForServer(QString& error) {
    const QDeadlineTimer deadline(StartupMs);
    // Retries "pactl info" every 20 ms until the server answers or its daemon exits.
    while (!Control({"info"})) {
        if (daemon_.state() == QProcess::NotRunning || deadline.hasExpired()) {
            error = "the sound server did not come up:\n" + DaemonLog();
            return false;
        }
        QThread::msleep(PollMs);
    }
    // PulseAudio loaded the null sink on its command line, so only PipeWire needs it made here.
    return kind_ == SoundServerKind::PulseAudio || MakeNullSink(error);
}

// PipeWire makes the sink's node a moment after the module has loaded; only then can it become
// the default that the clients play to.
bool PrivateSoundServer::MakeNullSink(QString& error) {
    if (!Control({"load-module", "module-null-sink", QString("sink_name=%1").arg(SinkName)})) {
        error = "cannot load the null sink:\n" + DaemonLog();
        return false;
    }
    const QDeadlineTimer deadline(StartupMs);
    // Fails until PipeWire has made the sink's node, so it is retried until then.
    while (!Control({"set-default-sink", SinkName})) {
        if (deadline.hasExpired()) {
            error = "the null sink did not appear:\n" + DaemonLog();
            return false;
        }
        QThread::msleep(PollMs);
    }
    return true;
}

// The null sink renders in blocks as long as the latency its streams ask for, up to two
// seconds. One stream with a small latency, kept connected, and one suspend and resume of the
// sink so that it takes that latency on, make it play in step with the clock.
bool PrivateSoundServer::KeepLowLatency(QString& error) {
    keeper_.setProcessEnvironment(ClientEnvironment());
    keeper_.setStandardOutputFile(QProcess::nullDevice());
    keeper_.setStandardErrorFile(QProcess::nullDevice());
    keeper_.setChildProcessModifier(DieWithParent);
    // A 10 ms record stream on the monitor; it stays connected for the server's lifetime.
    keeper_.start("parec", {"-d", MonitorSource(), "--latency-msec=10", "--raw"});
    if (!keeper_.waitForStarted(StartupMs)) {
        error = "cannot start parec: " + keeper_.errorString();
        return false;
    }
    const QDeadlineTimer deadline(StartupMs);
    for (;;) {
        QProcess list;
        list.setProcessEnvironment(ClientEnvironment());
        list.start("pactl", {"list", "short", "source-outputs"});
        // Output from the listing means a record stream is connected, which is taken as the keeper
        // having connected.
        if (list.waitForFinished(StartupMs) && !list.readAllStandardOutput().trimmed().isEmpty()) {
            break;
        }
        if (keeper_.state() == QProcess::NotRunning || deadline.hasExpired()) {
            error = "the low-latency stream did not connect";
            return false;
        }
        QThread::msleep(PollMs);
    }
    // Resuming makes the sink pick up the keeper's 10 ms latency.
    if (!Control({"suspend-sink", SinkName, "1"}) || !Control({"suspend-sink", SinkName, "0"})) {
        error = "cannot suspend and resume the sink";
        return false;
    }
    return true;
}

MonitorRecording::MonitorRecording(const PrivateSoundServer& server) : server_(server) {}

MonitorRecording::~MonitorRecording() {
    StopProcess(recorder_);
}

bool MonitorRecording::Start(QString& error) {
    // The file lives in the recording's own temporary folder, so each recording starts empty.
    const QString path = dir_.path() + "/recording.raw";
    // Straight into a file: a pipe would fill up while the test blocks in the player.
    recorder_.setProcessEnvironment(server_.ClientEnvironment());
    recorder_.setStandardOutputFile(path);
    recorder_.setStandardErrorFile(QProcess::nullDevice());
    recorder_.setChildProcessModifier(DieWithParent);
    recorder_.start("parec", {"-d", server_.MonitorSource(), "--raw", "--format=s16le",
                              QString("--rate=%1").arg(Rate), "--channels=1", "--latency-msec=10"});
    if (!recorder_.waitForStarted(StartupMs)) {
        error = "cannot start parec: " + recorder_.errorString();
        return false;
    }
    const QDeadlineTimer deadline(StartupMs);
    // The wait ends once parec has written its first bytes, so the stream is flowing when Start
    // returns.
    while (QFileInfo(path).size() == 0) {
        if (recorder_.state() == QProcess::NotRunning || deadline.hasExpired()) {
            error = "the recording did not start";
            return false;
        }
        QThread::msleep(PollMs);
    }
    return true;
}

QList<float> MonitorRecording::Stop() {
    // The recorder is ended before reading, so the file holds everything recorded.
    StopProcess(recorder_);
    return Samples();
}

QList<float> MonitorRecording::Samples() const {
    QFile file(dir_.path() + "/recording.raw");
    QList<float> samples;
    if (!file.open(QIODevice::ReadOnly)) {
        return samples;
    }
    const QByteArray bytes = file.readAll();
    samples.reserve(bytes.size() / 2);
    // Each sample is two little-endian bytes; an odd last byte is ignored. Bytes 0x00 0x80 give
    // 0x8000, that is -32768, then -1.0; 0xFF 0x7F give 32767, about 0.99997.
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) {
        const auto low = static_cast<uint8_t>(bytes[i]);
        const auto high = static_cast<uint8_t>(bytes[i + 1]);
        // The cast through uint16_t to int16_t makes values above 0x7FFF negative.
        const auto sample = static_cast<int16_t>(static_cast<uint16_t>(low | (high << 8)));
        samples << static_cast<float>(sample) / 32768.0f;
    }
    return samples;
}
