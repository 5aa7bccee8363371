/*
 * Tests the session that judges an Enter in the answer field, plays feedback sounds and draws new
 * exercises. It runs against one RecordingWindow, passed three times as the session's window-side
 * services, whose Log records each call in order. Each case builds a Rig, puts text in the field,
 * sends one key through EditResultOnKeyPress and compares the log through Road, which hides the
 * random operands of a new exercise. The Rig binds the session to members of one PracticeState, so
 * a test reads the series and current exercise straight from that state.
 */
#include "PracticeSession.h"
#include "PracticeState.h"

#include "RecordingWindow.h"

#include <QTest>

namespace {

// The road as the learner meets it: a new exercise's numbers are the random source's.
QStringList Road(const RecordingWindow& window) {
    QStringList road;
    for (const std::string& entry : window.Log) {
        // Any entry beginning with "exercise " becomes the bare word, so the random numbers of a
        // new exercise never enter a comparison; every other entry is kept as logged, in order.
        road << (entry.starts_with("exercise ") ? QStringLiteral("exercise")
                                                : QString::fromStdString(entry));
    }
    return road;
}

// Count is set alongside Files so that the two agree on one file.
TSoundSet OneFile(const std::string& path) {
    TSoundSet set;
    set.Files.push_back(path);
    set.Count = 1;
    return set;
}

// A session on the exercise 7 + 5 with one sound in each set.
struct Rig {
    // State, sounds, random and window are declared before session, so they are already
    // constructed when the session receives them; the body then fills the settings, operands and
    // sounds.
    Rig(bool soundEnabled, bool scoresEnabled)
        : session(state.Settings, state.Current, state.Series, state.InputLocked, sounds, random,
                  window, window, window) {
        state.Settings.AddEnabled = true;
        state.Settings.OperandRange = 9;
        state.Settings.ResultRange = 10;
        state.Settings.SoundEnabled = soundEnabled;
        state.Settings.ScoresEnabled = scoresEnabled;
        // With 7 + 5, "12" is the right answer and "13" a wrong one in the rows below.
        state.Current.Operation = OperationAdd;
        state.Current.Operand1 = 7;
        state.Current.Operand2 = 5;
        sounds.CorrectSounds = OneFile("correct.wav");
        sounds.IncorrectSounds = OneFile("incorrect.wav");
        sounds.ErrorSounds = OneFile("error.wav");
        sounds.ExitSounds = OneFile("exit.wav");
    }

    PracticeState state;
    SoundSets sounds;
    SystemRandom random;
    RecordingWindow window;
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

        // The verdict is on the board and the screen before the sound starts.
        QTest::newRow("correct") << true << true << "12"
                                 << QStringList{"judged correct, board correct 1 wrong line",
                                                "sound started",
                                                "play correct.wav",
                                                "sound ended",
                                                "exercise",
                                                "field "}
                                 << 1;
        // A wrong answer keeps the exercise: no "exercise" entry follows the sound, only the
        // emptied field.
        QTest::newRow("wrong") << true << true << "13"
                               << QStringList{"judged wrong, board correct wrong 1 line",
                                              "sound started", "play incorrect.wav", "sound ended",
                                              "field "}
                               << 1;
        // An empty field gets "ERROR" written and painted into it before judging, the error sound
        // plays, and Series.Answers stays 0, so no answer is counted.
        QTest::newRow("no answer")
            << true << true << "" << QStringList{"field ERROR",
                                                 "paint field",
                                                 "judged no answer, board correct wrong line",
                                                 "sound started",
                                                 "play error.wav",
                                                 "sound ended",
                                                 "field "}
            << 0;
        // Without the board the verdict still reaches a screen reader.
        QTest::newRow("correct, sound and board off")
            << false << false << "12"
            << QStringList{"judged correct, board correct wrong line", "exercise", "field "} << 0;
        // Sound and board off: only the verdict and the emptied field remain, and the exercise is
        // kept.
        QTest::newRow("wrong, sound and board off")
            << false << false << "13"
            << QStringList{"judged wrong, board correct wrong line", "field "} << 0;
        // Here "-" is judged as no answer just as the empty field is.
        QTest::newRow("no answer, sound off: the error sound still plays")
            << false << false << "-" << QStringList{"field ERROR",
                                                    "paint field",
                                                    "judged no answer, board correct wrong line",
                                                    "sound started",
                                                    "play error.wav",
                                                    "sound ended",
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
        rig.window.Text = answer.toStdString();
        char key = KeyEnter;
        // The session consumes the Enter by setting it to KeyNone, so the field never receives it.
        rig.session.EditResultOnKeyPress(key);

        QCOMPARE(int(key), int(KeyNone));
        QCOMPARE(Road(rig.window), road);
        // With scores off, Series.Answers stays 0 even for a correct answer.
        QCOMPARE(rig.state.Series.Answers, seriesAnswers);
        QCOMPARE(rig.window.Text, std::string());
    }

    // In mid-series the board grows by one box, and the window hears of it in one call, as of
    // the sound's start and end, the new exercise and the emptied field; the answer is read
    // twice, by the key's filter and by the judging.
    void aRightAnswerInMidSeries() {
        // The first Enter puts one right answer on the board.
        Rig rig(true, true);
        rig.window.Text = "12";
        char key = KeyEnter;
        rig.session.EditResultOnKeyPress(key);
        // A correct answer drew new random operands, so 7 + 5 is set again to make "12" right a
        // second time.
        rig.state.Current.Operand1 = 7;
        rig.state.Current.Operand2 = 5;
        // The log and the read count are cleared so that only the second Enter is measured.
        rig.window.Log.clear();
        rig.window.Reads = 0;

        rig.window.Text = "12";
        key = KeyEnter;
        rig.session.EditResultOnKeyPress(key);

        // The board now lists both answers, "1 2".
        QCOMPARE(Road(rig.window),
                 (QStringList{"judged correct, board correct 1 2 wrong line", "sound started",
                              "play correct.wav", "sound ended", "exercise", "field "}));
        QCOMPARE(rig.window.Reads, 2);
    }

    // A digit passes to the field unchanged; a letter is swallowed as KeyNone with a beep.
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
        rig.window.Text.push_back('1');
        char k = char(key);
        rig.session.EditResultOnKeyPress(k);
        QCOMPARE(int(k), passed);
        QCOMPARE(Road(rig.window), log);
        // The handler leaves the field's text alone: it stays "1" for either key.
        QCOMPARE(rig.window.Text, std::string("1"));
    }

    void closingPlaysAnExitSoundOnlyWithSoundOn() {
        // Each pass builds its own Rig, so the two logs never mix.
        for (const bool sound : {true, false}) {
            Rig rig(sound, true);
            rig.session.PlayExitSound();
            QCOMPARE(Road(rig.window), sound ? QStringList{"play exit.wav"} : QStringList{});
        }
    }
};

QTEST_APPLESS_MAIN(PracticeSessionTest)
#include "PracticeSessionTest.moc"
