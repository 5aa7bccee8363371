#include "ProgramCopy.h"

#include <QDir>
#include <QTest>

#include <unistd.h>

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

    void processLimitEndsTheStartOrLeavesTheWindow_data() {
        QTest::addColumn<int>("processLimit");
        QTest::addColumn<bool>("window");

        QTest::newRow("no thread beside the program's own (ulimit -u 1)") << 1 << false;
        QTest::newRow("one thread beside it (ulimit -u 2)") << 2 << false;
        QTest::newRow("the toolkit's threads and no more (ulimit -u 3)") << 3 << true;
    }

    // Where the user's process limit leaves the toolkit too few threads, it would wait for
    // them for good; the program says why in German and ends. Where the toolkit has its
    // threads, the program runs without its own and closes on SIGTERM, saved. The limit holds
    // for an ordinary user only, so the program runs as a user of its own.
    void processLimitEndsTheStartOrLeavesTheWindow() {
        QFETCH(int, processLimit);
        QFETCH(bool, window);
        if (::geteuid() != 0) {
            QSKIP("only root can run the program as a user with no other process");
        }
        const uid_t user = UnusedUserId();
        QVERIFY(user != 0);

        Installation app(x_);
        app.WriteSettings(OnlyOnePlusOne);
        QVERIFY(app.StartAsUserWithProcessLimit(user, processLimit));
        if (!window) {
            // Not a measure of speed: a start that waits for a thread never ends by itself.
            QCOMPARE(app.Finish(10000), 1);
            const QString error = QString::fromUtf8(app.ErrorOutput());
            QVERIFY2(error.contains(u"keinen weiteren Thread"), qPrintable(error));
            QCOMPARE(app.ReadSettings(), OnlyOnePlusOne);
            return;
        }
        QVERIFY(!app.MainWindow().isEmpty());
        app.Type(QStringLiteral("2"));
        app.Key(QStringLiteral("Return"));
        app.Signal(SIGTERM);
        QCOMPARE(app.Finish(10000), 0);
        const QByteArray saved = app.ReadSettings();
        QVERIFY2(saved.contains("ResultRange=2\r\n") && saved.contains("[FormMain]"), saved);
    }

    // The program ignores a relative XDG_CONFIG_HOME, and the sound library, which finds its
    // cookie through it, must not create it below the folder the program was started in.
    void relativeConfigurationFolderLeavesTheWorkingFolderAlone() {
        Installation app(x_);
        app.AddSounds();
        app.UseSoundServer(server_);
        app.WriteSettings(OnlyOnePlusOne);
        const QString work = app.AppFolder() + QStringLiteral("/../work");
        QVERIFY(QDir().mkpath(work));
        app.WorkIn(work);
        app.Set(QStringLiteral("XDG_CONFIG_HOME"), QStringLiteral("rel/cfg"));
        QVERIFY(app.Start());
        QVERIFY(!app.MainWindow().isEmpty());
        const float peak = PeakAfterTheRightAnswer(app, server_);
        QVERIFY2(peak > AudibleLevel, qPrintable(QStringLiteral("peak %1").arg(peak)));

        app.Signal(SIGTERM);
        QCOMPARE(app.Finish(), 0);
        QCOMPARE(QDir(work).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList());
        const QByteArray saved = app.ReadSettings();
        QVERIFY2(saved.contains("ResultRange=2\r\n") && saved.contains("[FormMain]"), saved);
    }

private:
    PrivateXServer x_;
    PrivateSoundServer server_;
};

QTEST_GUILESS_MAIN(HostileSurroundingsTest)
#include "HostileSurroundingsTest.moc"
