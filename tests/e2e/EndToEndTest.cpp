#include "PrivateSoundServer.h"
#include "PrivateXServer.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <csignal>

namespace {

const QString MainWindowName = QStringLiteral("^ kopfquiz$");

const QByteArray FreshSettings =
    "[General]\r\nOperandRange=9\r\nResultRange=10\r\nAddEnabled=1\r\nSubEnabled=0\r\n"
    "MulEnabled=0\r\nDivEnabled=0\r\nNegEnabled=0\r\nSoundEnabled=0\r\nScoresEnabled=1\r\n"
    "ShowSettings=1\r\nOperatorCharMul=\xB7\r\nOperatorCharDiv=:\r\n\r\n"
    "[FormMain]\r\nLeft=24\r\nTop=24\r\n\r\n";

// The built program copied into a folder of its own, run with a fresh home folder on the
// test's X server.
class Installation {
public:
    explicit Installation(const PrivateXServer& x) : x_(x) {
        QDir root(dir_.path());
        root.mkpath(QStringLiteral("app"));
        root.mkpath(QStringLiteral("home"));
        root.mkpath(QStringLiteral("runtime"));
        QFile::setPermissions(dir_.path() + QStringLiteral("/runtime"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // KOPFQUIZ_INSTALLED_COMMAND runs an installed program, with its own sounds, instead.
        installedCommand_ = qEnvironmentVariable("KOPFQUIZ_INSTALLED_COMMAND");
        if (installedCommand_.isEmpty()) {
            QFile::copy(QStringLiteral(KOPFQUIZ_PROGRAM), Program());
        }

        environment_ = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"LC_ALL", "LC_NUMERIC", "XDG_CONFIG_HOME", "APPDATA",
                                 "QT_QPA_PLATFORM", "WAYLAND_DISPLAY"}) {
            environment_.remove(QString::fromLatin1(name));
        }
        environment_.insert(QStringLiteral("DISPLAY"), x.Display());
        environment_.insert(QStringLiteral("HOME"), dir_.path() + QStringLiteral("/home"));
        environment_.insert(QStringLiteral("XDG_RUNTIME_DIR"),
                            dir_.path() + QStringLiteral("/runtime"));
        environment_.insert(QStringLiteral("LANG"), QStringLiteral("de_DE.UTF-8"));
        // No sound server unless a test brings its own.
        environment_.insert(QStringLiteral("PULSE_SERVER"),
                            QStringLiteral("unix:") + dir_.path() + QStringLiteral("/none"));
    }
    ~Installation() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished();
        }
    }

    QString Program() const {
        return installedCommand_.isEmpty() ? dir_.path() + QStringLiteral("/app/kopfquiz")
                                           : installedCommand_;
    }
    QString SettingsFolder() const {
        return dir_.path() + QStringLiteral("/home/.config/Quorvane");
    }
    QString SettingsFile() const {
        return SettingsFolder() + QStringLiteral("/kopfquiz/kopfquiz.ini");
    }

    void Set(const QString& name, const QString& value) { environment_.insert(name, value); }
    void UseSoundServer(const PrivateSoundServer& server) {
        Set(QStringLiteral("PULSE_SERVER"), server.Address());
    }

    void AddSounds() {
        if (!installedCommand_.isEmpty()) {
            return;
        }
        const QString from = QStringLiteral(KOPFQUIZ_SOURCE_DIR "/resources/SoundFiles");
        for (const QString& folder : QDir(from).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            const QString to = dir_.path() + QStringLiteral("/app/SoundFiles/") + folder;
            QDir().mkpath(to);
            for (const QString& file :
                 QDir(from + QLatin1Char('/') + folder).entryList(QDir::Files)) {
                QFile::copy(from + QLatin1Char('/') + folder + QLatin1Char('/') + file,
                            to + QLatin1Char('/') + file);
            }
        }
    }

    void WriteSettings(const QByteArray& content) {
        QDir().mkpath(QFileInfo(SettingsFile()).path());
        QFile file(SettingsFile());
        if (file.open(QIODevice::WriteOnly)) {
            file.write(content);
        }
    }
    QByteArray ReadSettings() const {
        QFile file(SettingsFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    bool Start() {
        process_.setProcessEnvironment(environment_);
        process_.setProcessChannelMode(QProcess::ForwardedChannels);
        process_.start(Program(), {});
        return process_.waitForStarted();
    }

    // Waits for the main window and gives it the keyboard focus.
    QString MainWindow() const {
        const QString window = x_.WaitForWindow(MainWindowName);
        if (!window.isEmpty()) {
            x_.Xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
        }
        return window;
    }

    void Type(const QString& text) const {
        x_.Xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), text});
    }
    void Key(const QString& key) const { x_.Xdotool({QStringLiteral("key"), key}); }

    // Ends the program with a signal (SIGTERM unless told) and returns its exit code, -1 when
    // it did not exit.
    int Terminate(int signal = SIGTERM) {
        ::kill(pid_t(process_.processId()), signal);
        return Finish();
    }
    int Finish() {
        if (!process_.waitForFinished(20000) || process_.exitStatus() != QProcess::NormalExit) {
            return -1;
        }
        return process_.exitCode();
    }

private:
    const PrivateXServer& x_;
    QTemporaryDir dir_;
    QString installedCommand_;
    QProcessEnvironment environment_;
    QProcess process_;
};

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

} // namespace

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
        // With both ranges this small the only exercise is 1 + 1.
        app.WriteSettings("[General]\r\nOperandRange=1\r\nResultRange=2\r\n");
        QVERIFY(app.Start());
        QVERIFY(!app.MainWindow().isEmpty());

        MonitorRecording recording(server);
        QVERIFY2(recording.Start(error), qPrintable(error));
        app.Type(QStringLiteral("2"));
        app.Key(QStringLiteral("Return"));
        QTest::qWait(1500);
        const QList<float> samples = recording.Stop();

        float peak = 0;
        for (const float sample : samples) {
            peak = std::max(peak, std::abs(sample));
        }
        QVERIFY2(peak > 0.1f, qPrintable(QStringLiteral("peak %1").arg(peak)));
        QCOMPARE(app.Terminate(), 0);
        QVERIFY(app.ReadSettings().contains("SoundEnabled=1\r\n"));
    }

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
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), x_.Display());
        xprop.setProcessEnvironment(environment);
        xprop.start(QStringLiteral("xprop"), {QStringLiteral("-id"), window,
                                              QStringLiteral("WM_CLASS")});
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
