#include "FreshSettings.h"
#include "HelperProcess.h"
#include "PrivateSession.h"
#include "PrivateSoundServer.h"
#include "PrivateXServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

namespace {

// Generous: Orca, speech-dispatcher and the program share two cores with whatever else runs.
constexpr int HearingTimeoutMs = 60000;
constexpr int ClientTimeoutMs = 60000;
// More lines than the window has, for a review that moves up line by line.
constexpr int MaxReviewLines = 12;

// What a learner's Orca says of the exercise's sign, in German.
const QString PlusWord = QStringLiteral("plus");

// Orca's own preferences in the private home: German speech through speech-dispatcher, and the
// position of an object among its siblings spoken, as a learner who wants "2 von 4" sets it.
const QByteArray OrcaSettings = R"({
  "general": {"startingProfile": ["Default", "default"], "enablePositionSpeaking": true},
  "profiles": {"default": {"profile": ["Default", "default"], "enablePositionSpeaking": true}},
  "pronunciations": {},
  "keybindings": {}
})";

} // namespace

// The real program as a blind learner meets it: Orca reads it over a private accessibility bus
// and speaks through speech-dispatcher into a private sound server, on a private X server with
// a window manager, driven by keys alone. What is heard is what Orca asked speech-dispatcher to
// say, read from speech-dispatcher's log at its most talkative level.
class ScreenReaderTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY(session_.IsValid());
        QString error;
        QVERIFY2(x_.Start(error), qPrintable(error));
        QVERIFY2(sound_.Start(error), qPrintable(error));
        // speech-dispatcher refuses to start in a locale the C library lacks; the machine need
        // not have German generated, so the session brings its own.
        const QString locales = session_.Root() + QStringLiteral("/locale");
        QVERIFY(QDir().mkpath(locales));
        QProcess localedef;
        localedef.start(QStringLiteral("localedef"),
                        {QStringLiteral("-i"), QStringLiteral("de_DE"), QStringLiteral("-f"),
                         QStringLiteral("UTF-8"), locales + QStringLiteral("/de_DE.UTF-8")});
        QVERIFY(localedef.waitForFinished(120000));
        QVERIFY2(QFileInfo::exists(locales + QStringLiteral("/de_DE.UTF-8/LC_CTYPE")),
                 localedef.readAllStandardError().constData());

        session_.UseGermanLocale();
        session_.Set(QStringLiteral("LOCPATH"), locales);
        session_.UseXServer(x_);
        session_.UseSoundServer(sound_);
        // Orca's desktop settings stay in memory, not in a settings store of the machine's.
        session_.Set(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("memory"));
        QVERIFY2(session_.StartAccessibilityBus(error), qPrintable(error));
        QVERIFY(session_.WriteSettings(FreshSettings));

        StartWindowManager();
        StartSpeechDispatcher();
        StartOrca();
        StartProgram();
    }

    void cleanupTestCase() {
        StopProcess(program_);
        StopProcess(orca_);
        StopProcess(speech_);
        StopProcess(windowManager_);
    }

    // The window comes up with the focus in the result field: its exercise is heard with it.
    void firstExerciseIsHeardAtStart() {
        QVERIFY2(Hears(QRegularExpression(QRegularExpression::escape(ExerciseOnScreen()) +
                                          QStringLiteral(" gleich"))),
                 qPrintable(Heard().join(QLatin1Char('\n'))));
    }

    // After a right answer the verdict and the next exercise come as one, unasked.
    void rightAnswerIsFollowedByTheNextExercise() {
        const QString before = ExerciseOnScreen();
        QVERIFY(x_.Xdotool({QStringLiteral("type"), AnswerOnScreen()}));
        Keys(QStringLiteral("Return"));
        QVERIFY(QTest::qWaitFor([&] { return ExerciseOnScreen() != before; }, ClientTimeoutMs));
        QVERIFY2(Hears(QRegularExpression(QStringLiteral("Benachrichtigung richtig\\. ") +
                                          QRegularExpression::escape(ExerciseOnScreen()))),
                 qPrintable(Heard().join(QLatin1Char('\n'))));
    }

    // F6 leads to the first range button, a radio button of four; Down to the next; Space
    // chooses it, which moves the result range along and brings a new exercise: all heard. The
    // group the buttons form is passed over on the way in: each button's name tells its column.
    void rangeChosenByKeysIsHeard() {
        const qsizetype enteredAt = heardUpTo_;
        Keys(QStringLiteral("F6"));
        QVERIFY2(Hears(QRegularExpression(QStringLiteral("^Operandenbereich bis 9\\.$"))) &&
                     Hears(QRegularExpression(QStringLiteral("Radioknopf"))) &&
                     Hears(QRegularExpression(QStringLiteral("\\b1 von 4"))),
                 qPrintable(Heard().join(QLatin1Char('\n'))));
        const QStringList onTheWayIn = Heard().mid(enteredAt, heardUpTo_ - enteredAt);
        QVERIFY2(onTheWayIn.filter(QStringLiteral("Panel")).isEmpty(),
                 qPrintable(onTheWayIn.join(QLatin1Char('\n'))));
        Keys(QStringLiteral("Down"));
        QVERIFY2(Hears(QRegularExpression(QStringLiteral("Operandenbereich bis 19"))) &&
                     Hears(QRegularExpression(QStringLiteral("\\b2 von 4"))),
                 qPrintable(Heard().join(QLatin1Char('\n'))));
        Keys(QStringLiteral("Down"));
        QVERIFY(Hears(QRegularExpression(QStringLiteral("\\b3 von 4"))));

        const QString before = ExerciseOnScreen();
        Keys(QStringLiteral("space"));
        QVERIFY(QTest::qWaitFor([&] { return ExerciseOnScreen() != before; }, ClientTimeoutMs));
        QVERIFY2(Hears(QRegularExpression(
                     QStringLiteral("Benachrichtigung Ergebnisbereich bis 100\\. ") +
                     QRegularExpression::escape(ExerciseOnScreen()))),
                 qPrintable(Heard().join(QLatin1Char('\n'))));
    }

    // The Menu key on the multiplication button opens its sign menu: its name is heard, then
    // the current sign it opens on. Escape closes it and leaves the reader on the button.
    void signMenuOpensOnTheCurrentSign() {
        // From the range just chosen, the operation beside it.
        Keys(QStringLiteral("Right"));
        QVERIFY(Hears(QRegularExpression(QStringLiteral("^Multiplikation, Zeichen"))));
        Keys(QStringLiteral("Menu"));
        // Orca names a lone sign as a character: the middle dot of the default sign.
        QVERIFY2(Hears(QRegularExpression(
                     QStringLiteral("^Benachrichtigung Zeichen f\u00FCr Multiplikation\\.$"))) &&
                     Hears(QRegularExpression(QStringLiteral("Mittelpunkt\\s+ausgew\u00E4hlt"))),
                 qPrintable(Heard().join(QLatin1Char('\n'))));
        Keys(QStringLiteral("Escape"));
        QVERIFY2(Hears(QRegularExpression(QStringLiteral("^Multiplikation, Zeichen"))),
                 qPrintable(Heard().join(QLatin1Char('\n'))));
    }

    // Down and Return in the menu choose the next sign, which is confirmed; nothing leads the
    // reader back to the window while the menu is open.
    void signChosenInTheMenuIsConfirmed() {
        const qsizetype openedAt = heardUpTo_;
        Keys(QStringLiteral("Menu"));
        QVERIFY(Hears(QRegularExpression(QStringLiteral("Mittelpunkt\\s+ausgew\u00E4hlt"))));
        Keys(QStringLiteral("Down"));
        QVERIFY(Hears(QRegularExpression(QStringLiteral("^\\*$"))));
        const QStringList inTheMenu = Heard().mid(openedAt, heardUpTo_ - openedAt);
        QVERIFY2(inTheMenu.filter(QStringLiteral("Kopfquiz")).isEmpty(),
                 qPrintable(inTheMenu.join(QLatin1Char('\n'))));
        Keys(QStringLiteral("Return"));
        QVERIFY2(Hears(QRegularExpression(
                     QStringLiteral("Benachrichtigung Zeichen f\u00FCr Multiplikation: \\*"))),
                 qPrintable(Heard().join(QLatin1Char('\n'))));
    }

    // The score board's line is one line of Orca's flat review, above the focused operation,
    // named with the series the board shows: the one right answer so far.
    void scoreIsReachedByReviewKeys() {
        const QString board = BoardName();
        QCOMPARE(board, QStringLiteral("Punktetafel: 1 richtig, 0 falsch"));
        const QRegularExpression boardLine(QStringLiteral("^") + QRegularExpression::escape(board) +
                                           QStringLiteral("$"));
        // The desktop layout's "previous line", the keypad's 7 with Num Lock off, line by line
        // up to the top of the window.
        bool reached = false;
        for (int line = 0; line < MaxReviewLines && !reached; ++line) {
            const qsizetype before = Heard().size();
            Keys(QStringLiteral("KP_Home"));
            QVERIFY2(QTest::qWaitFor([&] { return Heard().size() > before; }, HearingTimeoutMs),
                     "the review said nothing");
            const QStringList said = Heard().mid(before);
            reached = std::ranges::any_of(
                said, [&](const QString& words) { return boardLine.match(words).hasMatch(); });
        }
        QVERIFY2(reached, qPrintable(Heard().join(QLatin1Char('\n'))));
    }

