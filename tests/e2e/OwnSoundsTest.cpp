#include "ProgramCopy.h"

#include <QDir>
#include <QFile>
#include <QTest>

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

        Installation app(x_);
        app.UseSoundServer(server);
        const QString data = app.AppFolder() + QStringLiteral("/../data");
        app.Set(QStringLiteral("XDG_DATA_HOME"), QDir(data).absolutePath());
        // Sounds beside the program that cannot be what the test hears.
        app.AddSoundFile(QStringLiteral("Incorrect"), QStringLiteral("wrong.wav"),
                         SquareWaveSound(500, 0));
        if (programHasCorrectSound) {
            app.AddSoundFile(QStringLiteral("Correct"), QStringLiteral("right.wav"),
                             SquareWaveSound(500, 0));
        }
        const QString own = data + QStringLiteral("/kopfquiz/SoundFiles/Correct");
        QVERIFY(QDir().mkpath(own));
        QFile ownSound(own + QStringLiteral("/own.wav"));
        QVERIFY(ownSound.open(QIODevice::WriteOnly));
        ownSound.write(SquareWaveSound(500, 12000));
        ownSound.close();
        app.WriteSettings(OnlyOnePlusOne);
        QVERIFY(app.Start());
        QVERIFY(!app.MainWindow().isEmpty());

        const float peak = PeakAfterTheRightAnswer(app, server);

        QCOMPARE(app.Terminate(), 0);
        QVERIFY2(peak > 0.1f, qPrintable(QStringLiteral("peak %1").arg(peak)));
        QVERIFY(app.ReadSettings().contains("SoundEnabled=1\r\n"));
    }

private:
    PrivateXServer x_;
};

QTEST_GUILESS_MAIN(OwnSoundsTest)
#include "OwnSoundsTest.moc"
