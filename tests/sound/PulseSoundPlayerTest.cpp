#include "PulseSoundPlayer.h"

#include "PrivateSoundServer.h"
#include "SoundChecks.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>

#include <chrono>
#include <cmath>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray Noise(int size) {
    QByteArray bytes(size, '\0');
    uint32_t state = 12345;
    for (char& byte : bytes) {
        state = state * 1103515245u + 12345u;
        byte = static_cast<char>(state >> 24);
    }
    return bytes;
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
        WriteBytes(path, file.read(mpeg ? 2000 : 30));
        break;
    }
    case BadFile::Folder:
        QVERIFY(QDir().mkdir(path));
        break;
    case BadFile::Fifo:
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0644), 0);
        break;
    }
}

// The player in a process of its own, so that what it writes to the terminal can be caught.
ChildRun PlayInChild(const QString& path, const QProcessEnvironment& environment) {
    return RunHelper("kq_play_sound_file", {path}, environment);
}

// When the server is stopped, as seen from the play's start.
enum class ServerStall { None, BeforeThePlay, DuringThePlay };

constexpr auto StallDuringThePlayAfter = std::chrono::milliseconds(700);

} // namespace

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
        server_.ServeThisProcess();
    }

    void cleanupTestCase() { server_.Stop(); }

    // A test that ends the server leaves one running for the next.
    void cleanup() {
        if (!server_.IsRunning()) {
            QString error;
            QVERIFY2(server_.Start(error), qPrintable(error));
        }
    }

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
        const Heard heard = Analyse(StopAfterTheSound(recording), MonitorRecording::Rate);

        QVERIFY2(elapsedMs >= std::lround(seconds * 1000),
                 qPrintable(QString("returned after %1 ms").arg(elapsedMs)));
        QVERIFY2(HeardTheTone(heard, seconds, error), qPrintable(error));
    }

    // The server lists the player under one and the same connection, however often it plays.
    void playsShareOneConnection() {
        const QString path = ShortSound();
        QVERIFY(!path.isEmpty());
        PulseSoundPlayer player("kopfquiz-shared");

        player.PlaySync(path.toStdString());
        const QList<int> first = ClientsNamed(server_, "kopfquiz-shared");
        QCOMPARE(first.size(), 1);
        for (int play = 2; play <= 3; ++play) {
            player.PlaySync(path.toStdString());
            QCOMPARE(ClientsNamed(server_, "kopfquiz-shared"), first);
        }
    }

    void leavesNoStreamBehind_data() {
        QTest::addColumn<bool>("hung");

        QTest::newRow("the sound played to its end") << false;
        QTest::newRow("the server hung during the play") << true;
    }

    // The connection stays between plays, its stream does not: a stream left open would keep
    // the sound device busy while nothing plays.
    void leavesNoStreamBehind() {
        QFETCH(bool, hung);

        const QString path = SoundOf("one-second.wav", 1.0);
        QVERIFY(!path.isEmpty());
        PulseSoundPlayer player("kopfquiz-stream");
        const Clock::time_point start = Clock::now();
        std::thread staller([&] {
            if (hung) {
                std::this_thread::sleep_until(start + StallDuringThePlayAfter);
                server_.Freeze();
            }
        });
        player.PlaySync(path.toStdString());
        staller.join();
        server_.Thaw();

        QCOMPARE(ClientsNamed(server_, "kopfquiz-stream").size(), 1);
        // The server takes a moment to act on the stream's end, more after a hang.
        QTRY_VERIFY_WITH_TIMEOUT(StreamsNamed(server_, "kopfquiz-stream").isEmpty(), 5000);
    }

    void serverRestartedBetweenPlays_data() {
        QTest::addColumn<bool>("crashed");

        QTest::newRow("stopped and started again") << false;
        QTest::newRow("killed and started again") << true;
    }

    // Nobody runs the loop between plays, so the kept connection learns of the restart only when
    // the next play uses it; that play is still heard, whole.
    void serverRestartedBetweenPlays() {
        QFETCH(bool, crashed);

        constexpr double Seconds = 0.8;
        const QString path = sounds_.filePath("restart.wav");
        QVERIFY(WriteTone(path, false, 44100, 1, Seconds));
        PulseSoundPlayer player("kopfquiz-test");
        player.PlaySync(ShortSound().toStdString());
        QCOMPARE(ClientsNamed(server_, "kopfquiz-test").size(), 1);
        if (crashed) {
            server_.Kill();
        } else {
            server_.Stop();
        }
        QString error;
        QVERIFY2(server_.Start(error), qPrintable(error));
        MonitorRecording recording(server_);
        QVERIFY2(recording.Start(error), qPrintable(error));

        player.PlaySync(path.toStdString());
        const Heard heard = Analyse(StopAfterTheSound(recording), MonitorRecording::Rate);

        QVERIFY2(HeardTheTone(heard, Seconds, error), qPrintable(error));
        QCOMPARE(ClientsNamed(server_, "kopfquiz-test").size(), 1);
    }

    // A server that crashed and stays away leaves nothing to wait for: every later play
    // returns at once.
    void killedServerLetsPlaysReturnAtOnce() {
        const QString path = LongSound();
        QVERIFY(!path.isEmpty());
        PulseSoundPlayer player("kopfquiz-test");
        player.PlaySync(ShortSound().toStdString());
        server_.Kill();

        for (int play = 1; play <= 2; ++play) {
            QElapsedTimer clock;
            clock.start();
            player.PlaySync(path.toStdString());
            // Not a measure of speed: a player that waited for the sound would take all of it.
            QVERIFY2(
                clock.elapsed() < std::lround(LongSoundSeconds * 1000) / 2,
                qPrintable(QString("play %1 returned after %2 ms").arg(play).arg(clock.elapsed())));
        }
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
        if (QTest::currentTestFailed()) {
            return;
        }

        const ChildRun run = PlayInChild(path, server_.ClientEnvironment());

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

        const QString path = LongSound();
        QVERIFY(!path.isEmpty());
        QTemporaryDir empty;
        QVERIFY(empty.isValid());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", empty.path());
        environment.insert("XDG_RUNTIME_DIR", empty.path());
        environment.remove("PULSE_RUNTIME_PATH");
        environment.remove("DISPLAY");
        if (addressGiven) {
            environment.insert("PULSE_SERVER", "unix:" + empty.path() + "/native");
        } else {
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
        QVERIFY2(run.elapsedMs < std::lround(LongSoundSeconds * 1000) / 2,
                 qPrintable(QString("returned after %1 ms").arg(run.elapsedMs)));
    }

    // The run-time folder of another user, as when root connects from a desktop session: the
    // client library's complaint about it stays off the terminal too.
    void foreignRuntimeFolderStaysQuiet() {
        if (geteuid() != 0) {
            QSKIP("only root can hand a folder to another user");
        }
        const QString path = ShortSound();
        QVERIFY(!path.isEmpty());
        QTemporaryDir runtime;
        QVERIFY(runtime.isValid());
        QCOMPARE(chown(QFile::encodeName(runtime.path()).constData(), 65534, 65534), 0);
        QProcessEnvironment environment = server_.ClientEnvironment();
        environment.insert("XDG_RUNTIME_DIR", runtime.path());
        environment.remove("PULSE_SERVER");

        const ChildRun run = PlayInChild(path, environment);

        QVERIFY(run.finished);
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.errors, QByteArray());
    }

    // The player keeps quiet without muting the rest of the program: every line another thread
    // writes to standard error while the player connects and plays reaches the terminal.
    void otherThreadsKeepTheirStandardError() {
        const QString path = ShortSound();
        QVERIFY(!path.isEmpty());

        const ChildRun run =
            RunHelper("kq_play_beside_writer", {path}, server_.ClientEnvironment());

        QVERIFY(run.finished);
        QCOMPARE(run.exitCode, 0);
        const int written = run.output.trimmed().toInt();
        QVERIFY(written > 0);
        QCOMPARE(run.errors.count('\n'), written);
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
        const auto stopAfter = std::chrono::milliseconds(stopBeforeThePlay ? 0 : 1500);
        if (stopBeforeThePlay) {
            stop.Signal();
        }
        if (stall == ServerStall::BeforeThePlay) {
            server_.Freeze();
        }

        const Clock::time_point start = Clock::now();
        Clock::time_point stopped = start;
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
        server_.Thaw();

        const qint64 afterStop = MillisecondsBetween(stopped, end);
        QVERIFY2(afterStop >= 0,
                 qPrintable(QString("returned %1 ms before the stop").arg(-afterStop)));
        QVERIFY2(afterStop <= 1000,
                 qPrintable(QString("returned %1 ms after the stop").arg(afterStop)));

        // The program is closing: a later play, on the connection the first one kept, does not
        // start at all.
        const Clock::time_point later = Clock::now();
        player.PlaySync(path.toStdString());
        const qint64 laterMs = MillisecondsBetween(later, Clock::now());
        QVERIFY2(laterMs <= 1000, qPrintable(QString("a later play took %1 ms").arg(laterMs)));
    }

    // What the server holds ahead of playback goes with the stop: a learner who closes the window
    // during a sound hears it end then, not the rest of the buffer after it.
    void stopDropsWhatIsQueued() {
        const QString path = TenMinuteSound();
        QVERIFY(!path.isEmpty());
        StopPipe stop;
        QVERIFY(stop.IsOpen());
        MonitorRecording recording(server_);
        QString error;
        QVERIFY2(recording.Start(error), qPrintable(error));
        PulseSoundPlayer player("kopfquiz-test");
        player.StopPlaysWhenReadable(stop.ReadEnd());
        constexpr auto stopAfter = std::chrono::milliseconds(1500);

        std::thread signaller([&] {
            std::this_thread::sleep_for(stopAfter);
            stop.Signal();
        });
        player.PlaySync(path.toStdString());
        signaller.join();
        const Heard heard = Analyse(StopAfterTheSound(recording), MonitorRecording::Rate);

        const double stopSeconds = std::chrono::duration<double>(stopAfter).count();
        QVERIFY2(heard.seconds >= stopSeconds - 0.3 && heard.seconds <= stopSeconds + 0.15,
                 qPrintable(QString("heard %1 s of sound, stopped after %2 s")
                                .arg(heard.seconds)
                                .arg(stopSeconds)));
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

        QVERIFY2(elapsedMs <= std::lround(Seconds * 1000) + 2000,
                 qPrintable(QString("returned after %1 ms").arg(elapsedMs)));
        // The server still plays for whoever comes next.
        QVERIFY(server_.Control({"stat"}));
    }

private:
    static constexpr double LongSoundSeconds = 6.0;

    QString ShortSound() { return SoundOf("short.wav", 0.2); }
    QString LongSound() { return SoundOf("long.wav", LongSoundSeconds); }
    QString SoundOf(const QString& name, double seconds) {
        const QString path = sounds_.filePath(name);
        if (!QFile::exists(path) && !WriteTone(path, false, 44100, 1, seconds)) {
            return {};
        }
        return path;
    }

    // Eight kilohertz keep the ten minutes small enough to write quickly.
    QString TenMinuteSound() {
        const QString path = sounds_.filePath("ten-minutes.wav");
        if (!QFile::exists(path) && !WriteTone(path, false, 8000, 1, 600.0)) {
            return {};
        }
        return path;
    }

    QTemporaryDir sounds_;
    PrivateSoundServer server_;
};

QTEST_GUILESS_MAIN(PulseSoundPlayerTest)
#include "PulseSoundPlayerTest.moc"
