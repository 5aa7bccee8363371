/*
 * Runs a simulated learner through thousands of answers at the real form and checks after each one
 * that the series counters, score boxes, sounds, exercise and input lock agree with what follows
 * from the answers alone. Learner draws the kind of each answer, whether it is typed on the
 * keyboard or clicked on the keypad, and an occasional setting change from a seeded mt19937.
 * ExpectedBoard keeps the independent model of the board. Each data row gives a settings file, a
 * seed and an answer count. The loop stops at the first failed check and logs which answer and
 * exercise it was.
 */
#include "Cp1252.h"
#include "FormFixture.h"
#include "ResultEdit.h"

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

#include <cstdlib>
#include <random>
#include <string_view>

namespace {

// Right and Wrong answers are counted in the series; Empty and LoneMinus are not counted, but they
// bring the error sound.
enum class Answer { Right, Wrong, Empty, LoneMinus };
enum class Input { Keyboard, Keypad };

// The score board as the learner sees it: the counters of the series, and how many boxes of
// each field are lit (always the first ones of the field). Worked out from the answers alone.
struct ExpectedBoard {
    int correct = 0;
    int wrong = 0;
    int correctShown = 0;
    int wrongShown = 0;

    void Counted(bool isCorrect) {
        // Zero answers means a new series: the boxes still lit from the series that filled the
        // board go dark only when the next counted answer arrives.
        if (correct + wrong == 0) {
            correctShown = 0;
            wrongShown = 0;
        }
        (isCorrect ? correct : wrong) += 1;
        correctShown = correct;
        wrongShown = wrong;
        // The answer that fills the board closes the series; its boxes stay until the next one
        // starts.
        if (correct + wrong == ScoreBoxCount) {
            correct = 0;
            wrong = 0;
        }
    }
    // Used when the score board switch is clicked, whichever way it turns.
    void Cleared() { *this = ExpectedBoard{}; }
};

// FirstBoxes(3) gives {1, 2, 3}, and FirstBoxes(0) gives an empty list, matching a field with
// nothing lit.
QList<int> FirstBoxes(int count) {
    QList<int> boxes;
    for (int number = 1; number <= count; ++number) {
        boxes << number;
    }
    return boxes;
}

// One learner at the real window for thousands of answers: right, wrong and empty ones, on the
// keyboard and on the keypad, with a settings button pressed now and then. The learner's choices
// come from a fixed seed so that a failure replays; the program draws its exercises and sounds
// from its real random source.
class Learner {
public:
    // form_ binds to fixture.form, so the fixture's Create must already have run.
    Learner(FormFixture& fixture, uint32_t seed)
        : fixture_(fixture), form_(*fixture.form), choices_(seed) {}

    // Each step returns early once a check has failed, so the failure is the first one.
    void AnswerOnce() {
        // About one answer in eight is preceded by a settings change.
        if (Chance(8)) {
            ChangeASetting();
            if (QTest::currentTestFailed()) {
                return;
            }
        }

        // A copy taken before the answer: the settings in force when answering decide counting and
        // sound, and the old operands show whether the exercise moved on.
        const PracticeState before = form_.CurrentPractice().State();
        const Answer answer = PickAnswer();
        const Input input = Chance(2) ? Input::Keyboard : Input::Keypad;
        const size_t playedBefore = fixture_.player.played.size();

        TypeAndEnter(TextFor(answer), input);
        if (QTest::currentTestFailed()) {
            return;
        }

        const bool counted = answer == Answer::Right || answer == Answer::Wrong;
        // The model board counts an answer only while the score board is on.
        if (counted && before.Settings.ScoresEnabled) {
            board_.Counted(answer == Answer::Right);
        }
        CheckSound(answer, before.Settings.SoundEnabled, playedBefore);
        if (QTest::currentTestFailed()) {
            return;
        }
        CheckExercise(answer == Answer::Right, before);
        if (QTest::currentTestFailed()) {
            return;
        }
        // Only an answer that played a sound leaves input locked; locked input is then tried and
        // the lock released by firing the timer.
        if (form_.CurrentPractice().State().InputLocked) {
            CheckLockedInputIsDropped();
            if (QTest::currentTestFailed()) {
                return;
            }
            AfterSoundTimerFires();
            if (QTest::currentTestFailed()) {
                return;
            }
        }
        CheckScoreBoard();
        if (QTest::currentTestFailed()) {
            return;
        }
        // After every answer the field is empty, the form enabled and input unlocked.
        QVERIFY(ResultEditOf(form_)->text().isEmpty());
        QVERIFY(form_.isEnabled());
        QVERIFY(!form_.CurrentPractice().State().InputLocked);
    }

private:
    // Draws from 1 to oneIn and succeeds on 1, so Chance(8) is true about one time in eight.
    bool Chance(int oneIn) { return std::uniform_int_distribution<int>(1, oneIn)(choices_) == 1; }
    // Below(10) gives 0 to 9; n must be at least 1.
    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(choices_); }

