#include "FreshSettings.h"
#include "PrivateSession.h"
#include "PrivateXServer.h"
#include "ProgramCopy.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

#include <csignal>
#include <memory>

namespace {

constexpr int ClientTimeoutMs = 60000;
// A feedback sound of a learner's own, long enough to be read during.
constexpr int LongSoundMs = 6000;
// How long an answer's sound may take to reach the server on a busy machine.
constexpr int SoundStartMs = 5000;
// What a screen reader may take to read something without the learner waiting for it.
constexpr double PromptSeconds = 0.5;

// One object as a screen reader meets it.
struct Accessible {
    QString Role;
    QString Name;
    QString Description;
    QStringList States;
    QStringList Actions;
    QString Text;

    static Accessible FromJson(const QByteArray& line) {
        const QJsonObject object = QJsonDocument::fromJson(line).object();
        return {object.value(QStringLiteral("role")).toString(),
                object.value(QStringLiteral("name")).toString(),
                object.value(QStringLiteral("description")).toString(),
                object.value(QStringLiteral("states")).toVariant().toStringList(),
                object.value(QStringLiteral("actions")).toVariant().toStringList(),
                object.value(QStringLiteral("text")).toString()};
    }
    bool Is(const char* state) const { return States.contains(QLatin1String(state)); }
    QString Show() const {
        return QStringLiteral("%1 \"%2\" [%3]").arg(Role, Name, States.join(QLatin1Char(' ')));
    }
};

} // namespace

