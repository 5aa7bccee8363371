/*
 * Tests the sound player against a private sound server. Tone files are written with libsndfile
 * and played while a monitor recording captures the server's output, and Analyse turns that
 * recording into a length, a level and a pitch. Broken files are played by a helper program in a
 * child process, so that its exit code and terminal output can be checked. Other rows leave no
 * server to reach, stop the play through a pipe the player watches, or freeze the server from a
 * second thread, and each time measure when PlaySync returns. initTestCase has to run first,
 * because it points this process's PULSE_SERVER and HOME at the private server.
 */
#include "PulseSoundPlayer.h"

#include "FileDescriptor.h"
#include "PrivateSoundServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>

#include <chrono>
#include <cmath>
#include <fcntl.h>
#include <numbers>
#include <sndfile.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr double ToneHz = 440.0;
// A sine of amplitude 0.5 has an RMS of 0.5/√2, about 0.354. playsTheWholeSoundBeforeReturning
// asks for more than 0.8 of that, about 0.283.
constexpr float ToneAmplitude = 0.5f;
// Louder than any rounding noise, well below the tone's peaks.
constexpr float SoundThreshold = 0.1f;

// Writes a sine tone with libsndfile, as .wav (16-bit PCM) or as MPEG layer III.
bool WriteTone(const QString& path, bool mpeg, int rate, int channels, double seconds) {
    // Zeroed first, because sf_open in write mode takes the rate, channel count and format from
    // this struct.
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format =
        mpeg ? (SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III) : (SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    SNDFILE* file = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
    if (file == nullptr) {
        return false;
    }
    // Rounded to whole frames. For example, 22050 Hz for 0.8 s gives 17640 frames, and in stereo
    // that is 35280 interleaved samples.
    const auto frames = static_cast<sf_count_t>(std::lround(rate * seconds));
    std::vector<float> samples(static_cast<size_t>(frames * channels));
    for (sf_count_t frame = 0; frame < frames; ++frame) {
        const auto value =
            static_cast<float>(ToneAmplitude * std::sin(2.0 * std::numbers::pi * ToneHz *
                                                        static_cast<double>(frame) / rate));
        // Every channel of a frame carries the same sample, laid out frame by frame as
        // sf_writef_float expects.
        for (int channel = 0; channel < channels; ++channel) {
            samples[static_cast<size_t>(frame * channels + channel)] = value;
        }
    }
    const sf_count_t written = sf_writef_float(file, samples.data(), frames);
    // False on a short write as well as on a failed close, so a half-written tone never counts as
    // written.
    return sf_close(file) == 0 && written == frames;
}

// The QVERIFY and QCOMPARE here only return from this helper on failure. The test goes on unless
// its caller checks QTest::currentTestFailed, as failsQuietly does.
void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray Noise(int size) {
    QByteArray bytes(size, '\0');
    // A fixed seed, so the same bytes come out on every run. The top eight bits of the state are
    // taken, because the low bits of this kind of generator repeat with short periods.
    uint32_t state = 12345;
    for (char& byte : bytes) {
        state = state * 1103515245u + 12345u;
        byte = static_cast<char>(state >> 24);
    }
    return bytes;
}

// What a recording holds between its first and its last loud sample.
struct Heard {
    double seconds = 0;
    double rms = 0;
    double hz = 0;
};

// Looks at the span from the first to the last sample louder than SoundThreshold. It takes the RMS
// over that span and counts rises from negative to non-negative, one per period. For example, a
// one-second span of a 440 Hz tone holds about 440 rises, which gives 440 Hz.
Heard Analyse(const QList<float>& samples, int rate) {
    qsizetype first = -1;
    qsizetype last = -1;
    for (qsizetype i = 0; i < samples.size(); ++i) {
        if (std::fabs(samples[i]) > SoundThreshold) {
            if (first < 0) {
                first = i;
            }
            last = i;
        }
    }
    Heard heard;
    // With no loud sample, or only one, the result stays all zeros, and every check on it fails.
    if (first < 0 || last <= first) {
        return heard;
    }
    double energy = 0;
    int rises = 0;
    for (qsizetype i = first; i <= last; ++i) {
        energy += static_cast<double>(samples[i]) * samples[i];
        if (i > first && samples[i - 1] < 0 && samples[i] >= 0) {
            ++rises;
        }
    }
    const auto length = static_cast<double>(last - first + 1);
    heard.seconds = length / rate;
    heard.rms = std::sqrt(energy / length);
    heard.hz = rises / heard.seconds;
    return heard;
}

enum class BadFile { Missing, Bytes, CutMpeg, CutWav, Folder, Fifo };

void MakeBadFile(const QString& path, BadFile kind, const QByteArray& content) {
    switch (kind) {
    case BadFile::Missing:
        break;
    case BadFile::Bytes:
        WriteBytes(path, content);
        break;
    case BadFile::CutMpeg:
    case BadFile::CutWav: {
        // A real file with its end torn off, which the decoders complain about.
        const bool mpeg = kind == BadFile::CutMpeg;
        const QString whole = path + ".whole";
        QVERIFY(WriteTone(whole, mpeg, 44100, 1, 1.0));
        QFile file(whole);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The cut file keeps only the first 30 bytes of a one-second wav, or the first 2000 bytes
        // of a one-second mp3.
        WriteBytes(path, file.read(mpeg ? 2000 : 30));
        break;
    }
    case BadFile::Folder:
        QVERIFY(QDir().mkdir(path));
        break;
    case BadFile::Fifo:
        // Opening a FIFO for reading blocks until a writer opens it. No writer ever comes here, so
        // only the 30-second guard in PlayInChild ends a player that waits on it.
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0644), 0);
        break;
    }
}

