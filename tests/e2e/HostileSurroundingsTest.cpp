#include "ProgramCopy.h"

#include <QTest>

namespace {

const QString ErrorBoxName = QStringLiteral("^kopfquiz$");

} // namespace

class HostileSurroundingsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QString error;
        QVERIFY2(x_.Start(error), qPrintable(error));
        QVERIFY2(server_.Start(error), qPrintable(error));
    }

    void cleanupTestCase() { server_.Stop(); }

    void moduleThatBlocksCostsOnlyTheSound_data() {
        QTest::addColumn<bool>("sound");

        QTest::newRow("sound on, after an answer") << true;
        QTest::newRow("sound off") << false;
    }

    // A FIFO in the sound module's place would block whoever opens it until someone writes to
    // it. The program plays nothing, and a termination signal still closes it at once, saved.
    void moduleThatBlocksCostsOnlyTheSound() {
        QFETCH(bool, sound);

        Installation app(x_);
        app.AddSounds();
        QVERIFY(app.ReplaceModuleByFifo());
        app.UseSoundServer(server_);
        const QByteArray soundSetting = sound ? "SoundEnabled=1\r\n" : "SoundEnabled=0\r\n";
        app.WriteSettings(OnlyOnePlusOne + soundSetting);
        QVERIFY(app.Start());
        QVERIFY(!app.MainWindow().isEmpty());
        if (sound) {
            app.Type(QStringLiteral("2"));
            app.Key(QStringLiteral("Return"));
        }
        // Time for the warm-up to reach the module, and for the answer's sound to start. Neither
        // shows from outside, so this wait is by the clock: on a slower machine it only gives a
        // program that blocks less of a chance to be caught, and never fails the test.
        QTest::qWait(1000);

        app.Signal(SIGTERM);
        // Not a measure of speed: a program held up by the module never ends by itself.
        QCOMPARE(app.Finish(1000), 0);
        const QByteArray saved = app.ReadSettings();
        QVERIFY2(saved.contains("ResultRange=2\r\n") && saved.contains(soundSetting), saved);
    }

    // Under a file-size limit of nothing at all, every write fails, and the sound library's
    // shared memory is such a write: the program runs on, plays, and says that it could not save.
    void fileSizeLimitKillsNothing() {
        Installation app(x_);
        app.AddSounds();
        app.UseSoundServer(server_);
        app.WriteSettings(OnlyOnePlusOne);
        QVERIFY(app.StartWithFileSizeLimit(0));
        QVERIFY(!app.MainWindow().isEmpty());
        const float peak = PeakAfterTheRightAnswer(app, server_);
        QVERIFY2(peak > 0.1f, qPrintable(QStringLiteral("peak %1").arg(peak)));

        app.Signal(SIGTERM);
        QVERIFY(!app.FocusWindow(ErrorBoxName).isEmpty());
        x_.Xdotool({QStringLiteral("key"), QStringLiteral("Return")});
        QCOMPARE(app.Finish(20000), 0);
        QCOMPARE(app.ReadSettings(), OnlyOnePlusOne);
    }

private:
    PrivateXServer x_;
    PrivateSoundServer server_;
};

QTEST_GUILESS_MAIN(HostileSurroundingsTest)
#include "HostileSurroundingsTest.moc"
