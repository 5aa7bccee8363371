#include "PrivateSession.h"
#include "PrivateSoundServer.h"
#include "PrivateXServer.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <csignal>
#include <sys/stat.h>

namespace {

const QString MainWindowName = QStringLiteral("^ kopfquiz$");
const QString ErrorBoxName = QStringLiteral("^kopfquiz$");
// With both ranges this small the only exercise is 1 + 1.
const QByteArray OnlyOnePlusOne = "[General]\r\nOperandRange=1\r\nResultRange=2\r\n";

// What the program finds beside it in place of its sound module.
enum class ModuleFile { Built, Fifo };

// The built program in a folder of its own with its sounds, run with a fresh home folder on the
// test's X server.
class Installation {
public:
    Installation(const PrivateXServer& x, ModuleFile module) : x_(x) {
        QDir(session_.Root()).mkpath(QStringLiteral("app"));
        QFile::copy(QStringLiteral(KOPFQUIZ_PROGRAM), Folder() + QStringLiteral("/kopfquiz"));
        const QString modulePath = Folder() + QStringLiteral("/kopfquiz-sound.so");
        if (module == ModuleFile::Fifo) {
            mkfifo(QFile::encodeName(modulePath).constData(), 0644);
        } else {
            QFile::copy(QStringLiteral(KOPFQUIZ_SOUND_MODULE), modulePath);
        }
        const QString from = QStringLiteral(KOPFQUIZ_SOURCE_DIR "/resources/SoundFiles");
        for (const QString& folder : QDir(from).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            const QString to = Folder() + QStringLiteral("/SoundFiles/") + folder;
            QDir().mkpath(to);
            for (const QString& file : QDir(from + u'/' + folder).entryList(QDir::Files)) {
                QFile::copy(from + u'/' + folder + u'/' + file, to + u'/' + file);
            }
        }
        session_.UseGermanLocale();
        session_.UseXServer(x);
    }
    ~Installation() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished();
        }
    }
    Installation(const Installation&) = delete;
    Installation& operator=(const Installation&) = delete;

    PrivateSession& Session() { return session_; }

    // Starts the program under a file-size limit of that many blocks; -1 for none.
    bool Start(int fileSizeLimit = -1) {
        process_.setProcessEnvironment(session_.Environment());
        process_.setProcessChannelMode(QProcess::ForwardedChannels);
        const QString program = Folder() + QStringLiteral("/kopfquiz");
        if (fileSizeLimit < 0) {
            process_.start(program, {});
        } else {
            process_.start(QStringLiteral("/bin/sh"),
                           {QStringLiteral("-c"),
                            QStringLiteral("ulimit -f %1 && exec \"$0\"").arg(fileSizeLimit),
                            program});
        }
        return process_.waitForStarted();
    }

    // Waits for a window of the program and gives it the keyboard focus.
    QString FocusWindow(const QString& name) const {
        const QString window = x_.WaitForWindow(name);
        if (!window.isEmpty()) {
            x_.Xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
        }
        return window;
    }

    // Types the only exercise's right result and sends it off.
    void Answer() const {
        x_.Xdotool({QStringLiteral("type"), QStringLiteral("2")});
        x_.Xdotool({QStringLiteral("key"), QStringLiteral("Return")});
    }

    void Signal(int signal) { ::kill(pid_t(process_.processId()), signal); }
    // The exit code once the program has ended within timeoutMs; -1 otherwise.
    int Finish(int timeoutMs) {
        if (!process_.waitForFinished(timeoutMs) || process_.exitStatus() != QProcess::NormalExit) {
            return -1;
        }
        return process_.exitCode();
    }

private:
    QString Folder() const { return session_.Root() + QStringLiteral("/app"); }

    const PrivateXServer& x_;
    PrivateSession session_;
    QProcess process_;
};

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

        Installation app(x_, ModuleFile::Fifo);
        app.Session().UseSoundServer(server_);
        const QByteArray soundSetting = sound ? "SoundEnabled=1\r\n" : "SoundEnabled=0\r\n";
        QVERIFY(app.Session().WriteSettings(OnlyOnePlusOne + soundSetting));
        QVERIFY(app.Start());
        QVERIFY(!app.FocusWindow(MainWindowName).isEmpty());
        if (sound) {
            app.Answer();
        }
        // Time for the warm-up to reach the module, and for the answer's sound to start.
        QTest::qWait(1000);

        app.Signal(SIGTERM);
        // Not a measure of speed: a program held up by the module never ends by itself.
        QCOMPARE(app.Finish(1000), 0);
        const QByteArray saved = app.Session().ReadSettings();
        QVERIFY2(saved.contains("ResultRange=2\r\n") && saved.contains(soundSetting), saved);
    }

    // Under a file-size limit of nothing at all, every write fails, and the sound library's
    // shared memory is such a write: the program runs on, plays, and says that it could not save.
    void fileSizeLimitKillsNothing() {
        Installation app(x_, ModuleFile::Built);
        app.Session().UseSoundServer(server_);
        QVERIFY(app.Session().WriteSettings(OnlyOnePlusOne));
        QVERIFY(app.Start(0));
        QVERIFY(!app.FocusWindow(MainWindowName).isEmpty());
        MonitorRecording recording(server_);
        QString error;
        QVERIFY2(recording.Start(error), qPrintable(error));
        app.Answer();
        QTest::qWait(1500);
        const QList<float> samples = recording.Stop();
        float peak = 0;
        for (const float sample : samples) {
            peak = std::max(peak, std::abs(sample));
        }
        QVERIFY2(peak > 0.1f, qPrintable(QStringLiteral("peak %1").arg(peak)));

        app.Signal(SIGTERM);
        QVERIFY(!app.FocusWindow(ErrorBoxName).isEmpty());
        x_.Xdotool({QStringLiteral("key"), QStringLiteral("Return")});
        QCOMPARE(app.Finish(20000), 0);
        QCOMPARE(app.Session().ReadSettings(), OnlyOnePlusOne);
    }

private:
    PrivateXServer x_;
    PrivateSoundServer server_;
};

QTEST_GUILESS_MAIN(HostileSurroundingsTest)
#include "HostileSurroundingsTest.moc"