// The real program on a private X server and a private session bus with its accessibility bus,
// read by accessibility-client.py as a screen reader reads it.
class AccessibilityTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QString error;
        QVERIFY2(x_.Start(error), qPrintable(error));
    }

    void init() {
        session_ = std::make_unique<PrivateSession>();
        QVERIFY(session_->IsValid());
        QVERIFY(session_->WriteSettings(FreshSettings));
        session_->UseGermanLocale();
        session_->UseXServer(x_);
        QString error;
        QVERIFY2(session_->StartAccessibilityBus(error), qPrintable(error));

        program_.setProcessEnvironment(session_->Environment());
        program_.setProcessChannelMode(QProcess::ForwardedChannels);
        program_.start(QStringLiteral(KOPFQUIZ_PROGRAM), {});
        QVERIFY(program_.waitForStarted());
        window_ = x_.WaitForWindow(QStringLiteral("^ kopfquiz$"));
        QVERIFY(!window_.isEmpty());
    }

    void cleanup() {
        if (program_.state() != QProcess::NotRunning) {
            program_.kill();
            program_.waitForFinished();
        }
        session_.reset();
    }

    // Every object, shown or hidden, has a name: a screen reader says nothing of a nameless one.
    void everyObjectIsNamed() {
        const QList<Accessible> objects = Tree();
        QVERIFY(!objects.isEmpty());
        QStringList nameless;
        for (const Accessible& object : objects) {
            if (object.Name.trimmed().isEmpty()) {
                nameless << object.Show();
            }
        }
        QVERIFY2(nameless.isEmpty(), qPrintable(nameless.join(QLatin1Char('\n'))));
    }

    void controlsAreSpokenByWhatTheyDo_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<bool>("showing");

        QTest::newRow("first operand") << "Erster Operand"
                                       << "text" << false << true;
        QTest::newRow("window") << "Kopfquiz"
                                << "frame" << false << true;
        QTest::newRow("operator by its word") << "plus"
                                              << "label" << false << true;
        QTest::newRow("equal sign") << "gleich"
                                    << "label" << false << true;
        QTest::newRow("result") << "Ergebnis"
                                << "text" << false << true;
        QTest::newRow("pressed range") << "Operandenbereich bis 9"
                                       << "radio button" << true << true;
        QTest::newRow("released range") << "Ergebnisbereich bis 100"
                                        << "radio button" << false << true;
        QTest::newRow("range column") << "Operandenbereich bis"
                                      << "filler" << false << true;
        QTest::newRow("pressed operation") << "Addition"
                                           << "check box" << true << true;
        QTest::newRow("released operation with its sign") << "Division, Zeichen :"
                                                          << "check box" << false << true;
        QTest::newRow("negative numbers") << "Negative Zahlen"
                                          << "check box" << false << true;
        QTest::newRow("score board") << "Punktetafel"
                                     << "check box" << true << true;
        QTest::newRow("settings") << "Einstellungen"
                                  << "check box" << true << true;
        QTest::newRow("digit") << "Ziffer 7"
                               << "push button" << false << true;
        QTest::newRow("minus key") << "Minus"
                                   << "push button" << false << true;
        QTest::newRow("backspace key") << "Zur\u00FCck"
                                       << "push button" << false << true;
        QTest::newRow("enter key") << "Enter, Eingabe abschlie\u00DFen"
                                   << "push button" << false << true;
        QTest::newRow("empty correct place") << "Platz 3: richtig"
                                             << "image" << false << false;
        QTest::newRow("empty wrong place") << "Platz 9: falsch"
                                           << "image" << false << false;
    }
    void controlsAreSpokenByWhatTheyDo() {
        QFETCH(QString, name);
        QFETCH(QString, role);
        QFETCH(bool, checked);
        QFETCH(bool, showing);

        const Accessible object = Find(Tree(), name);
        QCOMPARE(object.Role, role);
        QCOMPARE(object.Is("checked"), checked);
        QCOMPARE(object.Is("showing"), showing);
    }

    // The result field, which has the focus, tells the whole exercise, and the next one after a
    // right answer.
    void resultFieldDescribesTheExercise() {
        const auto described = [this] {
            const QList<Accessible> objects = Tree();
            const QString exercise =
                QStringLiteral("%1 plus %2 gleich")
                    .arg(Find(objects, QStringLiteral("Erster Operand")).Text,
                         Find(objects, QStringLiteral("Zweiter Operand")).Text);
            return qMakePair(Find(objects, QStringLiteral("Ergebnis")).Description, exercise);
        };
        const auto [before, exerciseBefore] = described();
        QCOMPARE(before, exerciseBefore);

        const QList<Accessible> objects = Tree();
        const int sum = Find(objects, QStringLiteral("Erster Operand")).Text.toInt() +
                        Find(objects, QStringLiteral("Zweiter Operand")).Text.toInt();
        QVERIFY(x_.Xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window_}));
        QVERIFY(x_.Xdotool({QStringLiteral("type"), QString::number(sum)}));
        QVERIFY(x_.Xdotool({QStringLiteral("key"), QStringLiteral("Return")}));
        QVERIFY(QTest::qWaitFor(
            [this] { return Find(Tree(), QStringLiteral("Platz 1: richtig")).Is("showing"); },
            ClientTimeoutMs));
        const auto [after, exerciseAfter] = described();
        QCOMPARE(after, exerciseAfter);
    }

    // A speed button's toggle action runs the click as the mouse does.
    void speedButtonTogglesThroughItsAction_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("savedSetting");

        QTest::newRow("negative numbers on") << "Negative Zahlen" << QByteArray("NegEnabled=1");
        QTest::newRow("score board off") << "Punktetafel" << QByteArray("ScoresEnabled=0");
        QTest::newRow("settings off") << "Einstellungen" << QByteArray("ShowSettings=0");
        QTest::newRow("second operation on") << "Subtraktion" << QByteArray("SubEnabled=1");
        QTest::newRow("range moves the other column")
            << "Operandenbereich bis 99" << QByteArray("ResultRange=100");
    }
    void speedButtonTogglesThroughItsAction() {
        QFETCH(QString, name);
        QFETCH(QByteArray, savedSetting);

        const bool before = Find(Tree(), name).Is("checked");
        Client({QStringLiteral("do"), name, QStringLiteral("Toggle")});
        QVERIFY2(QTest::qWaitFor([&] { return Find(Tree(), name).Is("checked") != before; },
                                 ClientTimeoutMs),
                 "the button's state did not change");

        ::kill(pid_t(program_.processId()), SIGTERM);
        QVERIFY(program_.waitForFinished(20000));
        const QByteArray saved = session_->ReadSettings();
        QVERIFY2(saved.contains(savedSetting + "\r\n"), saved.constData());
    }

    // An answer's smiley is a notification that shows: a screen reader speaks its name.
    void verdictIsAnnounced_data() {
        QTest::addColumn<int>("answersBefore");
        QTest::addColumn<bool>("boardOff");
        QTest::addColumn<int>("offset"); // from the right result; -1 for an empty Enter
        QTest::addColumn<QString>("announcement");

        QTest::newRow("first answer, right") << 0 << false << 0 << "richtig";
        QTest::newRow("first answer, wrong") << 0 << false << 1 << "falsch";
        // The tenth answer starts a new series on place 1, which the ninth left shown.
        QTest::newRow("tenth answer") << 9 << false << 1 << "falsch";
        QTest::newRow("score board off") << 0 << true << 0 << "richtig";
        QTest::newRow("empty Enter") << 0 << false << -1 << "ERROR: keine Antwort";
    }
    // Every verdict is one notification that shows, with the board on or off: a screen reader
    // speaks its name.
    void verdictIsAnnounced() {
        QFETCH(int, answersBefore);
        QFETCH(bool, boardOff);
        QFETCH(int, offset);
        QFETCH(QString, announcement);

        const QList<Accessible> objects = Tree();
        const int sum = Find(objects, QStringLiteral("Erster Operand")).Text.toInt() +
                        Find(objects, QStringLiteral("Zweiter Operand")).Text.toInt();
        if (boardOff) {
            Client({QStringLiteral("do"), QStringLiteral("Punktetafel"), QStringLiteral("Toggle")});
        }
        QVERIFY(x_.Xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window_}));
        // Wrong answers keep the exercise, and without sound nothing locks the input after them.
        for (int answer = 0; answer < answersBefore; ++answer) {
            QVERIFY(x_.Xdotool({QStringLiteral("type"), QString::number(sum + 1)}));
            QVERIFY(x_.Xdotool({QStringLiteral("key"), QStringLiteral("Return")}));
        }
        // The last of them on the board: all are judged before the listening starts.
        if (answersBefore > 0) {
            const QString last = QStringLiteral("Platz %1: falsch").arg(answersBefore);
            QVERIFY2(
                QTest::qWaitFor([&] { return Find(Tree(), last).Is("showing"); }, ClientTimeoutMs),
                qPrintable(last));
        }

        QProcess listener;
        listener.setProcessEnvironment(session_->Environment());
        listener.start(QStringLiteral(ACCESSIBILITY_CLIENT),
                       {QStringLiteral("listen"), QStringLiteral("60")});
        QVERIFY(listener.waitForStarted());
        QVERIFY(QTest::qWaitFor([&] { return listener.canReadLine(); }, ClientTimeoutMs));
        QCOMPARE(listener.readLine().trimmed(), QByteArray("ready"));

        if (offset >= 0) {
            QVERIFY(x_.Xdotool({QStringLiteral("type"), QStringLiteral("--delay"),
                                QStringLiteral("30"), QString::number(sum + offset)}));
        }
        QVERIFY(x_.Xdotool({QStringLiteral("key"), QStringLiteral("Return")}));
        QVERIFY(listener.waitForFinished(ClientTimeoutMs + 10000));

        QStringList heard;
        int announced = 0;
        for (const QByteArray& line : listener.readAllStandardOutput().split('\n')) {
            if (line.isEmpty()) {
                continue;
            }
            const QJsonObject event = QJsonDocument::fromJson(line).object();
            const Accessible source = Accessible::FromJson(line);
            heard << event.value(QStringLiteral("event")).toString() + QLatin1Char(' ') +
                         source.Show();
            if (event.value(QStringLiteral("event")).toString() ==
                    QLatin1String("object:state-changed:showing") &&
                event.value(QStringLiteral("detail")).toInt() == 1 &&
                source.Role == QLatin1String("notification")) {
                // A right answer's verdict comes with the next exercise: "richtig. 4 plus 5".
                QCOMPARE(source.Name.section(QStringLiteral(". "), 0, 0), announcement);
                ++announced;
            }
        }
        QVERIFY2(announced == 1, qPrintable(heard.join(QLatin1Char('\n'))));
    }

    // A long sound freezes nothing for a screen reader: the window is read at once.
    void windowIsReadWhileASoundPlays() {
        RestartWithOwnSounds(OnlyOnePlusOne);
        if (QTest::currentTestFailed()) {
            return;
        }
        QProcess reader;
        reader.setProcessEnvironment(session_->Environment());
        reader.start(QStringLiteral(ACCESSIBILITY_CLIENT), {QStringLiteral("window-name")});
        QVERIFY(reader.waitForStarted());
        QVERIFY(QTest::qWaitFor([&] { return reader.canReadLine(); }, ClientTimeoutMs));
        QCOMPARE(reader.readLine().trimmed(), QByteArray("ready"));

        MonitorRecording recording(sound_);
        QString error;
        QVERIFY2(recording.Start(error), qPrintable(error));
        AnswerOnePlusOne();
        QTRY_VERIFY_WITH_TIMEOUT(sound_.HasPlayback(), SoundStartMs);
        reader.write("go\n");
        QVERIFY(reader.waitForFinished(ClientTimeoutMs));
        QVERIFY2(Peak(recording.Stop()) > AudibleLevel, "the sound did not play");

        const QJsonObject read = QJsonDocument::fromJson(reader.readAllStandardOutput()).object();
        QCOMPARE(read.value(QStringLiteral("name")).toString(), QStringLiteral("Kopfquiz"));
        const double seconds = read.value(QStringLiteral("seconds")).toDouble(-1);
        QVERIFY2(seconds >= 0 && seconds < PromptSeconds, qPrintable(QString::number(seconds)));
    }

    // A reader's press during the sound is a click during the sound: it takes no effect, not
    // even once the sound has ended.
    void actionsDuringASoundChangeNothing() {
        RestartWithOwnSounds(OnlyOnePlusOne);
        if (QTest::currentTestFailed()) {
            return;
        }
        AnswerOnePlusOne();
        QTRY_VERIFY_WITH_TIMEOUT(sound_.HasPlayback(), SoundStartMs);
        Client({QStringLiteral("do"), QStringLiteral("Subtraktion"), QStringLiteral("Toggle")});
        Client({QStringLiteral("do"), QStringLiteral("Ziffer 7"), QStringLiteral("Press")});
        QVERIFY2(sound_.HasPlayback(), "the presses came after the sound");
        QTRY_VERIFY_WITH_TIMEOUT(!sound_.HasPlayback(), LongSoundMs + SoundStartMs);
        // What is checked is that nothing comes of the presses, which no event can show: a press
        // kept back would take effect as soon as the lock after the sound, a tenth of a second,
        // has passed; the look below comes well after that.
        QTest::qWait(500);

        const QList<Accessible> objects = Tree();
        QVERIFY(!Find(objects, QStringLiteral("Subtraktion")).Is("checked"));
        QCOMPARE(Find(objects, QStringLiteral("Ergebnis")).Text, QString());
    }

    // With the keys alone every setting is reached and switched: the eight ranges, the four
    // operations, negative numbers, sound, the score board and the settings themselves, and
    // another sign in both sign menus. The screen reader hears of the focus on each button.
    void everySettingIsReachedByKeys() {
        RestartWithOwnSounds(FreshSettings);
        if (QTest::currentTestFailed()) {
            return;
        }
        QVERIFY(x_.Xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window_}));

        QProcess listener;
        listener.setProcessEnvironment(session_->Environment());
        listener.start(QStringLiteral(ACCESSIBILITY_CLIENT),
                       {QStringLiteral("listen"), QStringLiteral("60"), QStringLiteral("focus")});
        QVERIFY(listener.waitForStarted());
        QVERIFY(QTest::qWaitFor([&] { return listener.canReadLine(); }, ClientTimeoutMs));
        QCOMPARE(listener.readLine().trimmed(), QByteArray("ready"));
        Keys(QStringLiteral("F6"));
        QVERIFY(listener.waitForFinished(ClientTimeoutMs + 10000));
        const Accessible focused = Accessible::FromJson(listener.readAllStandardOutput().trimmed());
        QCOMPARE(focused.Name, QStringLiteral("Operandenbereich bis 9"));
        QVERIFY2(Find(Tree(), focused.Name).Is("focused"), qPrintable(focused.Show()));

        // Each step's keys, then the button that must be in the given state. The range columns
        // move each other along on the way.
        const struct {
            const char* keys;
            const char* name;
            bool checked;
        } steps[] = {
            {"space", "Operandenbereich bis 9", true},
            {"Down space", "Operandenbereich bis 19", true},
            {"Down space", "Operandenbereich bis 99", true},
            {"Down space", "Operandenbereich bis 999", true},
            {"Right Right Right space", "Ergebnisbereich bis 1000", true},
            {"Up space", "Ergebnisbereich bis 100", true},
            {"Up space", "Ergebnisbereich bis 20", true},
            {"Up space", "Ergebnisbereich bis 10", true},
            {"Down space", "Ergebnisbereich bis 20", true},
            {"Left Left Left Return", "Operandenbereich bis 19", true},
            {"Right space", "Subtraktion", true},
            {"Down space", "Multiplikation, Zeichen \u00B7", true},
            {"Down KP_Enter", "Division, Zeichen :", true},
            {"Up Up Up space", "Addition", false},
            {"Right space", "Negative Zahlen", true},
            {"Down space", "Klang", true},
            {"Down space", "Punktetafel", false},
            {"Down space", "Einstellungen", false},
            {"Tab Left Up space", "Einstellungen", true},
            {"space", "Einstellungen", false},
        };
        for (const auto& step : steps) {
            Keys(QLatin1String(step.keys));
            const QString name = QString::fromUtf8(step.name);
            QVERIFY2(QTest::qWaitFor(
                         [&] {
                             const Accessible button = Find(Tree(), name);
                             return button.Is("checked") == step.checked && button.Is("focused");
                         },
                         ClientTimeoutMs),
                     qPrintable(QStringLiteral("after \"%1\": %2")
                                    .arg(QLatin1String(step.keys), Find(Tree(), name).Show())));
        }
        QVERIFY(!Find(Tree(), QStringLiteral("Addition")).Is("showing"));

        // The sign menus, with the settings shown again. A menu takes every key that comes
        // after the one that opened it, whichever window the X server gave it to; it opens on
        // the current sign, and each Down marks the next.
        Keys(QStringLiteral("space Left Up"));
        QVERIFY(Find(Tree(), QStringLiteral("Multiplikation, Zeichen \u00B7")).Is("focused"));
        Keys(QStringLiteral("Menu Down Down Return Down"));
        QVERIFY(QTest::qWaitFor(
            [&] { return Find(Tree(), QStringLiteral("Division, Zeichen :")).Is("focused"); },
            ClientTimeoutMs));
        Keys(QStringLiteral("shift+F10 Down Return Right space Escape"));
        QVERIFY(
            QTest::qWaitFor([&] { return Find(Tree(), QStringLiteral("Ergebnis")).Is("focused"); },
                            ClientTimeoutMs));

        ::kill(pid_t(program_.processId()), SIGTERM);
        QVERIFY(program_.waitForFinished(20000));
        QCOMPARE(program_.exitCode(), 0);
        const QByteArray saved = session_->ReadSettings();
        for (const QByteArray& setting :
             {QByteArray("OperandRange=19"), QByteArray("ResultRange=20"),
              QByteArray("AddEnabled=0"), QByteArray("SubEnabled=1"), QByteArray("MulEnabled=1"),
              QByteArray("DivEnabled=1"), QByteArray("NegEnabled=1"), QByteArray("SoundEnabled=1"),
              QByteArray("ScoresEnabled=0"), QByteArray("ShowSettings=0"),
              QByteArray("OperatorCharMul=\xD7"), QByteArray("OperatorCharDiv=\xF7")}) {
            QVERIFY2(saved.contains(setting + "\r\n"), qPrintable(setting + " in\n" + saved));
        }
    }

