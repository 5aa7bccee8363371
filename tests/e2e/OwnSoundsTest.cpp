#include "PrivateSession.h"
#include "PrivateSoundServer.h"
#include "PrivateXServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <QtEndian>

#include <cmath>
#include <csignal>

namespace {

// A plain 16-bit mono WAVE file at 8 kHz: a 400 Hz square wave of the given amplitude (0 for
// silence) lasting half a second.
QByteArray SquareWave(qint16 amplitude) {
    constexpr quint32 Rate = 8000;
    constexpr quint32 Samples = Rate / 2;
    constexpr quint32 HalfPeriod = 10;
    QByteArray bytes;
    const auto add = [&bytes](auto value) {
        const auto little = qToLittleEndian(value);
        bytes.append(reinterpret_cast<const char*>(&little), sizeof little);
    };
    bytes.append("RIFF");
    add(quint32(36 + Samples * 2));
    bytes.append("WAVEfmt ");
    add(quint32(16));
    add(quint16(1)); // PCM
    add(quint16(1)); // mono
    add(Rate);
    add(Rate * 2);
    add(quint16(2));
    add(quint16(16));
    bytes.append("data");
    add(Samples * 2);
    for (quint32 i = 0; i < Samples; ++i) {
        add(qint16((i / HalfPeriod) % 2 == 0 ? amplitude : -amplitude));
    }
    return bytes;
}

bool WriteFile(const QString& path, const QByteArray& content) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

float Peak(const QList<float>& samples) {
    float peak = 0;
    for (const float sample : samples) {
        peak = std::max(peak, std::abs(sample));
    }
    return peak;
}

} // namespace

// A parent without root adds a sound of their own: the program, copied with sounds beside it
// that cannot be what the test hears, finds the user's sound below XDG_DATA_HOME and plays it.
class OwnSoundsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QString error;
        QVERIFY2(x_.Start(error), qPrintable(error));
    }

    void ownCorrectSoundIsPlayed_data() {
        QTest::addColumn<bool>("programHasCorrectSound");

        QTest::newRow("the program's Correct folder is empty") << false;
        QTest::newRow("the program's Correct sound is silent") << true;
    }

    void ownCorrectSoundIsPlayed() {
        QFETCH(bool, programHasCorrectSound);
        PrivateSoundServer server;
        QString error;
        QVERIFY2(server.Start(error), qPrintable(error));

        PrivateSession session;
        QVERIFY(session.IsValid());
        session.UseGermanLocale();
        session.UseXServer(x_);
        session.UseSoundServer(server);
        const QString app = session.Root() + QStringLiteral("/app/");
        const QString data = session.Root() + QStringLiteral("/data");
        session.Set(QStringLiteral("XDG_DATA_HOME"), data);
        QVERIFY(QDir().mkpath(app + QStringLiteral("SoundFiles/Correct")));
        QVERIFY(QFile::copy(QStringLiteral(KOPFQUIZ_PROGRAM), app + QStringLiteral("kopfquiz")));
        QVERIFY(QFile::copy(QStringLiteral(KOPFQUIZ_SOUND_MODULE),
                            app + QFileInfo(QStringLiteral(KOPFQUIZ_SOUND_MODULE)).fileName()));
        QVERIFY(WriteFile(app + QStringLiteral("SoundFiles/Incorrect/wrong.wav"), SquareWave(0)));
        if (programHasCorrectSound) {
            QVERIFY(WriteFile(app + QStringLiteral("SoundFiles/Correct/right.wav"), SquareWave(0)));
        }
        QVERIFY(WriteFile(data + QStringLiteral("/kopfquiz/SoundFiles/Correct/own.wav"),
                          SquareWave(12000)));
        // With both ranges this small the only exercise is 1 + 1.
        QVERIFY(session.WriteSettings("[General]\r\nOperandRange=1\r\nResultRange=2\r\n"));

        QProcess program;
        program.setProcessEnvironment(session.Environment());
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.start(app + QStringLiteral("kopfquiz"));
        QVERIFY(program.waitForStarted());
        const QString window = x_.WaitForWindow(QStringLiteral("^ kopfquiz$"));
        QVERIFY(!window.isEmpty());
        QVERIFY(x_.Xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window}));

        MonitorRecording recording(server);
        QVERIFY2(recording.Start(error), qPrintable(error));
        QVERIFY(x_.Xdotool({QStringLiteral("type"), QStringLiteral("2")}));
        QVERIFY(x_.Xdotool({QStringLiteral("key"), QStringLiteral("Return")}));
        QTest::qWait(1500);
        const float peak = Peak(recording.Stop());

        ::kill(pid_t(program.processId()), SIGTERM);
        QVERIFY(program.waitForFinished(20000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        QVERIFY2(peak > 0.1f, qPrintable(QStringLiteral("peak %1").arg(peak)));
        QVERIFY(session.ReadSettings().contains("SoundEnabled=1\r\n"));
    }

private:
    PrivateXServer x_;
};

QTEST_GUILESS_MAIN(OwnSoundsTest)
#include "OwnSoundsTest.moc"