private:
    // A learner's desktop has a window manager, which gives the keyboard to the window as it
    // opens and back to it when a menu closes: a light one, with its settings from the private
    // home.
    void StartWindowManager() {
        windowManager_.setProcessEnvironment(session_.Environment());
        windowManager_.setProcessChannelMode(QProcess::MergedChannels);
        windowManager_.setStandardOutputFile(session_.Root() + QStringLiteral("/openbox.out"));
        windowManager_.setChildProcessModifier(DieWithParent);
        windowManager_.start(QStringLiteral("openbox"), {});
        QVERIFY(windowManager_.waitForStarted());
        // It names itself on the root window once it manages the screen.
        const auto managing = [&] {
            QProcess xprop;
            xprop.setProcessEnvironment(session_.Environment());
            xprop.start(QStringLiteral("xprop"),
                        {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
            return xprop.waitForFinished(ClientTimeoutMs) &&
                   xprop.readAllStandardOutput().contains("window id");
        };
        QVERIFY2(QTest::qWaitFor(managing, HearingTimeoutMs), "the window manager did not start");
    }

    void StartSpeechDispatcher() {
        const QString root = session_.Root();
        QVERIFY(QDir().mkpath(root + QStringLiteral("/speechd")));
        QFile config(root + QStringLiteral("/speechd/speechd.conf"));
        QVERIFY(config.open(QIODevice::WriteOnly));
        // The dummy voice: what was to be said is in the log whatever a synthesizer makes of
        // it, and its sound goes to the private server.
        const QString logs = root + QStringLiteral("/speechd-log");
        QVERIFY(QDir().mkpath(logs));
        config.write("LogLevel 5\nLogDir \"" + logs.toUtf8() +
                     "\"\n"
                     "AddModule \"dummy\" \"sd_dummy\" \"\"\n"
                     "DefaultModule dummy\n"
                     "DefaultLanguage \"de\"\n");
        config.close();
        speechLog_ = logs + QStringLiteral("/speech-dispatcher.log");
        const QString socket = root + QStringLiteral("/speechd.sock");
        speech_.setProcessEnvironment(session_.Environment());
        speech_.setProcessChannelMode(QProcess::MergedChannels);
        speech_.setStandardOutputFile(root + QStringLiteral("/speechd.out"));
        speech_.setChildProcessModifier(DieWithParent);
        speech_.start(QStringLiteral("speech-dispatcher"),
                      {QStringLiteral("--run-single"), QStringLiteral("--timeout"),
                       QStringLiteral("0"), QStringLiteral("--config-dir"),
                       root + QStringLiteral("/speechd"), QStringLiteral("--log-level"),
                       QStringLiteral("5"), QStringLiteral("--communication-method"),
                       QStringLiteral("unix_socket"), QStringLiteral("--socket-path"), socket});
        QVERIFY(speech_.waitForStarted());
        QVERIFY2(QTest::qWaitFor([&] { return QFileInfo::exists(socket); }, HearingTimeoutMs),
                 "speech-dispatcher did not open its socket");
        session_.Set(QStringLiteral("SPEECHD_ADDRESS"), QStringLiteral("unix_socket:") + socket);
    }

    void StartOrca() {
        const QString prefs = session_.Home() + QStringLiteral("/.local/share/orca");
        QVERIFY(QDir().mkpath(prefs));
        QFile settings(prefs + QStringLiteral("/user-settings.conf"));
        QVERIFY(settings.open(QIODevice::WriteOnly));
        settings.write(OrcaSettings);
        settings.close();
        orca_.setProcessEnvironment(session_.Environment());
        orca_.setProcessChannelMode(QProcess::MergedChannels);
        orca_.setStandardOutputFile(session_.Root() + QStringLiteral("/orca.out"));
        orca_.setChildProcessModifier(DieWithParent);
        orca_.start(QStringLiteral("orca"), {QStringLiteral("--debug-file"),
                                             session_.Root() + QStringLiteral("/orca.log")});
        QVERIFY(orca_.waitForStarted());
        // Orca says it is on once it listens.
        QVERIFY2(Hears(QRegularExpression(QStringLiteral("^Bildschirmleser an"))),
                 qPrintable(QStringLiteral("Orca did not start speaking:\n") + Tail("orca.out")));
    }

    void StartProgram() {
        program_.setProcessEnvironment(session_.Environment());
        program_.setProcessChannelMode(QProcess::ForwardedChannels);
        program_.start(QStringLiteral(KOPFQUIZ_PROGRAM), {});
        QVERIFY(program_.waitForStarted());
        QVERIFY(!x_.WaitForWindow(QStringLiteral("^ kopfquiz$")).isEmpty());
    }

    // The end of a log in the session's folder, for a failure's message.
    QString Tail(const char* name) const {
        QFile log(session_.Root() + QLatin1Char('/') + QLatin1String(name));
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll().right(3000))
                                             : QString();
    }

    // Everything Orca asked speech-dispatcher to say, in order, without the speech markup.
    QStringList Heard() const {
        QFile log(speechLog_);
        if (!log.open(QIODevice::ReadOnly)) {
            return {};
        }
        // A text with a line break spans lines of the log.
        static const QRegularExpression queued(
            QStringLiteral("Queueing message \\|(.*?)\\| with priority"),
            QRegularExpression::DotMatchesEverythingOption);
        static const QRegularExpression markup(QStringLiteral("<[^>]*>"));
        QStringList heard;
        for (const QRegularExpressionMatch& match :
             queued.globalMatch(QString::fromUtf8(log.readAll()))) {
            heard << match.captured(1).remove(markup).simplified();
        }
        return heard;
    }

    // Waits until something said since the last thing heard matches; true when it came.
    bool Hears(const QRegularExpression& words) {
        const bool heard = QTest::qWaitFor(
            [&] {
                const QStringList said = Heard();
                for (qsizetype line = heardUpTo_; line < said.size(); ++line) {
                    if (words.match(said[line]).hasMatch()) {
                        heardUpTo_ = line + 1;
                        return true;
                    }
                }
                return false;
            },
            HearingTimeoutMs);
        return heard;
    }

    void Keys(const QString& keys) {
        QVERIFY(x_.Xdotool(
            QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("200")} +
            keys.split(QLatin1Char(' '))));
    }

    // Every object below the application, read over the accessibility bus.
    QList<QJsonObject> Tree() {
        QProcess client;
        client.setProcessEnvironment(session_.Environment());
        client.start(QStringLiteral(ACCESSIBILITY_CLIENT), {QStringLiteral("tree")});
        if (!client.waitForFinished(ClientTimeoutMs) || client.exitCode() != 0) {
            return {};
        }
        QList<QJsonObject> objects;
        for (const QByteArray& line : client.readAllStandardOutput().split('\n')) {
            objects << QJsonDocument::fromJson(line).object();
        }
        return objects;
    }

    // The operand fields' texts, read over the accessibility bus.
    QStringList Operands() {
        const QList<QJsonObject> tree = Tree();
        if (tree.isEmpty()) {
            return {};
        }
        QString first;
        QString second;
        for (const QJsonObject& object : tree) {
            const QString name = object.value(QStringLiteral("name")).toString();
            if (name == QLatin1String("Erster Operand")) {
                first = object.value(QStringLiteral("text")).toString();
            } else if (name == QLatin1String("Zweiter Operand")) {
                second = object.value(QStringLiteral("text")).toString();
            }
        }
        return {first, second};
    }

    // The score board's line's name, read over the accessibility bus.
    QString BoardName() {
        for (const QJsonObject& object : Tree()) {
            const QString name = object.value(QStringLiteral("name")).toString();
            if (name.startsWith(QLatin1String("Punktetafel:"))) {
                return name;
            }
        }
        return {};
    }

    // The exercise on screen as the reader says it; the settings allow addition only.
    QString ExerciseOnScreen() {
        const QStringList operands = Operands();
        return operands.size() == 2
                   ? operands[0] + QLatin1Char(' ') + PlusWord + QLatin1Char(' ') + operands[1]
                   : QString();
    }

    QString AnswerOnScreen() {
        const QStringList operands = Operands();
        return operands.size() == 2 ? QString::number(operands[0].toInt() + operands[1].toInt())
                                    : QString();
    }

    PrivateSession session_;
    PrivateXServer x_;
    PrivateSoundServer sound_;
    QProcess windowManager_;
    QProcess speech_;
    QProcess orca_;
    QProcess program_;
    QString speechLog_;
    qsizetype heardUpTo_ = 0;
};

QTEST_GUILESS_MAIN(ScreenReaderTest)
#include "ScreenReaderTest.moc"
