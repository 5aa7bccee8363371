#include "FreshSettings.h"
#include "PrivateSession.h"
#include "PrivateWaylandCompositor.h"
#include "PrivateXServer.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <csignal>

namespace {

constexpr int WaitMs = 20000;

const QByteArray StoredPosition =
    QByteArray(FreshSettings).replace("Left=24\r\nTop=24", "Left=300\r\nTop=200");

// The built program in a folder of its own with a fresh home folder, run as a Wayland client
// whose protocol log (WAYLAND_DEBUG=client) the test reads.
class WaylandRun {
public:
    explicit WaylandRun(const PrivateWaylandCompositor& compositor) {
        QFile::copy(QStringLiteral(KOPFQUIZ_PROGRAM), Program());
        session_.UseGermanLocale();
        session_.UseWaylandCompositor(compositor);
        // No desktop says what kind of session this is, unless a test does.
        session_.Unset(QStringLiteral("XDG_SESSION_TYPE"));
        session_.Unset(QStringLiteral("XDG_CURRENT_DESKTOP"));
        session_.Set(QStringLiteral("WAYLAND_DEBUG"), QStringLiteral("client"));
    }
    ~WaylandRun() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished();
        }
    }
    WaylandRun(const WaylandRun&) = delete;
    WaylandRun& operator=(const WaylandRun&) = delete;

    QString Program() const { return session_.Root() + QStringLiteral("/kopfquiz"); }
    QString SettingsFile() const { return session_.SettingsFile(); }
    void WriteSettings(const QByteArray& content) { session_.WriteSettings(content); }
    QByteArray ReadSettings() const { return session_.ReadSettings(); }

    void Set(const QString& name, const QString& value) { session_.Set(name, value); }
    void Unset(const QString& name) { session_.Unset(name); }

    bool Start() {
        process_.setProcessEnvironment(session_.Environment());
        process_.setProcessChannelMode(QProcess::ForwardedOutputChannel);
        process_.setReadChannel(QProcess::StandardError);
        process_.start(Program(), QStringList());
        return process_.waitForStarted();
    }

    // Waits until the window has a role on the compositor and has handed it a picture of itself.
    bool WaitForWindow() {
        return WaitForLog(QStringLiteral("set_app_id\\(.*wl_surface@\\d+\\.attach\\(wl_buffer@"));
    }

    // The text the program gave the window by a request of the protocol, e.g. set_app_id.
    QString Told(const char* request) const {
        const QRegularExpression told(
            QStringLiteral("xdg_toplevel@\\d+\\.%1\\(\"([^\"]*)\"\\)").arg(QLatin1String(request)));
        return told.match(QString::fromUtf8(log_)).captured(1);
    }

    // SIGTERM, as a session that ends sends it; the exit code, -1 when the program did not exit
    // in time and -2 when it crashed.
    int Terminate() {
        ::kill(pid_t(process_.processId()), SIGTERM);
        if (!process_.waitForFinished(WaitMs)) {
            return -1;
        }
        return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -2;
    }

private:
    // Waits until the protocol log holds a match of the pattern.
    bool WaitForLog(const QString& pattern) {
        const QRegularExpression expected(pattern, QRegularExpression::DotMatchesEverythingOption);
        const QDeadlineTimer deadline(WaitMs);
        while (!expected.match(QString::fromUtf8(log_)).hasMatch()) {
            if (deadline.hasExpired() ||
                !process_.waitForReadyRead(int(deadline.remainingTime()))) {
                return false;
            }
            log_ += process_.readAll();
        }
        return true;
    }

    PrivateSession session_;
    QProcess process_;
    QByteArray log_;
};

} // namespace

// The real program as a native Wayland client of Weston.
class WaylandEndToEndTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QString error;
        QVERIFY2(x_.Start(error), qPrintable(error));
        QVERIFY2(headless_.Start(error), qPrintable(error));
    }

    // A Wayland client cannot learn where its window stands: the position the file holds
    // outlives a run there, for the next run on X11.
    void storedPositionSurvivesARun() {
        WaylandRun app(headless_);
        app.WriteSettings(StoredPosition);
        QVERIFY(app.Start());
        QVERIFY(app.WaitForWindow());
        QCOMPARE(app.Terminate(), 0);
        QCOMPARE(app.ReadSettings(), StoredPosition);
    }

    void firstSaveIsTheOneOfX11() {
        WaylandRun app(headless_);
        QVERIFY(app.Start());
        QVERIFY(app.WaitForWindow());
        QCOMPARE(app.Terminate(), 0);
        QCOMPARE(app.ReadSettings(), FreshSettings);
    }

    // The compositor ties the window to the menu entry whose file name is the app id.
    void windowNamesItsMenuEntry() {
        const QString entry =
            QStringLiteral(KOPFQUIZ_SOURCE_DIR "/resources/de.kopfquiz.kopfquiz.desktop");
        QVERIFY(QFileInfo::exists(entry));
        WaylandRun app(headless_);
        QVERIFY(app.Start());
        QVERIFY(app.WaitForWindow());
        QCOMPARE(app.Told("set_app_id") + QStringLiteral(".desktop"), QFileInfo(entry).fileName());
        QCOMPARE(app.Told("set_title"), QStringLiteral(" kopfquiz"));
        QCOMPARE(app.Terminate(), 0);
    }

    void waylandDesktopNeedsNoSetting_data() {
        QTest::addColumn<QString>("sessionType");
        QTest::addColumn<QString>("desktop");
        QTest::newRow("Wayland session") << "wayland"
                                         << "KDE";
        QTest::newRow("Wayland session of GNOME") << "wayland"
                                                  << "GNOME";
        QTest::newRow("no session type") << QString() << QString();
    }

    // A Wayland desktop also serves X11 clients through its X server; the program speaks
    // Wayland there without being told.
    void waylandDesktopNeedsNoSetting() {
        QFETCH(QString, sessionType);
        QFETCH(QString, desktop);
        WaylandRun app(headless_);
        app.Unset(QStringLiteral("QT_QPA_PLATFORM"));
        app.Set(QStringLiteral("DISPLAY"), x_.Display());
        if (!sessionType.isEmpty()) {
            app.Set(QStringLiteral("XDG_SESSION_TYPE"), sessionType);
            app.Set(QStringLiteral("XDG_CURRENT_DESKTOP"), desktop);
        }
        QVERIFY(app.Start());
        QVERIFY(app.WaitForWindow());
        QVERIFY(!x_.HasWindow(QStringLiteral("kopfquiz")));
        QCOMPARE(app.Terminate(), 0);
    }

private:
    PrivateXServer x_;
    PrivateWaylandCompositor headless_;
};

QTEST_GUILESS_MAIN(WaylandEndToEndTest)
#include "WaylandEndToEndTest.moc"