    Answer PickAnswer() {
        // Rolls 0 to 4 give Right (half the answers), 5 to 7 Wrong, 8 Empty and 9 LoneMinus.
        const int roll = Below(10);
        return roll < 5   ? Answer::Right
               : roll < 8 ? Answer::Wrong
               : roll < 9 ? Answer::Empty
                          : Answer::LoneMinus;
    }

    QString TextFor(Answer answer) {
        // The right answer to the exercise currently on screen.
        const int32_t right = ComputeExpectedResult(form_.CurrentPractice().Shown());
        switch (answer) {
        case Answer::Right:
            return QString::number(right);
        case Answer::Wrong: {
            // Never farther off than a slip, so it is as long as an answer the field takes.
            const int32_t miss = 1 + Below(9);
            return QString::number(Chance(2) ? right + miss : right - miss);
        }
        case Answer::Empty:
            return {};
        case Answer::LoneMinus:
            return QStringLiteral("-");
        }
        return {};
    }

    void TypeAndEnter(const QString& text, Input input) {
        if (input == Input::Keyboard) {
            // The keyboard path types the whole text, checks it arrived unchanged, and then
            // presses Enter.
            fixture_.Type(text);
            QCOMPARE(ResultEditOf(form_)->text(), text);
            fixture_.Enter();
            return;
        }
        // The keypad path clicks ButtonNegative for a minus sign and the matching ButtonCipher for
        // each digit.
        for (const QChar c : text) {
            Press(c == QLatin1Char('-')
                      ? fixture_.Named<QPushButton>("ButtonNegative")
                      : fixture_.Named<QPushButton>(QStringLiteral("ButtonCipher") + c));
        }
        QCOMPARE(ResultEditOf(form_)->text(), text);
        Press(KeypadKeyOf(form_, KeyEnter));
    }

    // A click and the delivery of the key it posts.
    void Press(QPushButton* button) {
        fixture_.Click(button);
        QCoreApplication::processEvents();
    }

    void CheckSound(Answer answer, bool soundOn, size_t playedBefore) {
        const auto& played = fixture_.player.played;
        const char* folder = answer == Answer::Right   ? "Correct"
                             : answer == Answer::Wrong ? "Incorrect"
                                                       : "Error";
        // Without an answer the error sound plays whatever the switch says.
        const bool plays = soundOn || answer == Answer::Empty || answer == Answer::LoneMinus;
        // An answer that plays adds exactly one entry to the player's list, and one that does not
        // adds none.
        QCOMPARE(played.size(), playedBefore + (plays ? 1 : 0));
        if (plays) {
            // The played path must lie in the folder that matches the answer, such as
            // "/SoundFiles/Incorrect/" for a wrong one.
            QVERIFY2(QString::fromStdString(played.back())
                         .contains(QStringLiteral("/SoundFiles/%1/").arg(QLatin1String(folder))),
                     played.back().c_str());
            QVERIFY(form_.CurrentPractice().State().InputLocked);
            QVERIFY(AfterSoundTimerOf(form_)->isActive());
        } else {
            QVERIFY(!form_.CurrentPractice().State().InputLocked);
        }
    }

