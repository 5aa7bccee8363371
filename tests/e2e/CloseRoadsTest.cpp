// The real program asked to close in the phases of its close: with the box of a failed save
// open, and during a long exit sound.

#include "ProgramCopy.h"
#include "WindowManagerStandIn.h"

#include <QDir>
#include <QElapsedTimer>

#include <csignal>

namespace {

constexpr int ExitSoundMs = 6000;
// How long a sound may take to reach the server on a busy machine.
constexpr int SoundStartMs = 5000;

// The box of a failed save, captioned with the program's title.
const QString ErrorBoxName = QStringLiteral("^kopfquiz$");

} // namespace

class CloseRoadsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QString error;
        QVERIFY2(x_.Start(error), qPrintable(error));
        QVERIFY2(sound_.Start(error), qPrintable(error));
    }

    // A session that ends while the box of a failed save waits for its OK: the program ends
    // normally, and a second close request before the signal leaves the window as it is.
    void aSignalEndsTheProgramWithTheErrorBoxOpen_data() {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGHUP") << int(SIGHUP);
        QTest::newRow("SIGINT") << int(SIGINT);
    }

    void aSignalEndsTheProgramWithTheErrorBoxOpen() {
        QFETCH(int, signal);
        Installation app(x_);
        // A folder where the settings file belongs: no save can replace it.
        QVERIFY(QDir().mkpath(app.SettingsFile()));
        QVERIFY(app.Start());
        const QString window = app.MainWindow();
        QVERIFY(!window.isEmpty());
        WindowManagerStandIn standIn(x_.Display());
        QVERIFY(standIn.IsValid());

        standIn.RequestClose(window.toUInt());
        QVERIFY(!x_.WaitForWindow(ErrorBoxName).isEmpty());
        standIn.RequestClose(window.toUInt());
        QVERIFY(x_.HasWindow(MainWindowName));

        QCOMPARE(app.Terminate(signal), 0);
        QVERIFY(QFileInfo(app.SettingsFile()).isDir());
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
