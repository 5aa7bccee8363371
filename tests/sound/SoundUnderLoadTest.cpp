#include "PulseSoundPlayer.h"

#include "HelperProcess.h"
#include "PrivateSoundServer.h"
#include "SoundChecks.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

namespace {

// A school computer with a browser and an update beside the program: more busy processes than
// cores, each wanting all the time it can get.
class BusyProcesses {
public:
    explicit BusyProcesses(int count) {
        for (int i = 0; i < count; ++i) {
            auto& process = *processes_.emplace_back(std::make_unique<QProcess>());
            process.setChildProcessModifier(DieWithParent);
            process.start("sh", {"-c", "while :; do :; done"});
            process.waitForStarted();
        }
    }
    ~BusyProcesses() {
        for (auto& process : processes_) {
            process->kill();
            process->waitForFinished();
        }
    }
    BusyProcesses(const BusyProcesses&) = delete;
    BusyProcesses& operator=(const BusyProcesses&) = delete;

private:
    std::vector<std::unique_ptr<QProcess>> processes_;
};

constexpr int BusyCount = 4;
constexpr int Plays = 3;
constexpr double SoundSeconds = 3.0;

QString Describe(const QList<Stretch>& stretches) {
    QStringList parts;
    for (const Stretch& stretch : stretches) {
        parts << QString("%1 s from %2 s").arg(stretch.seconds).arg(stretch.start);
    }
    return parts.join(", ");
}

} // namespace

Q_DECLARE_METATYPE(SoundServerKind)

class SoundUnderLoadTest : public QObject {
    Q_OBJECT

private slots:
    void soundsPlayWholeOnABusyMachine_data() {
        QTest::addColumn<SoundServerKind>("kind");
        QTest::newRow("PulseAudio") << SoundServerKind::PulseAudio;
        QTest::newRow("PipeWire") << SoundServerKind::PipeWire;
    }

    // A starved stream falls silent in the middle of the sound, and a learner hears two sounds
    // for one answer; each sound must come out as one unbroken stretch of its own length.
    void soundsPlayWholeOnABusyMachine() {
        QFETCH(SoundServerKind, kind);
        QTemporaryDir sounds;
        QVERIFY(sounds.isValid());
        const QString path = sounds.filePath("long.wav");
        QVERIFY(WriteTone(path, false, 44100, 2, SoundSeconds));

        PrivateSoundServer server(kind);
        QString error;
        QVERIFY2(server.Start(error), qPrintable(error));
        server.ServeThisProcess();
        PulseSoundPlayer player("kopfquiz-test");
        player.Connect();
        MonitorRecording recording(server);
        QVERIFY2(recording.Start(error), qPrintable(error));
        {
            const BusyProcesses busy(BusyCount);
            for (int play = 0; play < Plays; ++play) {
                player.PlaySync(path.toStdString());
                // A pause between the sounds keeps them apart in the recording.
                QTest::qSleep(300);
            }
        }
        const QList<Stretch> stretches =
            LoudStretches(StopAfterTheSound(recording), MonitorRecording::Rate);

        QVERIFY2(stretches.size() == Plays, qPrintable(Describe(stretches)));
        for (const Stretch& stretch : stretches) {
            QVERIFY2(qAbs(stretch.seconds - SoundSeconds) <= 0.05, qPrintable(Describe(stretches)));
        }
    }
};

QTEST_GUILESS_MAIN(SoundUnderLoadTest)
#include "SoundUnderLoadTest.moc"
