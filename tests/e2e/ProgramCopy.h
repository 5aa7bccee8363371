#pragma once

#include "PrivateSession.h"
#include "PrivateSoundServer.h"
#include "PrivateXServer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

// A user id that no account has and no process runs as, so that a process limit counts the
// program's own threads alone; 0 when none is found.
inline uid_t UnusedUserId() {
    QList<uid_t> running;
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        struct stat status {};
        if (::stat(QFile::encodeName(QStringLiteral("/proc/") + pid).constData(), &status) == 0) {
            running << status.st_uid;
        }
    }
    for (uid_t candidate = 4000000; candidate < 4001000; ++candidate) {
        if (::getpwuid(candidate) == nullptr && !running.contains(candidate)) {
            return candidate;
        }
    }
    return 0;
}

// What the end-to-end tests share: the built program copied into a private session, and the
// sounds they give it. The test's target names the program (KOPFQUIZ_PROGRAM), its sound module
// (KOPFQUIZ_SOUND_MODULE) and the source folder (KOPFQUIZ_SOURCE_DIR).

inline const QString MainWindowName = QStringLiteral("^ kopfquiz$");

// The built program copied into a folder of its own, run with a fresh home folder on the
// test's X server.
class Installation {
public:
    explicit Installation(const PrivateXServer& x) : x_(x) {
        QDir(session_.Root()).mkpath(QStringLiteral("app"));
        // KOPFQUIZ_INSTALLED_COMMAND runs an installed program, with its own sounds, instead.
        installedCommand_ = qEnvironmentVariable("KOPFQUIZ_INSTALLED_COMMAND");
        if (installedCommand_.isEmpty()) {
            QFile::copy(QStringLiteral(KOPFQUIZ_PROGRAM), Program());
            // The sound module goes where it is installed: beside the program.
            QFile::copy(QStringLiteral(KOPFQUIZ_SOUND_MODULE),
                        AppFolder() + QLatin1Char('/') +
                            QFileInfo(QStringLiteral(KOPFQUIZ_SOUND_MODULE)).fileName());
        }
        session_.UseGermanLocale();
        session_.UseXServer(x);
    }
    ~Installation() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished();
        }
    }

    QString Program() const {
        return installedCommand_.isEmpty() ? AppFolder() + QStringLiteral("/kopfquiz")
                                           : installedCommand_;
    }
    QString SettingsFolder() const { return session_.Home() + QStringLiteral("/.config/Quorvane"); }
    QString SettingsFile() const { return session_.SettingsFile(); }
    QString SystemConfigFolder() const { return session_.SystemConfigFolder(); }

    void Set(const QString& name, const QString& value) { session_.Set(name, value); }
    // The folder the program starts in, where relative paths lead.
    void StartIn(const QString& folder) { process_.setWorkingDirectory(folder); }
    void UseSoundServer(const PrivateSoundServer& server) { session_.UseSoundServer(server); }

    // A FIFO in the sound module's place: it blocks whoever opens it until someone writes.
    bool ReplaceModuleByFifo() const {
        const QString module = AppFolder() + QLatin1Char('/') +
                               QFileInfo(QStringLiteral(KOPFQUIZ_SOUND_MODULE)).fileName();
        QFile::remove(module);
        return mkfifo(QFile::encodeName(module).constData(), 0644) == 0;
    }
    void AddSounds() {
        if (!installedCommand_.isEmpty()) {
            return;
        }
        const QString from = QStringLiteral(KOPFQUIZ_SOURCE_DIR "/resources/SoundFiles");
        for (const QString& folder : QDir(from).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            const QString to = AppFolder() + QStringLiteral("/SoundFiles/") + folder;
            QDir().mkpath(to);
            for (const QString& file :
                 QDir(from + QLatin1Char('/') + folder).entryList(QDir::Files)) {
                QFile::copy(from + QLatin1Char('/') + folder + QLatin1Char('/') + file,
                            to + QLatin1Char('/') + file);
            }
        }
    }

    // Leaves the given sound as the only one in one of the sound folders.
    void ReplaceSounds(const QString& folder, const QByteArray& sound) {
        QDir dir(AppFolder() + QStringLiteral("/SoundFiles/") + folder);
        for (const QString& file : dir.entryList(QDir::Files)) {
            dir.remove(file);
        }
        AddSoundFile(folder, QStringLiteral("long.wav"), sound);
    }

    // A sound file of the test's own in one of the program's sound folders.
    void AddSoundFile(const QString& folder, const QString& name, const QByteArray& content) {
        const QString to = AppFolder() + QStringLiteral("/SoundFiles/") + folder;
        QDir().mkpath(to);
        QFile file(to + QLatin1Char('/') + name);
        if (file.open(QIODevice::WriteOnly)) {
            file.write(content);
        }
    }
    bool RunsInstalledProgram() const { return !installedCommand_.isEmpty(); }

    void WriteSettings(const QByteArray& content) { session_.WriteSettings(content); }
    QByteArray ReadSettings() const { return session_.ReadSettings(); }

    void Unset(const QString& name) { session_.Unset(name); }
    // Everything below the home folder, however deep.
    QStringList HomeContents() const {
        QStringList found;
        QDirIterator it(session_.Home(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            found << it.next();
        }
        return found;
    }

    // channels: ForwardedChannels shows what the program writes in the test's output;
    // ForwardedOutputChannel keeps its standard error for ErrorOutput.
    bool Start(const QStringList& arguments = {},
               QProcess::ProcessChannelMode channels = QProcess::ForwardedChannels) {
        process_.setProcessEnvironment(session_.Environment());
        process_.setProcessChannelMode(channels);
        process_.start(Program(), arguments);
        return process_.waitForStarted();
    }
    // Starts the program under a limit on the size of every file it writes, in blocks.
    bool StartWithFileSizeLimit(int blocks) {
        process_.setProcessEnvironment(session_.Environment());
        process_.setProcessChannelMode(QProcess::ForwardedChannels);
        process_.start(QStringLiteral("/bin/sh"),
                       {QStringLiteral("-c"),
                        QStringLiteral("ulimit -f %1 && exec \"$0\"").arg(blocks), Program()});
        return process_.waitForStarted();
    }
    // Starts the program as a user of its own (root only can), the session handed to that user,
    // under a limit on the processes and threads that user may have; its standard error is
    // kept for ErrorOutput.
    bool StartAsUserWithProcessLimit(uid_t user, int processLimit) {
        QDirIterator it(session_.Root(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        const auto handOver = [user](const QString& path) {
            return ::lchown(QFile::encodeName(path).constData(), user, gid_t(user)) == 0;
        };
        bool handedOver = handOver(session_.Root());
        while (it.hasNext()) {
            handedOver = handOver(it.next()) && handedOver;
        }
        process_.setProcessEnvironment(session_.Environment());
        process_.setProcessChannelMode(QProcess::ForwardedOutputChannel);
        const QString id = QString::number(user);
        process_.start(QStringLiteral("prlimit"),
                       {QStringLiteral("--nproc=%1").arg(processLimit), QStringLiteral("setpriv"),
                        QStringLiteral("--reuid=") + id, QStringLiteral("--regid=") + id,
                        QStringLiteral("--clear-groups"), QStringLiteral("--"), Program()});
        return handedOver && process_.waitForStarted();
    }
    // The folder the program is started in; the test's own unless set.
    void WorkIn(const QString& folder) { process_.setWorkingDirectory(folder); }
    void Signal(int signal) { ::kill(pid_t(process_.processId()), signal); }
    QByteArray ErrorOutput() { return process_.readAllStandardError(); }

    // Waits for the main window and gives it the keyboard focus.
    QString MainWindow() const { return FocusWindow(MainWindowName); }
    // Waits for a window of the program and gives it the keyboard focus.
    QString FocusWindow(const QString& name) const {
        const QString window = x_.WaitForWindow(name);
        if (!window.isEmpty()) {
            x_.Xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
        }
        return window;
    }

    void Type(const QString& text) const {
        x_.Xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), text});
    }
    void Key(const QString& key) const { x_.Xdotool({QStringLiteral("key"), key}); }

    // Ends the program with a signal (SIGTERM unless told) and returns its exit code, -1 when
    // it did not exit.
    int Terminate(int signal = SIGTERM, qint64* exitMs = nullptr) {
        QElapsedTimer clock;
        clock.start();
        ::kill(pid_t(process_.processId()), signal);
        const int code = Finish();
        if (exitMs != nullptr) {
            *exitMs = clock.elapsed();
        }
        return code;
    }
    // Sends the signal again and again, the way a desktop session in trouble may, until the
    // program has exited; returns its exit code as Finish does.
    int TerminateRepeatedly(int signal) {
        const auto pid = pid_t(process_.processId());
        QElapsedTimer clock;
        clock.start();
        bool finished = false;
        while (!finished && clock.elapsed() < 20000) {
            ::kill(pid, signal);
            finished = process_.waitForFinished(1);
        }
        return finished && process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
    }
    // The exit code once the program has ended within timeoutMs; -1 otherwise.
    int Finish(int timeoutMs = 20000) {
        if (!process_.waitForFinished(timeoutMs) || process_.exitStatus() != QProcess::NormalExit) {
            return -1;
        }
        return process_.exitCode();
    }

    // The folder the program is copied to, with its sound module and sounds.
    QString AppFolder() const { return session_.Root() + QStringLiteral("/app"); }