    void CheckExercise(bool movedOn, const PracticeState& before) {
        const PracticeState& state = form_.CurrentPractice().State();
        if (movedOn) {
            // A right answer must bring an exercise that differs in at least one operand.
            QVERIFY(state.Current.Operand1 != before.Current.Operand1 ||
                    state.Current.Operand2 != before.Current.Operand2);
        } else {
            // A wrong or missing answer keeps the same exercise.
            QCOMPARE(state.Current.Operation, before.Current.Operation);
            QCOMPARE(state.Current.Operand1, before.Current.Operand1);
            QCOMPARE(state.Current.Operand2, before.Current.Operand2);
        }
        CheckExerciseOnScreen();
    }

    void CheckExerciseOnScreen() {
        const PracticeState& state = form_.CurrentPractice().State();
        QCOMPARE(Operand1Of(form_)->text(), QString::number(state.Current.Operand1));
        QCOMPARE(Operand2Of(form_)->text(), QString::number(state.Current.Operand2));
        // The sign comes from the settings as one Cp1252 byte and is converted before it is
        // compared with the label, for example '*' in the fourth data row.
        const char sign = OperationSign(state.Settings, state.Current.Operation);
        QCOMPARE(OperatorLabelOf(form_)->text(), FromCp1252(std::string_view(&sign, 1)));
        const int32_t result = ComputeExpectedResult(state.Current);
        // Every exercise shown keeps its result within the result range, has no zero operand and,
        // for division, divides exactly.
        QVERIFY2(std::abs(result) <= state.Settings.ResultRange, qPrintable(fixture_.Exercise()));
        QVERIFY(state.Current.Operand1 != 0 && state.Current.Operand2 != 0);
        if (state.Current.Operation == OperationDiv) {
            QCOMPARE(state.Current.Operand1 % state.Current.Operand2, 0);
        }
    }

    // What the learner types or clicks while the sound has the window locked comes to nothing.
    void CheckLockedInputIsDropped() {
        // Only about one locked answer in ten tries keyboard and keypad input during the lock.
        if (!Chance(10)) {
            return;
        }
        fixture_.Type(QStringLiteral("7"));
        Press(fixture_.Named<QPushButton>(QStringLiteral("ButtonCipher3")));
        QVERIFY(ResultEditOf(form_)->text().isEmpty());
    }

    // The after-sound timer's message, without waiting for its interval.
    void AfterSoundTimerFires() {
        QTimer* timer = AfterSoundTimerOf(form_);
        QVERIFY(timer->isActive());
        const int interval = timer->interval();
        // Restarting with a zero interval makes the timeout fire on the next pass of the event
        // loop, and QTRY_VERIFY keeps the loop running until the timer is no longer active.
        timer->start(0);
        QTRY_VERIFY(!timer->isActive());
        // The old interval is put back so that the next lock waits as long as before.
        timer->setInterval(interval);
    }

    void CheckScoreBoard() {
        const PracticeState& state = form_.CurrentPractice().State();
        // A series never reaches ScoreBoxCount answers here, because the answer that fills the
        // board resets the counters.
        QCOMPARE(state.Series.Answers, state.Series.Correct + state.Series.Wrong);
        QVERIFY(state.Series.Answers >= 0 && state.Series.Answers < ScoreBoxCount);
        QVERIFY(state.Series.Correct >= 0 && state.Series.Wrong >= 0);
        QCOMPARE(state.Series.Correct, board_.correct);
        QCOMPARE(state.Series.Wrong, board_.wrong);
        QCOMPARE(VisibleBoxesOf(form_, true), FirstBoxes(board_.correctShown));
        QCOMPARE(VisibleBoxesOf(form_, false), FirstBoxes(board_.wrongShown));
        // The separator is visible exactly when the score board is on.
        QCOMPARE(!SeparatorOf(form_)->isHidden(), state.Settings.ScoresEnabled);
    }