private:
    // The program once more, now with a long sound of the learner's own for every answer, heard
    // on a sound server of the test's own, so that it offers sound, and the given settings.
    void RestartWithOwnSounds(const QByteArray& settings) {
        program_.kill();
        program_.waitForFinished();
        QVERIFY(QTest::qWaitFor([&] { return !x_.HasWindow(QStringLiteral("^ kopfquiz$")); }));
        QString error;
        QVERIFY2(sound_.IsRunning() || sound_.Start(error), qPrintable(error));
        session_->UseSoundServer(sound_);
        const QString data = session_->Root() + QStringLiteral("/data");
        for (const char* folder : {"Correct", "Incorrect"}) {
            const QString path = data + QStringLiteral("/kopfquiz/SoundFiles/") + folder;
            QVERIFY(QDir().mkpath(path));
            QFile sound(path + QStringLiteral("/long.wav"));
            QVERIFY(sound.open(QIODevice::WriteOnly));
            sound.write(SquareWaveSound(LongSoundMs));
        }
        session_->Set(QStringLiteral("XDG_DATA_HOME"), data);
        QVERIFY(session_->WriteSettings(settings));
        program_.setProcessEnvironment(session_->Environment());
        program_.start(QStringLiteral(KOPFQUIZ_PROGRAM), {});
        QVERIFY(program_.waitForStarted());
        window_ = x_.WaitForWindow(QStringLiteral("^ kopfquiz$"));
        QVERIFY(!window_.isEmpty());
    }

    void AnswerOnePlusOne() {
        QVERIFY(x_.Xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window_}));
        QVERIFY(x_.Xdotool({QStringLiteral("type"), QStringLiteral("2")}));
        QVERIFY(x_.Xdotool({QStringLiteral("key"), QStringLiteral("Return")}));
    }

    // Keys as xdotool names them, one after the other.
    void Keys(const QString& keys) {
        QVERIFY(x_.Xdotool(
            QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("60")} +
            keys.split(QLatin1Char(' '))));
    }

    // The client's standard output; a failing client fails the test.
    QByteArray Client(const QStringList& arguments) {
        QProcess client;
        client.setProcessEnvironment(session_->Environment());
        client.start(QStringLiteral(ACCESSIBILITY_CLIENT), arguments);
        const bool finished = client.waitForFinished(ClientTimeoutMs);
        const QByteArray errors = client.readAllStandardError();
        if (!finished || client.exitStatus() != QProcess::NormalExit || client.exitCode() != 0) {
            QTest::qFail(qPrintable(QStringLiteral("accessibility client failed: ") +
                                    QString::fromUtf8(errors)),
                         __FILE__, __LINE__);
            return {};
        }
        return client.readAllStandardOutput();
    }

    QList<Accessible> Tree() {
        QList<Accessible> objects;
        for (const QByteArray& line : Client({QStringLiteral("tree")}).split('\n')) {
            if (!line.isEmpty()) {
                objects << Accessible::FromJson(line);
            }
        }
        return objects;
    }

    static Accessible Find(const QList<Accessible>& objects, const QString& name) {
        for (const Accessible& object : objects) {
            if (object.Name == name) {
                return object;
            }
        }
        return {};
    }

    PrivateXServer x_;
    PrivateSoundServer sound_;
    std::unique_ptr<PrivateSession> session_;
    QProcess program_;
    QString window_;
};

QTEST_GUILESS_MAIN(AccessibilityTest)
#include "AccessibilityTest.moc"