private:
    const PrivateXServer& x_;
    PrivateSession session_;
    QString installedCommand_;
    QProcess process_;
};

// A plain 16-bit mono WAVE file: a square wave of 400 Hz and the given amplitude (0 for silence)
// for the given time at 8 kHz.
inline QByteArray SquareWaveSound(int milliseconds, qint16 amplitude = 8000) {
    constexpr quint32 Rate = 8000;
    constexpr int HalfPeriod = 10;
    const quint32 dataBytes = quint32(milliseconds) * (Rate / 1000) * 2;
    QByteArray bytes;
    const auto add = [&bytes](auto value) {
        const auto little = qToLittleEndian(value);
        bytes.append(reinterpret_cast<const char*>(&little), sizeof little);
    };
    bytes.append("RIFF");
    add(36 + dataBytes);
    bytes.append("WAVEfmt ");
    add(quint32(16));
    add(quint16(1)); // PCM
    add(quint16(1)); // mono
    add(Rate);
    add(Rate * 2);
    add(quint16(2));
    add(quint16(16));
    bytes.append("data");
    add(dataBytes);
    const qsizetype header = bytes.size();
    for (int i = 0; i < 2 * HalfPeriod; ++i) {
        add(qint16(i < HalfPeriod ? amplitude : -amplitude));
    }
    const QByteArray period = bytes.mid(header);
    while (quint32(bytes.size() - header) < dataBytes) {
        bytes.append(period);
    }
    bytes.truncate(header + qsizetype(dataBytes));
    return bytes;
}