struct ChildRun {
    bool finished = false;
    // Stays -1 when the child crashed or had to be killed.
    int exitCode = -1;
    QByteArray output;
    QByteArray errors;
    qint64 elapsedMs = 0;
};

// The player in a process of its own, so that what it writes to the terminal can be caught.
ChildRun PlayInChild(const QString& path, const QProcessEnvironment& environment) {
    QProcess child;
    child.setProcessEnvironment(environment);
    QElapsedTimer clock;
    clock.start();
    // The helper program next to the test's own executable, with the file's path as its only
    // argument.
    child.start(QCoreApplication::applicationDirPath() + "/kq_play_sound_file", {path});
    ChildRun run;
    // Only a guard against a player that hangs; the rows say what they expect of the time.
    run.finished = child.waitForFinished(30000);
    run.elapsedMs = clock.elapsed();
    // Killed after the guard runs out, then awaited, so that its exit status and output can still
    // be read.
    if (!run.finished) {
        child.kill();
        child.waitForFinished();
    }
    run.exitCode = child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
    run.output = child.readAllStandardOutput();
    run.errors = child.readAllStandardError();
    return run;
}

using Clock = std::chrono::steady_clock;

qint64 MillisecondsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(to - from).count();
}

// A pipe whose reading end the player watches; writing a byte is what a termination signal
// does to the program's own socket.
class StopPipe {
public:
    // If pipe2 fails, both ends keep their default state, and stopEndsThePlayAtOnce checks for
    // this through IsOpen.
    StopPipe() {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) == 0) {
            readEnd_ = FileDescriptor(ends[0]);
            writeEnd_ = FileDescriptor(ends[1]);
        }
    }

    bool IsOpen() const { return readEnd_.IsOpen(); }
    int ReadEnd() const { return readEnd_.Get(); }
    void Signal() const {
        const char byte = 1;
        // The result is ignored; a byte that never arrives would show up as a play that runs past
        // the one-second limit.
        [[maybe_unused]] const ssize_t written = ::write(writeEnd_.Get(), &byte, 1);
    }

private:
    FileDescriptor readEnd_;
    FileDescriptor writeEnd_;
};

// When the server is stopped, as seen from the play's start.
enum class ServerStall { None, BeforeThePlay, DuringThePlay };

// Earlier than the 1500 ms stop in stopEndsThePlayAtOnce, so in that row the server is already
// frozen when the stop comes.
constexpr auto StallDuringThePlayAfter = std::chrono::milliseconds(700);

} // namespace

