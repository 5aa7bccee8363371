#include "SoundModulePlayer.h"

#include "PrivateSoundServer.h"
#include "SoundChecks.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <link.h>
#include <memory>
#include <sys/stat.h>
#include <thread>

namespace {

const QString ClientName = QStringLiteral("kopfquiz-module");

// Waits until the server lists a client of that name, as a warm-up makes one without a play.
QList<int> AwaitClient(const PrivateSoundServer& server) {
    const QDeadlineTimer deadline(10000);
    QList<int> clients = ClientsNamed(server, ClientName);
    while (clients.isEmpty() && !deadline.hasExpired()) {
        QTest::qWait(50);
        clients = ClientsNamed(server, ClientName);
    }
    return clients;
}

// Where the parts of a module that the loader maps end in its file; 0 when it cannot tell.
qint64 MappedPartEnd(const QString& module) {
    QFile file(module);
    if (!file.open(QIODevice::ReadOnly)) {
        return 0;
    }
    const QByteArray bytes = file.readAll();
    ElfW(Ehdr) header{};
    if (bytes.size() < qsizetype(sizeof header)) {
        return 0;
    }
    std::memcpy(&header, bytes.constData(), sizeof header);
    qint64 end = 0;
    for (quint64 i = 0; i < header.e_phnum; ++i) {
        ElfW(Phdr) segment{};
        const quint64 at = header.e_phoff + i * sizeof segment;
        if (at + sizeof segment > quint64(bytes.size())) {
            return 0;
        }
        std::memcpy(&segment, bytes.constData() + at, sizeof segment);
        if (segment.p_type == PT_LOAD) {
            end = std::max(end, qint64(segment.p_offset + segment.p_filesz));
        }
    }
    return end;
}

} // namespace

class SoundModulePlayerTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY(sounds_.isValid());
        QString error;
        QVERIFY2(server_.Start(error), qPrintable(error));
        // The player in this process finds the private server and nothing else.
        server_.ServeThisProcess();
        QVERIFY(WriteTone(ShortSound(), false, 44100, 1, ShortSeconds));
        QVERIFY(WriteTone(LongSound(), false, 44100, 1, LongSeconds));
    }

    void cleanupTestCase() { server_.Stop(); }

    void init() { server_.Thaw(); }

    void playsThroughTheModuleOnOneConnection_data() {
        QTest::addColumn<bool>("warmUp");

        QTest::newRow("loaded by the first play") << false;
        QTest::newRow("warmed up before the first play") << true;
    }

    void playsThroughTheModuleOnOneConnection() {
        QFETCH(bool, warmUp);

        SoundModulePlayer player(SOUND_MODULE, ClientName.toStdString());
        QList<int> clients;
        if (warmUp) {
            player.WarmUp();
            clients = AwaitClient(server_);
            QCOMPARE(clients.size(), 1);
        }
        MonitorRecording recording(server_);
        QString error;
        QVERIFY2(recording.Start(error), qPrintable(error));

        player.PlaySync(ShortSound().toStdString());
        const Heard heard = Analyse(StopAfterTheSound(recording), MonitorRecording::Rate);
        player.PlaySync(ShortSound().toStdString());

        QVERIFY2(HeardTheTone(heard, ShortSeconds, error), qPrintable(error));
        if (!warmUp) {
            clients = ClientsNamed(server_, ClientName);
            QCOMPARE(clients.size(), 1);
        }
        QCOMPARE(ClientsNamed(server_, ClientName), clients);
    }

    void unusableModuleMeansSilence_data() {
        QTest::addColumn<QString>("module");
        QTest::addColumn<bool>("onLibraryPath");
        QTest::addColumn<bool>("plays");

        // The row that plays shows that the others are silent for their module's sake alone.
        QTest::newRow("the built module") << SOUND_MODULE << false << true;
        QTest::newRow("missing") << sounds_.filePath("none/kopfquiz-sound.so") << false << false;
        QTest::newRow("not a module") << NotAModule() << false << false;
        QTest::newRow("a module without the entry") << MODULE_WITHOUT_ENTRY << false << false;
        QTest::newRow("a data object under the entry's name")
            << MODULE_WITH_DATA_ENTRY << false << false;
        QTest::newRow("an entry of another version") << MODULE_OF_ANOTHER_VERSION << false << false;
        // A FIFO would block the loader's read until someone writes to it.
        QTest::newRow("a FIFO") << Fifo() << false << false;
        // A copy that was cut short, wherever the cut fell: the loader would map the missing
        // part and die on touching it.
        const qint64 size = QFileInfo(SOUND_MODULE).size();
        const qint64 mapped = MappedPartEnd(SOUND_MODULE);
        QTest::newRow("cut to 1 KiB") << CutModule(1024) << false << false;
        QTest::newRow("cut inside what the loader maps") << CutModule(mapped / 2) << false << false;
        QTest::newRow("cut after what the loader maps")
            << CutModule((mapped + size) / 2) << false << false;
        QTest::newRow("cut by its last byte") << CutModule(size - 1) << false << false;
        QTest::newRow("a bare name, found on the library path")
            << QFileInfo(SOUND_MODULE).fileName() << true << false;
    }

    // A missing, foreign or broken module costs the sound and nothing else: no crash, no wait,
    // not a word on the terminal.
    void unusableModuleMeansSilence() {
        QFETCH(QString, module);
        QFETCH(bool, onLibraryPath);
        QFETCH(bool, plays);

        QProcessEnvironment environment = server_.ClientEnvironment();
        if (onLibraryPath) {
            environment.insert("LD_LIBRARY_PATH", QFileInfo(SOUND_MODULE).absolutePath());
        }
        const ChildRun run =
            RunHelper("kq_play_through_module", {module, LongSound()}, environment);

        QVERIFY(run.finished);
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.output, QByteArray());
        QCOMPARE(run.errors, QByteArray());
        const qint64 soundMs = std::lround(LongSeconds * 1000);
        if (plays) {
            QVERIFY2(run.elapsedMs >= soundMs,
                     qPrintable(QString("returned after %1 ms").arg(run.elapsedMs)));
        } else {
            // Not a measure of speed: a player that played would take the whole sound.
            QVERIFY2(run.elapsedMs < soundMs / 2,
                     qPrintable(QString("returned after %1 ms").arg(run.elapsedMs)));
        }
    }

    void warmUpDoesNotHoldUpTheClose_data() {
        QTest::addColumn<bool>("stop");

        QTest::newRow("a termination signal comes") << true;
        QTest::newRow("the connect's deadline passes") << false;
    }

    // The window closes while the warm-up waits on a server that hangs: the player goes within a
    // second of the stop, or when the connect gives up after its deadline.
    void warmUpDoesNotHoldUpTheClose() {
        QFETCH(bool, stop);

        StopPipe pipe;
        QVERIFY(pipe.IsOpen());
        server_.Freeze();
        const Clock::time_point start = Clock::now();
        Clock::time_point stopped = start;
        {
            SoundModulePlayer player(SOUND_MODULE, ClientName.toStdString());
            player.StopPlaysWhenReadable(pipe.ReadEnd());
            player.WarmUp();
            if (stop) {
                // The stop comes while the warm-up waits on the hung server, in the middle of
                // the connect's deadline; nothing in a hung server shows that wait, so its
                // moment is set by the clock.
                QTest::qWait(500);
                stopped = Clock::now();
                pipe.Signal();
            }
        }
        const Clock::time_point end = Clock::now();
        server_.Thaw();

        const qint64 elapsedMs = MillisecondsBetween(stopped, end);
        // The connect waits 1.5 s at most; the rest is room for a busy machine.
        const qint64 limitMs = stop ? 1000 : 4000;
        QVERIFY2(elapsedMs <= limitMs, qPrintable(QString("gone after %1 ms").arg(elapsedMs)));
    }

    // A play that comes while the warm-up still waits for the server waits for it in turn, and
    // then plays on the connection the warm-up made.
    void playDuringTheWarmUpWaitsForIt() {
        MonitorRecording recording(server_);
        QString error;
        QVERIFY2(recording.Start(error), qPrintable(error));
        SoundModulePlayer player(SOUND_MODULE, ClientName.toStdString());
        server_.Freeze();
        player.WarmUp();
        // The hang lasts half a second: how long the play has to wait, not a wait for something.
        std::thread thawer([this] {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            server_.Thaw();
        });

        player.PlaySync(ShortSound().toStdString());
        thawer.join();
        const Heard heard = Analyse(StopAfterTheSound(recording), MonitorRecording::Rate);

        // A null sink let go after a stop catches up on the time it stood still, which can tear
        // a gap into the tone; what counts is that all of the tone is heard.
        const double cycles = ToneHz * ShortSeconds;
        QVERIFY2(std::fabs(heard.cycles - cycles) <= 0.05 * cycles,
                 qPrintable(QString("heard %1 periods of the tone").arg(heard.cycles)));
        QCOMPARE(ClientsNamed(server_, ClientName).size(), 1);
    }

    // A play that comes while the warm-up waits on a server that hangs: the wait for the
    // warm-up and the play's own connect share the play's time, the sound's length and the
    // grace from the call.
    void playDuringAStalledWarmUpKeepsItsTime() {
        SoundModulePlayer player(SOUND_MODULE, ClientName.toStdString());
        server_.Freeze();
        player.WarmUp();
        const Clock::time_point called = Clock::now();
        player.PlaySync(ShortSound().toStdString());
        const Clock::time_point returned = Clock::now();
        server_.Thaw();

        const qint64 elapsedMs = MillisecondsBetween(called, returned);
        // Half a second of room for a busy machine.
        const qint64 limitMs = std::lround(ShortSeconds * 1000) + 1500 + 500;
        QVERIFY2(elapsedMs <= limitMs, qPrintable(QString("returned after %1 ms").arg(elapsedMs)));
    }

private:
    static constexpr double ShortSeconds = 0.6;
    static constexpr double LongSeconds = 3.0;

    QString ShortSound() const { return sounds_.filePath("short.wav"); }
    QString LongSound() const { return sounds_.filePath("long.wav"); }
    QString NotAModule() const {
        const QString path = sounds_.filePath("text/kopfquiz-sound.so");
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        if (file.open(QIODevice::WriteOnly)) {
            file.write("not a module\n");
        }
        return path;
    }

    QString Fifo() const {
        const QString path = sounds_.filePath("fifo/kopfquiz-sound.so");
        QDir().mkpath(QFileInfo(path).absolutePath());
        mkfifo(QFile::encodeName(path).constData(), 0600);
        return path;
    }
    // A copy of the built module with only its first bytes.
    QString CutModule(qint64 bytes) const {
        const QString path = sounds_.filePath(QString("cut-%1/kopfquiz-sound.so").arg(bytes));
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile::copy(SOUND_MODULE, path);
        QFile::resize(path, bytes);
        return path;
    }

    QTemporaryDir sounds_;
    PrivateSoundServer server_;
};

QTEST_GUILESS_MAIN(SoundModulePlayerTest)
#include "SoundModulePlayerTest.moc"