// A sample beyond this level is sound rather than the silence of an idle sink.
inline constexpr float AudibleLevel = 0.05F;

// The loudest sample of a recording.
inline float Peak(const QList<float>& samples) {
    float peak = 0;
    for (const float sample : samples) {
        peak = std::max(peak, std::abs(sample));
    }
    return peak;
}

// With both ranges this small the only exercise is 1 + 1.
inline const QByteArray OnlyOnePlusOne = "[General]\r\nOperandRange=1\r\nResultRange=2\r\n";

// Waits until the recording has heard a sound and the sound's stream has left the server, so
// that the recording holds all of it; gives up after timeoutMs. True when both came.
inline bool AwaitTheWholeSound(const MonitorRecording& recording, const PrivateSoundServer& server,
                               int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    return QTest::qWaitFor([&] { return Peak(recording.Samples()) > AudibleLevel; },
                           int(deadline.remainingTime())) &&
           QTest::qWaitFor([&] { return !server.HasPlayback(); }, int(deadline.remainingTime()));
}

// Answers 1 + 1 rightly while the server's sink is recorded, and returns the loudest sample of
// the sound that follows, once it has ended; -1 when nothing could be recorded.
inline float PeakAfterTheRightAnswer(const Installation& app, const PrivateSoundServer& server) {
    MonitorRecording recording(server);
    QString error;
    if (!recording.Start(error)) {
        qWarning("%s", qPrintable(error));
        return -1;
    }
    app.Type(QStringLiteral("2"));
    app.Key(QStringLiteral("Return"));
    // A sound that never comes leaves the recording silent, which the caller sees in the peak.
    if (!AwaitTheWholeSound(recording, server, 10000)) {
        qWarning("no whole sound within ten seconds of the answer");
    }
    return Peak(recording.Stop());
}
