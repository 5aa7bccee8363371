// The real program asked to close again while its close plays a long exit sound.

#include "ProgramCopy.h"
#include "WindowManagerStandIn.h"

#include <QElapsedTimer>

namespace {

constexpr int ExitSoundMs = 6000;
// How long a sound may take to reach the server on a busy machine.
constexpr int SoundStartMs = 5000;

} // namespace

class CloseRoadsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QString error;
        QVERIFY2(x_.Start(error), qPrintable(error));
        QVERIFY2(sound_.Start(error), qPrintable(error));
    }

    // A second close request while the exit sound plays: the window stays until the sound
    // has ended, as after the first.
    void aSecondCloseWaitsForTheExitSound() {
        Installation app(x_);
        app.WriteSettings(OnlyOnePlusOne);
        app.UseSoundServer(sound_);
        const QByteArray sound = SquareWaveSound(ExitSoundMs);
        app.AddSoundFile(QStringLiteral("Correct"), QStringLiteral("short.wav"), sound);
        app.AddSoundFile(QStringLiteral("Incorrect"), QStringLiteral("short.wav"), sound);
        app.AddSoundFile(QStringLiteral("Exit"), QStringLiteral("long.wav"), sound);
        QVERIFY(app.Start());
        const QString window = app.MainWindow();
        QVERIFY(!window.isEmpty());
        WindowManagerStandIn standIn(x_.Display());
        QVERIFY(standIn.IsValid());

        standIn.RequestClose(window.toUInt());
        QTRY_VERIFY_WITH_TIMEOUT(sound_.HasPlayback(), SoundStartMs);
        QElapsedTimer clock;
        clock.start();
        standIn.RequestClose(window.toUInt());
        // Long enough for the request to have been handled; well within the sound.
        QTest::qWait(1000);
        QVERIFY2(sound_.HasPlayback(), "the exit sound ended early");
        QVERIFY2(x_.HasWindow(MainWindowName), "the window went before the exit sound ended");

        QCOMPARE(app.Finish(), 0);
        QVERIFY(clock.elapsed() >= ExitSoundMs / 2);
        QVERIFY(app.ReadSettings().contains("SoundEnabled=1\r\n"));
    }

private:
    PrivateXServer x_;
    PrivateSoundServer sound_;
};

QTEST_GUILESS_MAIN(CloseRoadsTest)
#include "CloseRoadsTest.moc"