// Needed so that QTest data columns and QFETCH can carry these enums.
Q_DECLARE_METATYPE(BadFile)
Q_DECLARE_METATYPE(ServerStall)

class PulseSoundPlayerTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY(sounds_.isValid());
        QString error;
        QVERIFY2(server_.Start(error), qPrintable(error));
        // The player in this process finds the private server and nothing else.
        const QProcessEnvironment client = server_.ClientEnvironment();
        // Only this process is redirected this way. The child processes get the server's client
        // environment passed to them directly.
        for (const char* name : {"PULSE_SERVER", "HOME"}) {
            qputenv(name, client.value(name).toLocal8Bit());
        }
    }

    void cleanupTestCase() { server_.Stop(); }

    void playsTheWholeSoundBeforeReturning_data() {
        QTest::addColumn<bool>("mpeg");
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("channels");
        QTest::addColumn<double>("seconds");

        QTest::newRow("wav, 44.1 kHz mono") << false << 44100 << 1 << 1.0;
        QTest::newRow("wav, 22.05 kHz stereo") << false << 22050 << 2 << 0.8;
        QTest::newRow("mp3, 44.1 kHz mono") << true << 44100 << 1 << 1.0;
        QTest::newRow("mp3, 48 kHz stereo") << true << 48000 << 2 << 0.8;
        QTest::newRow("wav, 48 kHz 6 channels") << false << 48000 << 6 << 0.8;
        QTest::newRow("wav, 48 kHz 8 channels") << false << 48000 << 8 << 0.8;
        QTest::newRow("wav, 44.1 kHz 18 channels") << false << 44100 << 18 << 0.8;
        QTest::newRow("wav, 44.1 kHz 24 channels") << false << 44100 << 24 << 0.8;
    }

    // For the 0.8 s rows, PlaySync must take at least 800 ms. The heard length must fall between
    // 0.72 and 0.88 s, and the pitch between 426.8 and 453.2 Hz.
    void playsTheWholeSoundBeforeReturning() {
        QFETCH(bool, mpeg);
        QFETCH(int, rate);
        QFETCH(int, channels);
        QFETCH(double, seconds);

        const QString path = sounds_.filePath(
            QString("tone-%1-%2.%3").arg(rate).arg(channels).arg(mpeg ? "mp3" : "wav"));
        QVERIFY(WriteTone(path, mpeg, rate, channels, seconds));
        MonitorRecording recording(server_);
        QString error;
        QVERIFY2(recording.Start(error), qPrintable(error));
        PulseSoundPlayer player("kopfquiz-test");

        QElapsedTimer clock;
        clock.start();
        player.PlaySync(path.toStdString());
        const qint64 elapsedMs = clock.elapsed();
        // Whatever the monitor still holds on its way to the recorder.
        QTest::qWait(300);
        // Analysed at the monitor's rate, since that is the rate the recording has, whatever the
        // file's own rate is.
        const Heard heard = Analyse(recording.Stop(), MonitorRecording::Rate);

        QVERIFY2(elapsedMs >= std::lround(seconds * 1000),
                 qPrintable(QString("returned after %1 ms").arg(elapsedMs)));
        QVERIFY2(std::fabs(heard.seconds - seconds) <= 0.1 * seconds,
                 qPrintable(QString("heard %1 s of sound").arg(heard.seconds)));
        QVERIFY2(heard.rms > 0.8 * ToneAmplitude / std::sqrt(2.0),
                 qPrintable(QString("heard level %1").arg(heard.rms)));
        QVERIFY2(std::fabs(heard.hz - ToneHz) <= 0.03 * ToneHz,
                 qPrintable(QString("heard %1 Hz").arg(heard.hz)));
    }

    void failsQuietly_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<BadFile>("kind");
        QTest::addColumn<QByteArray>("content");

        QByteArray damagedMpeg("\xFF\xFB\x90\x00", 4);
        damagedMpeg += Noise(5000);
        QTest::newRow("missing file") << "missing.wav" << BadFile::Missing << QByteArray();
        QTest::newRow("empty file") << "empty.wav" << BadFile::Bytes << QByteArray();
        QTest::newRow("text named .wav")
            << "text.wav" << BadFile::Bytes << QByteArray("not a sound\n");
        QTest::newRow("noise named .mp3") << "noise.mp3" << BadFile::Bytes << Noise(3000);
        QTest::newRow("damaged MPEG frames") << "damaged.mp3" << BadFile::Bytes << damagedMpeg;
        QTest::newRow("mp3 cut off") << "cut.mp3" << BadFile::CutMpeg << QByteArray();
        QTest::newRow("wav cut off in its header") << "cut.wav" << BadFile::CutWav << QByteArray();
        QTest::newRow("folder named .wav") << "folder.wav" << BadFile::Folder << QByteArray();
        QTest::newRow("FIFO named .wav") << "fifo.wav" << BadFile::Fifo << QByteArray();
    }

    void failsQuietly() {
        QFETCH(QString, name);
        QFETCH(BadFile, kind);
        QFETCH(QByteArray, content);

        const QString path = sounds_.filePath("bad-" + name);
        MakeBadFile(path, kind, content);
        // A failure while making the file only returned from MakeBadFile, so the row has to be
        // ended here.
        if (QTest::currentTestFailed()) {
            return;
        }

        const ChildRun run = PlayInChild(path, server_.ClientEnvironment());

        // Failing quietly means exiting normally with code 0 and writing nothing to either stream.
        QVERIFY(run.finished);
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.output, QByteArray());
        QCOMPARE(run.errors, QByteArray());
    }

    void withoutServerReturnsAtOnce_data() {
        QTest::addColumn<bool>("addressGiven");

        QTest::newRow("the given address has no server") << true;
        QTest::newRow("no server anywhere") << false;
    }

    void withoutServerReturnsAtOnce() {
        QFETCH(bool, addressGiven);

        constexpr double ToneSeconds = 6.0;
        const QString path = sounds_.filePath("long.wav");
        // The temporary folder lives for the whole test, so the second row reuses the tone the
        // first row wrote.
        if (!QFile::exists(path)) {
            QVERIFY(WriteTone(path, false, 44100, 1, ToneSeconds));
        }
        QTemporaryDir empty;
        QVERIFY(empty.isValid());
        // HOME and XDG_RUNTIME_DIR point at an empty folder, and the other variables that could
        // lead to a server are removed.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", empty.path());
        environment.insert("XDG_RUNTIME_DIR", empty.path());
        environment.remove("PULSE_RUNTIME_PATH");
        environment.remove("DISPLAY");
        if (addressGiven) {
            // A socket path inside the empty folder, where nothing listens.
            environment.insert("PULSE_SERVER", "unix:" + empty.path() + "/native");
        } else {
            // A system-wide server would be found anyway, and this row could not tell anything.
            if (QFile::exists("/var/run/pulse/native")) {
                QSKIP("a system-wide sound server runs on this machine");
            }
            environment.remove("PULSE_SERVER");
        }

        const ChildRun run = PlayInChild(path, environment);

        QVERIFY(run.finished);
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.output, QByteArray());
        QCOMPARE(run.errors, QByteArray());
        // Not a measure of speed: a player that waited for the sound would take all of it.
        QVERIFY2(run.elapsedMs < std::lround(ToneSeconds * 1000) / 2,
                 qPrintable(QString("returned after %1 ms").arg(run.elapsedMs)));
    }

    void stopEndsThePlayAtOnce_data() {
        QTest::addColumn<ServerStall>("stall");
        QTest::addColumn<bool>("stopBeforeThePlay");

        QTest::newRow("server plays") << ServerStall::None << false;
        QTest::newRow("server stopped before the play") << ServerStall::BeforeThePlay << false;
        QTest::newRow("server stopped during the play") << ServerStall::DuringThePlay << false;
        QTest::newRow("stop came before the play") << ServerStall::None << true;
    }

    // A termination signal during a ten-minute sound, or while the server hangs, must not keep
    // the program from closing and saving: the play ends within a second of the stop.
    void stopEndsThePlayAtOnce() {
        QFETCH(ServerStall, stall);
        QFETCH(bool, stopBeforeThePlay);

        const QString path = TenMinuteSound();
        QVERIFY(!path.isEmpty());
        StopPipe stop;
        QVERIFY(stop.IsOpen());
        PulseSoundPlayer player("kopfquiz-test");
        player.StopPlaysWhenReadable(stop.ReadEnd());
        // With a stop at 1500 ms, the play must return between 1500 and 2500 ms after its start.
        const auto stopAfter = std::chrono::milliseconds(stopBeforeThePlay ? 0 : 1500);
        if (stopBeforeThePlay) {
            stop.Signal();
        }
        if (stall == ServerStall::BeforeThePlay) {
            server_.Freeze();
        }

        const Clock::time_point start = Clock::now();
        // Starts out as start, so in the row where the stop comes before the play, the one-second
        // limit counts from the play's start.
        Clock::time_point stopped = start;
        // Captures by reference. It writes stopped, which is read only after join, and join orders
        // that write before the read.
        std::thread signaller([&] {
            if (stall == ServerStall::DuringThePlay) {
                std::this_thread::sleep_until(start + StallDuringThePlayAfter);
                server_.Freeze();
            }
            if (!stopBeforeThePlay) {
                std::this_thread::sleep_until(start + stopAfter);
                stopped = Clock::now();
                stop.Signal();
            }
        });
        player.PlaySync(path.toStdString());
        const Clock::time_point end = Clock::now();
        signaller.join();
        // Thawed after every row, including rows that never froze it, so that later tests find the
        // server answering.
        server_.Thaw();

        const qint64 afterStop = MillisecondsBetween(stopped, end);
        // Catches a play that returned on its own before the stop was sent.
        QVERIFY2(afterStop >= 0,
                 qPrintable(QString("returned %1 ms before the stop").arg(-afterStop)));
        QVERIFY2(afterStop <= 1000,
                 qPrintable(QString("returned %1 ms after the stop").arg(afterStop)));
    }

    void stalledServerReleasesAfterTheLengthAndTwoSeconds_data() {
        QTest::addColumn<ServerStall>("stall");

        QTest::newRow("stopped before the play") << ServerStall::BeforeThePlay;
        QTest::newRow("stopped during the play") << ServerStall::DuringThePlay;
    }

    void stalledServerReleasesAfterTheLengthAndTwoSeconds() {
        QFETCH(ServerStall, stall);

        constexpr double Seconds = 3.0;
        const QString path = sounds_.filePath("three-seconds.wav");
        if (!QFile::exists(path)) {
            QVERIFY(WriteTone(path, false, 44100, 1, Seconds));
        }
        PulseSoundPlayer player("kopfquiz-test");
        if (stall == ServerStall::BeforeThePlay) {
            server_.Freeze();
        }

        const Clock::time_point start = Clock::now();
        std::thread staller([&] {
            if (stall == ServerStall::DuringThePlay) {
                std::this_thread::sleep_until(start + StallDuringThePlayAfter);
                server_.Freeze();
            }
        });
        player.PlaySync(path.toStdString());
        const qint64 elapsedMs = MillisecondsBetween(start, Clock::now());
        staller.join();
        server_.Thaw();

        // For the three-second tone, the bound is 5000 ms, whether the freeze came before the play
        // or 700 ms into it.
        QVERIFY2(elapsedMs <= std::lround(Seconds * 1000) + 2000,
                 qPrintable(QString("returned after %1 ms").arg(elapsedMs)));
        // The server still plays for whoever comes next.
        QVERIFY(server_.Control({"stat"}));
    }

private:
    // Eight kilohertz keep the ten minutes small enough to write quickly.
    QString TenMinuteSound() {
        const QString path = sounds_.filePath("ten-minutes.wav");
        // 600 s at 8000 Hz mono and 16 bits is 4.8 million frames, about 9.6 MB. The file is
        // written once and reused by every row.
        if (!QFile::exists(path) && !WriteTone(path, false, 8000, 1, 600.0)) {
            return {};
        }
        return path;
    }

    // Holds every sound file of this test. It is valid or not for the whole run, which
    // initTestCase checks.
    QTemporaryDir sounds_;
    PrivateSoundServer server_;
};

QTEST_GUILESS_MAIN(PulseSoundPlayerTest)
#include "PulseSoundPlayerTest.moc"
