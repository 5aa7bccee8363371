#include "PracticeSession.h"

#include <QTest>

namespace {

// The window and the player as one log of what the learner would see and hear, in order. Boxes
// being hidden, cursors and the timer are left out: the order of the road is what is checked.
struct FakeWindow final : PracticeWindow, SoundPlayer {
    std::string ResultText() const override { return text; }
    int ResultCaretPosition() const override { return int(text.size()); }
    void SetResultText(const std::string& newText) override {
        text = newText;
        log << QStringLiteral("field %1").arg(QString::fromStdString(newText));
    }
    void ProcessPendingPaint() override { log << QStringLiteral("paint field"); }
    void Beep() override { log << QStringLiteral("beep"); }

    void SetOperand1Text(const std::string&) override { log << QStringLiteral("exercise"); }
    void SetOperatorText(const std::string&) override {}
    void SetOperand2Text(const std::string&) override {}

    void SetCorrectBoxVisible(int number, bool visible) override {
        if (visible) {
            log << QStringLiteral("correct box %1").arg(number);
        }
    }
    void SetWrongBoxVisible(int number, bool visible) override {
        if (visible) {
            log << QStringLiteral("wrong box %1").arg(number);
        }
    }
    void SetSeparatorVisible(bool) override {}
    void PaintNow() override { log << QStringLiteral("paint board"); }

    void DisableWindow() override { log << QStringLiteral("disable"); }
    void ShowBusyCursor() override {}
    void StartAfterSoundTimer() override {}
    void EnableWindow() override { log << QStringLiteral("enable"); }
    void ShowDefaultCursor() override {}

    void ShowErrorBox(const std::string&, const std::string& message) override {
        log << QStringLiteral("error box %1").arg(QString::fromStdString(message));
    }
    void AnnounceVerdict(AnswerVerdict verdict) override {
        static const char* const words[] = {"correct", "wrong", "no answer"};
        log << QStringLiteral("announce %1").arg(QLatin1String(words[int(verdict)]));
    }

    void PlaySync(const std::string& path) override {
        log << QStringLiteral("play %1").arg(QString::fromStdString(path));
    }

    std::string text;
    QStringList log;
};

TSoundSet OneFile(const std::string& path) {
    TSoundSet set;
    set.Files.push_back(path);
    set.Count = 1;
    return set;
}

// A session on the exercise 7 + 5 with one sound in each set.
struct Rig {
    Rig(bool soundEnabled, bool scoresEnabled) : session(state, sounds, random, window, window) {
        state.AddEnabled = true;
        state.OperandRange = 9;
        state.ResultRange = 10;
        state.SoundEnabled = soundEnabled;
        state.ScoresEnabled = scoresEnabled;
        state.Operation = OperationAdd;
        state.Operand1 = 7;
        state.Operand2 = 5;
        sounds.CorrectSounds = OneFile("correct.wav");
        sounds.IncorrectSounds = OneFile("incorrect.wav");
        sounds.ErrorSounds = OneFile("error.wav");
        sounds.ExitSounds = OneFile("exit.wav");
    }

    PracticeState state;
    SoundSets sounds;
    SystemRandom random;
    FakeWindow window;
    PracticeSession session;
};

} // namespace

class PracticeSessionTest : public QObject {
    Q_OBJECT

private slots:
    void enterTakesTheAnswerAlongItsRoad_data() {
        QTest::addColumn<bool>("sound");
        QTest::addColumn<bool>("scores");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("road");
        QTest::addColumn<int>("seriesAnswers");

        QTest::newRow("correct") << true << true << "12"
                                 << QStringList{"correct box 1",    "paint board",
                                                "announce correct", "disable",
                                                "play correct.wav", "enable",
                                                "exercise",         "field "}
                                 << 1;
        QTest::newRow("wrong") << true << true << "13"
                               << QStringList{"wrong box 1", "paint board",        "announce wrong",
                                              "disable",     "play incorrect.wav", "enable",
                                              "field "}
                               << 1;
        QTest::newRow("no answer")
            << true << true << ""
            << QStringList{"field ERROR", "paint field",    "announce no answer",
                           "disable",     "play error.wav", "enable",
                           "field "}
            << 0;
        // Without the board the verdict still reaches a screen reader.
        QTest::newRow("correct, sound and board off")
            << false << false << "12" << QStringList{"announce correct", "exercise", "field "} << 0;
        QTest::newRow("wrong, sound and board off")
            << false << false << "13" << QStringList{"announce wrong", "field "} << 0;
        QTest::newRow("no answer, sound off: the error sound still plays")
            << false << false << "-"
            << QStringList{"field ERROR", "paint field",    "announce no answer",
                           "disable",     "play error.wav", "enable",
                           "field "}
            << 0;
    }

    void enterTakesTheAnswerAlongItsRoad() {
        QFETCH(bool, sound);
        QFETCH(bool, scores);
        QFETCH(QString, answer);
        QFETCH(QStringList, road);
        QFETCH(int, seriesAnswers);

        Rig rig(sound, scores);
        rig.window.text = answer.toStdString();
        char key = KeyEnter;
        rig.session.EditResultOnKeyPress(key);

        QCOMPARE(int(key), int(KeyNone));
        QCOMPARE(rig.window.log, road);
        QCOMPARE(rig.state.SeriesAnswers, seriesAnswers);
        QCOMPARE(rig.window.text, std::string());
    }

    void typedKeysStayOffTheRoad_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("passed");
        QTest::addColumn<QStringList>("log");
        QTest::newRow("digit") << int('4') << int('4') << QStringList{};
        QTest::newRow("letter") << int('a') << int(KeyNone) << QStringList{"beep"};
    }

    void typedKeysStayOffTheRoad() {
        QFETCH(int, key);
        QFETCH(int, passed);
        QFETCH(QStringList, log);

        Rig rig(true, true);
        rig.window.text.push_back('1');
        char k = char(key);
        rig.session.EditResultOnKeyPress(k);
        QCOMPARE(int(k), passed);
        QCOMPARE(rig.window.log, log);
        QCOMPARE(rig.window.text, std::string("1"));
    }

    void closingPlaysAnExitSoundOnlyWithSoundOn() {
        for (const bool sound : {true, false}) {
            Rig rig(sound, true);
            rig.session.PlayExitSound();
            QCOMPARE(rig.window.log, sound ? QStringList{"play exit.wav"} : QStringList{});
        }
    }
};

QTEST_APPLESS_MAIN(PracticeSessionTest)
#include "PracticeSessionTest.moc"