    void ChangeASetting() {
        // With the settings hidden, the first change only shows them, so the fourth data row first
        // clicks the settings switch.
        if (!form_.CurrentPractice().State().Settings.ShowSettings) {
            fixture_.Click(SwitchButtonOf(form_, SwitchSettings));
            QVERIFY(form_.CurrentPractice().State().Settings.ShowSettings);
            return;
        }
        // Every speed button of the window, the settings button among them.
        const QList<SpeedButton*> buttons = form_.findChildren<SpeedButton*>();
        const int signMenus = 2;
        // The two extra values past the buttons stand for the sign menus: pick equal to the button
        // count triggers a multiplication sign, and one more a division sign.
        const int pick = Below(int(buttons.size()) + signMenus);
        if (pick == int(buttons.size())) {
            const QList<QAction*> items = SignMenuOf(form_, OperationMul)->actions();
            items[Below(int(items.size()))]->trigger();
        } else if (pick == int(buttons.size()) + 1) {
            const QList<QAction*> items = SignMenuOf(form_, OperationDiv)->actions();
            items[Below(int(items.size()))]->trigger();
        } else {
            fixture_.Click(buttons[pick]);
            // Clicking the score board switch in either direction empties the model board.
            if (buttons[pick] == SwitchButtonOf(form_, SwitchScoresEnabled)) {
                board_.Cleared();
            }
        }
        const PracticeState& state = form_.CurrentPractice().State();
        // After any change at least one operation stays enabled and the result range stays above
        // the operand range.
        QVERIFY(state.Settings.AddEnabled || state.Settings.SubEnabled ||
                state.Settings.MulEnabled || state.Settings.DivEnabled);
        QVERIFY(state.Settings.ResultRange > state.Settings.OperandRange);
        CheckExerciseOnScreen();
        if (QTest::currentTestFailed()) {
            return;
        }
        CheckScoreBoard();
    }

    FormFixture& fixture_;
    TFormMain& form_;
    // Seeded from the row's seed, so the same seed replays the same choices.
    std::mt19937 choices_;
    ExpectedBoard board_;
};

} // namespace

class LongRunTest : public QObject {
    Q_OBJECT

private slots:
    // Ten thousand answers in all, from four different starting points.
    void thousandsOfAnswersKeepTheSeriesInStep_data() {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<uint>("seed");
        QTest::addColumn<int>("answers");

        // An empty byte array writes no settings file, so the program starts with its own
        // defaults.
        QTest::newRow("first start") << QByteArray() << 1u << 2500;
        QTest::newRow("all operations, negative numbers, ranges 999 and 1000")
            << QByteArray("[General]\r\nOperandRange=999\r\nResultRange=1000\r\nAddEnabled=1\r\n"
                          "SubEnabled=1\r\nMulEnabled=1\r\nDivEnabled=1\r\nNegEnabled=1\r\n")
            << 2u << 2500;
        QTest::newRow("score board and sound off")
            << QByteArray("[General]\r\nScoresEnabled=0\r\nSoundEnabled=0\r\nSubEnabled=1\r\n"
                          "OperandRange=19\r\nResultRange=20\r\n")
            << 3u << 2500;
        QTest::newRow("settings hidden, multiplication and division")
            << QByteArray("[General]\r\nShowSettings=0\r\nAddEnabled=0\r\nMulEnabled=1\r\n"
                          "DivEnabled=1\r\nOperandRange=99\r\nResultRange=100\r\n"
                          "OperatorCharMul=*\r\nOperatorCharDiv=/\r\n")
            << 4u << 2500;
    }

    void thousandsOfAnswersKeepTheSeriesInStep() {
        QFETCH(QByteArray, settings);
        QFETCH(uint, seed);
        QFETCH(int, answers);

        FormFixture fixture;
        // Sound files in the Correct, Incorrect and Error folders, so that every kind of answer
        // has a sound to play.
        fixture.AddCorrectAndIncorrectSounds();
        fixture.AddSound(QStringLiteral("Correct"), QStringLiteral("fine.wav"));
        fixture.AddSound(QStringLiteral("Error"), QStringLiteral("oops.wav"));
        if (!settings.isEmpty()) {
            fixture.WriteSettings(settings);
        }
        fixture.Create();
        Learner learner(fixture, seed);
        for (int answer = 1; answer <= answers; ++answer) {
            learner.AnswerOnce();
            if (QTest::currentTestFailed()) {
                // Reports the answer number and the exercise shown when the first check failed.
                qWarning("answer %d of %d, exercise %s", answer, answers,
                         qPrintable(fixture.Exercise()));
                return;
            }
        }
    }
};

QTEST_MAIN(LongRunTest)
#include "LongRunTest.moc"
