#include "FreshSettings.h"
#include "ProgramCopy.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <QtEndian>

#include <cmath>
#include <csignal>

namespace {

// Pixels of the smiley yellow inside a 19 x 19 place of the score board.
int YellowPixels(const QImage& screen, QPoint place) {
    int count = 0;
    for (int y = 0; y < 19; ++y) {
        for (int x = 0; x < 19; ++x) {
            if (screen.pixel(place + QPoint(x, y)) == qRgb(255, 255, 0)) {
                ++count;
            }
        }
    }
    return count;
}

// When the sound server hangs, as seen from the wrong answer.
enum class ServerStall { None, BeforeTheAnswer, DuringThePlay };

// A display number on which no X server listens.
QString DeadDisplay() {
    int number = 99;
    while (QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number))) {
        ++number;
    }
    return QStringLiteral(":%1").arg(number);
}

// Pixels of pure red inside a rectangle of the screen.
int RedPixels(const QImage& screen, const QRect& area) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (screen.pixel(x, y) == qRgb(255, 0, 0)) {
                ++count;
            }
        }
    }
    return count;
}

// When the recorded sound was audible: first and last loud sample, in milliseconds from the
// start of the recording; an empty range when nothing was.
QPair<qint64, qint64> AudibleSpan(const QList<float>& samples) {
    qsizetype first = -1;
    qsizetype last = -1;
    for (qsizetype i = 0; i < samples.size(); ++i) {
        if (std::abs(samples[i]) > AudibleLevel) {
            if (first < 0) {
                first = i;
            }
            last = i;
        }
    }
    const auto ms = [](qsizetype index) {
        return qint64(index) * 1000 / MonitorRecording::Rate;
    };
    return first < 0 ? QPair<qint64, qint64>(0, -1) : QPair<qint64, qint64>(ms(first), ms(last));
}

} // namespace

Q_DECLARE_METATYPE(ServerStall)

class EndToEndTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QString error;
        QVERIFY2(x_.Start(error), qPrintable(error));
    }

    void freshStartJudgesAndSavesOnSigterm() {
        Installation app(x_);
        QVERIFY(app.Start());
        const QString window = app.MainWindow();
        QVERIFY(!window.isEmpty());
        const QRect geometry = x_.Geometry(window);
        QCOMPARE(geometry.size(), QSize(467, 207));
        QCOMPARE(geometry.topLeft(), QPoint(24, 24));

        const QPoint firstWrong = geometry.topLeft() + QPoint(124, 132);
        const QPoint firstCorrect = geometry.topLeft() + QPoint(124, 97);
        QCOMPARE(YellowPixels(x_.Screenshot(), firstWrong), 0);
        // No exercise of the first start has a result above 10.
        app.Type(QStringLiteral("99"));
        app.Key(QStringLiteral("Return"));
        QTRY_VERIFY(YellowPixels(x_.Screenshot(), firstWrong) > 100);
        QCOMPARE(YellowPixels(x_.Screenshot(), firstCorrect), 0);

        QCOMPARE(app.Terminate(), 0);
        QCOMPARE(app.ReadSettings(), FreshSettings);
    }

    void terminationSignalsCloseNormally_data() {
        QTest::addColumn<int>("signal");
        QTest::newRow("session ends (SIGHUP)") << int(SIGHUP);
        QTest::newRow("interrupt (SIGINT)") << int(SIGINT);
    }

    void terminationSignalsCloseNormally() {
        QFETCH(int, signal);
        Installation app(x_);
        QVERIFY(app.Start());
        QVERIFY(!app.MainWindow().isEmpty());
        QCOMPARE(app.Terminate(signal), 0);
        QCOMPARE(app.ReadSettings(), FreshSettings);
    }

    // The window manager learns from the hints that the window cannot be resized or maximized:
    // it may move, minimize and close it, and draws a border, title, menu and minimize button.
    void windowAnnouncesItsFixedSize() {
        Installation app(x_);
        QVERIFY(app.Start());
        const QString window = app.MainWindow();
        QVERIFY(!window.isEmpty());
        constexpr quint32 functionsAndDecorations = 0x3;
        constexpr quint32 moveMinimizeClose = 0x4 | 0x8 | 0x20;
        constexpr quint32 borderTitleMenuMinimize = 0x2 | 0x8 | 0x10 | 0x20;
        QCOMPARE(x_.Property(window, QStringLiteral("_MOTIF_WM_HINTS")),
                 QList<quint32>(
                     {functionsAndDecorations, moveMinimizeClose, borderTitleMenuMinimize, 0, 0}));
        QCOMPARE(app.Terminate(), 0);
    }

    void withoutDisplayOneGermanLine_data() {
        QTest::addColumn<QString>("display");
        QTest::newRow("no DISPLAY") << QString();
        QTest::newRow("no server") << DeadDisplay();
    }

    // Without a window system to open the window on, the program says so in one German line
    // and ends with exit code 1, writing nothing.
    void withoutDisplayOneGermanLine() {
        QFETCH(QString, display);
        Installation app(x_);
        app.Unset(QStringLiteral("DISPLAY"));
        app.Unset(QStringLiteral("XDG_SESSION_TYPE"));
        if (!display.isEmpty()) {
            app.Set(QStringLiteral("DISPLAY"), display);
        }
        QVERIFY(app.Start({}, QProcess::ForwardedOutputChannel));
        QCOMPARE(app.Finish(), 1);
        const QByteArray error = app.ErrorOutput();
        QVERIFY2(error.endsWith('\n') && error.count('\n') == 1, error.constData());
        QVERIFY2(error.contains("grafische Anzeige"), error.constData());
        QCOMPARE(app.HomeContents(), QStringList());
    }

    void commandLineChangesNothing_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("window geometry")
            << QStringList{QStringLiteral("-qwindowgeometry"), QStringLiteral("300x100+600+500")};
        QTest::newRow("window title")
            << QStringList{QStringLiteral("-qwindowtitle"), QStringLiteral("Fremd")};
        QTest::newRow("style sheet")
            << QStringList{QStringLiteral("-stylesheet"), QStringLiteral(KOPFQUIZ_RED_STYLE_SHEET)};
        QTest::newRow("platform") << QStringList{QStringLiteral("-platform"),
                                                 QStringLiteral("offscreen")};
        QTest::newRow("display") << QStringList{QStringLiteral("-display"), DeadDisplay()};
        QTest::newRow("words") << QStringList{QStringLiteral("--fremd"), QStringLiteral("x")};
    }

    // The program has no command line: whatever it is given, it opens its window where the
    // settings say, in its own looks, and saves as if it had been given nothing.
    void commandLineChangesNothing() {
        QFETCH(QStringList, arguments);
        Installation app(x_);
        QVERIFY(app.Start(arguments));
        const QString window = app.MainWindow();
        QVERIFY(!window.isEmpty());
        const QRect geometry = x_.Geometry(window);
        QCOMPARE(geometry, QRect(24, 24, 467, 207));
        QCOMPARE(RedPixels(x_.Screenshot(), geometry), 0);
        QCOMPARE(app.Terminate(), 0);
        QCOMPARE(app.ReadSettings(), FreshSettings);
    }

    void secondStartUsesTheSavedFile() {
        Installation app(x_);
        QByteArray moved = FreshSettings;
        moved.replace("Left=24\r\nTop=24", "Left=100\r\nTop=50");
        moved.replace("NegEnabled=0", "NegEnabled=1");
        app.WriteSettings(moved);
        QVERIFY(app.Start());
        const QString window = app.MainWindow();
        QVERIFY(!window.isEmpty());
        QCOMPARE(x_.Geometry(window).topLeft(), QPoint(100, 50));
        QCOMPARE(app.Terminate(), 0);
        QCOMPARE(app.ReadSettings(), moved);
    }

    void listedLanguageStopsBeforeAnyWindow() {
        Installation app(x_);
        app.Set(QStringLiteral("LANG"), QStringLiteral("ru_RU.UTF-8"));
        QVERIFY(app.Start());
        const QString box = x_.WaitForWindow(QStringLiteral("^kopfquiz$"));
        QVERIFY(!box.isEmpty());
        x_.Screenshot().save(QStringLiteral("language-gate.png"));
        QVERIFY(!x_.HasWindow(MainWindowName));
        x_.Xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), box});
        app.Key(QStringLiteral("Return"));

        QCOMPARE(app.Finish(), 1);
        QVERIFY(!QFileInfo::exists(app.SettingsFolder()));
    }

    void correctAnswerSoundsOnTheSink() {
        PrivateSoundServer server;
        QString error;
        QVERIFY2(server.Start(error), qPrintable(error));

        Installation app(x_);
        app.AddSounds();
        app.UseSoundServer(server);
        app.WriteSettings(OnlyOnePlusOne);
        QVERIFY(app.Start());
        QVERIFY(!app.MainWindow().isEmpty());

        const float peak = PeakAfterTheRightAnswer(app, server);
        QVERIFY2(peak > 0.1f, qPrintable(QStringLiteral("peak %1").arg(peak)));
        QCOMPARE(app.Terminate(), 0);
        QVERIFY(app.ReadSettings().contains("SoundEnabled=1\r\n"));
    }

    void terminationDuringALongSoundSavesAtOnce_data() {
        QTest::addColumn<ServerStall>("stall");
        QTest::newRow("the server plays") << ServerStall::None;
        QTest::newRow("the server hangs before the answer") << ServerStall::BeforeTheAnswer;
        QTest::newRow("the server hangs during the play") << ServerStall::DuringThePlay;
    }

    // A ten-minute sound for a wrong answer and as the exit sound, and SIGTERM while it plays:
    // logging out must save the run's settings before the session's SIGKILL comes.
    void terminationDuringALongSoundSavesAtOnce() {
        QFETCH(ServerStall, stall);
        PrivateSoundServer server;
        QString error;
        QVERIFY2(server.Start(error), qPrintable(error));

        Installation app(x_);
        app.AddSounds();
        const QByteArray tenMinutes = SquareWaveSound(600 * 1000);
        app.ReplaceSounds(QStringLiteral("Incorrect"), tenMinutes);
        app.ReplaceSounds(QStringLiteral("Exit"), tenMinutes);
        app.UseSoundServer(server);
        QVERIFY(app.Start());
        const QString window = app.MainWindow();
        QVERIFY(!window.isEmpty());
        const QPoint firstWrong = x_.Geometry(window).topLeft() + QPoint(124, 132);

        if (stall == ServerStall::BeforeTheAnswer) {
            server.Freeze();
        }
        // No exercise of the first start has a result above 10.
        app.Type(QStringLiteral("99"));
        app.Key(QStringLiteral("Return"));
        // The answer is judged: its smiley is shown, and its sound comes next. A server that
        // hangs cannot be asked whether the sound has begun; one that plays can.
        QTRY_VERIFY(YellowPixels(x_.Screenshot(), firstWrong) > 100);
        if (stall != ServerStall::BeforeTheAnswer) {
            QTRY_VERIFY_WITH_TIMEOUT(server.HasPlayback(), 10000);
        }
        if (stall == ServerStall::DuringThePlay) {
            server.Freeze();
            // The hang lasts a while before the session ends, as a hang does: nothing to wait
            // for, since the program shows no sign of waiting on a server that no longer answers.
            QTest::qWait(500);
        }
        qint64 exitMs = 0;
        const int exitCode = app.Terminate(SIGTERM, &exitMs);
        server.Thaw();

        QCOMPARE(exitCode, 0);
        QVERIFY2(exitMs <= 1000,
                 qPrintable(QStringLiteral("exited %1 ms after SIGTERM").arg(exitMs)));
        QVERIFY(app.ReadSettings().contains("SoundEnabled=1\r\n"));
    }

    // Every signal after the first is ignored: the exit stays the normal one, the file saved.
    void aFloodOfSignalsStillEndsNormally() {
        Installation app(x_);
        QVERIFY(app.Start());
        QVERIFY(!app.MainWindow().isEmpty());
        QCOMPARE(app.TerminateRepeatedly(SIGHUP), 0);
        QCOMPARE(app.ReadSettings(), FreshSettings);
    }

    void germanKeyboardEditsAndFilters_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("keys");
        // The only exercise is 1 + 1: what the keys leave in the field is judged on Return.
        QTest::newRow("Home Delete deletes") << "12"
                                             << "Home Delete";
        QTest::newRow("Left Delete deletes") << "23"
                                             << "Left Delete";
        QTest::newRow("Shift+Home selects") << "55"
                                            << "shift+Home 2";
        QTest::newRow("acute e refused") << "2"
                                         << "dead_acute e";
        QTest::newRow("grave a refused") << "2"
                                         << "dead_grave a";
        QTest::newRow("circumflex space refused") << "2"
                                                  << "dead_circumflex space";
        QTest::newRow("circumflex 2 refused") << "2"
                                              << "dead_circumflex 2";
    }

    // Keys that type no character edit the field by its own rules; characters composed with
    // dead keys meet the same filter as typed ones.
    void germanKeyboardEditsAndFilters() {
        QFETCH(QString, typed);
        QFETCH(QString, keys);
        QVERIFY(x_.SetKeyboardLayout(QStringLiteral("de")));
        Installation app(x_);
        app.WriteSettings("[General]\r\nOperandRange=1\r\nResultRange=2\r\n");
        QVERIFY(app.Start());
        const QString window = app.MainWindow();
        QVERIFY(!window.isEmpty());
        const QPoint corner = x_.Geometry(window).topLeft();

        app.Type(typed);
        x_.Xdotool(
            QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("30")} +
            keys.split(QLatin1Char(' ')));
        app.Key(QStringLiteral("Return"));
        QTRY_VERIFY(YellowPixels(x_.Screenshot(), corner + QPoint(124, 97)) > 100);
        QCOMPARE(YellowPixels(x_.Screenshot(), corner + QPoint(124, 132)), 0);
        QCOMPARE(app.Terminate(), 0);
    }

    void verdictIsOnScreenWhileItsSoundPlays_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QPoint>("box");
        QTest::newRow("correct") << "2" << QPoint(124, 97);
        QTest::newRow("wrong") << "0" << QPoint(124, 132);
    }

    // The learner sees the smiley, then hears the sound. The sound cannot start before Return
    // is sent and lasts its full length, so a look that shows the smiley earlier than that
    // length after Return saw it before the sound was over.
    void verdictIsOnScreenWhileItsSoundPlays() {
        QFETCH(QString, answer);
        QFETCH(QPoint, box);
        PrivateSoundServer server;
        QString error;
        QVERIFY2(server.Start(error), qPrintable(error));
        Installation app(x_);
        if (app.RunsInstalledProgram()) {
            QSKIP("the installed program plays its own sounds");
        }
        constexpr int toneMs = 3000;
        const QByteArray tone = SquareWaveSound(toneMs);
        app.AddSoundFile(QStringLiteral("Correct"), QStringLiteral("tone.wav"), tone);
        app.AddSoundFile(QStringLiteral("Incorrect"), QStringLiteral("tone.wav"), tone);
        app.UseSoundServer(server);
        app.WriteSettings("[General]\r\nOperandRange=1\r\nResultRange=2\r\n");
        QVERIFY(app.Start());
        const QString window = app.MainWindow();
        QVERIFY(!window.isEmpty());
        const QPoint place = x_.Geometry(window).topLeft() + box;

        MonitorRecording recording(server);
        QVERIFY2(recording.Start(error), qPrintable(error));
        app.Type(answer);
        QElapsedTimer sinceReturn;
        sinceReturn.start();
        app.Key(QStringLiteral("Return"));
        qint64 seenAt = -1;
        while (seenAt < 0 && sinceReturn.elapsed() < toneMs) {
            if (YellowPixels(x_.Screenshot(), place) > 100) {
                seenAt = sinceReturn.elapsed();
            }
        }
        const bool ended = AwaitTheWholeSound(recording, server, toneMs + 10000);
        const QPair<qint64, qint64> sound = AudibleSpan(recording.Stop());
        QVERIFY2(ended && sound.second - sound.first > toneMs - 200,
                 qPrintable(QStringLiteral("sound %1..%2 ms").arg(sound.first).arg(sound.second)));
        QVERIFY2(seenAt >= 0 && seenAt < toneMs - 200,
                 qPrintable(QStringLiteral("smiley first seen %1 ms after Return").arg(seenAt)));
        QVERIFY(YellowPixels(x_.Screenshot(), place) > 100);
        QCOMPARE(app.Terminate(), 0);
    }

    void cleanup() { x_.SetKeyboardLayout(QStringLiteral("us")); }

    // On X11 a desktop ties a window to its menu entry by the entry's StartupWMClass.
    void windowBelongsToItsMenuEntry() {
        QString desktopFile = qEnvironmentVariable("KOPFQUIZ_DESKTOP_FILE");
        if (desktopFile.isEmpty()) {
            desktopFile =
                QStringLiteral(KOPFQUIZ_SOURCE_DIR "/resources/de.kopfquiz.kopfquiz.desktop");
        }
        QFile entry(desktopFile);
        QVERIFY(entry.open(QIODevice::ReadOnly));
        QByteArray windowClass;
        for (const QByteArray& line : entry.readAll().split('\n')) {
            if (line.startsWith("StartupWMClass=")) {
                windowClass = line.mid(line.indexOf('=') + 1);
            }
        }
        QVERIFY(!windowClass.isEmpty());

        Installation app(x_);
        QVERIFY(app.Start());
        const QString window = app.MainWindow();
        QVERIFY(!window.isEmpty());
        QProcess xprop;
        xprop.setProcessEnvironment(x_.ToolEnvironment());
        xprop.start(QStringLiteral("xprop"),
                    {QStringLiteral("-id"), window, QStringLiteral("WM_CLASS")});
        QVERIFY(xprop.waitForFinished(20000));
        // WM_CLASS(STRING) = "instance", "class"
        const QByteArray answer = xprop.readAllStandardOutput().trimmed();
        QVERIFY2(answer.endsWith(", \"" + windowClass + '"'), answer.constData());
        QCOMPARE(app.Terminate(), 0);
    }

private:
    PrivateXServer x_;
};

QTEST_GUILESS_MAIN(EndToEndTest)
#include "EndToEndTest.moc"
