/*
 * Drives a ScoreBoard built over a PracticeState's series counters and score switch through short
 * step strings, then checks which correct and wrong boxes are visible, whether the separator
 * shows, and the answer, correct and wrong counters. Rig repeats the window's creation steps in
 * order: the state first, then the board over its members, then the stored switch set and taken.
 * The data rows pin down how a series fills, how a full series stays shown until the next answer,
 * and how empty Enters, switching and the creation call affect it.
 */
#include "ScoreBoard.h"
#include "PracticeState.h"

#include <QTest>

namespace {

// Box numbers run from 1 to ScoreBoxCount inclusive, and the list comes out ascending, so it
// compares directly with a row's expected list.
QList<int> VisibleCorrect(const ScoreBoard& board) {
    QList<int> numbers;
    for (int number = 1; number <= ScoreBoxCount; ++number) {
        if (board.CorrectBoxVisible(number)) {
            numbers << number;
        }
    }
    return numbers;
}

QList<int> VisibleWrong(const ScoreBoard& board) {
    QList<int> numbers;
    for (int number = 1; number <= ScoreBoxCount; ++number) {
        if (board.WrongBoxVisible(number)) {
            numbers << number;
        }
    }
    return numbers;
}

// A window's board after its creation sequence, driven by a string of steps:
//   C  a correct answer (verdict, sound, advance)
//   W  a wrong answer with text
//   E  Enter with an empty field: only the series advances
//   -  the score button released, + the score button pressed
//   s  the stored switch taken as at start
struct Rig {
    // state is declared before board, so it is already built when the board is handed its members;
    // the switch is set and taken only afterwards, in the order the window uses.
    explicit Rig(bool scoresEnabled) : board(state.Series, state.Settings.ScoresEnabled) {
        state.Settings.ScoresEnabled = scoresEnabled;
        board.TakeStoredSwitch();
    }

    void Run(const QString& steps) {
        for (const QChar step : steps) {
            switch (step.toLatin1()) {
            case 'C':
                board.ShowVerdict(true);
                board.AdvanceSeries();
                break;
            case 'W':
                board.ShowVerdict(false);
                board.AdvanceSeries();
                break;
            case 'E':
                board.AdvanceSeries();
                break;
            case '-':
                board.Switch(false);
                break;
            case '+':
                board.Switch(true);
                break;
            case 's':
                board.TakeStoredSwitch();
                break;
            default:
                // QFAIL records the failure and returns from Run only, so series still runs its
                // checks, but the test already counts as failed.
                QFAIL("unknown step");
            }
        }
    }

    PracticeState state;
    ScoreBoard board;
};

} // namespace

class ScoreBoardTest : public QObject {
    Q_OBJECT

private slots:
    void series_data() {
        QTest::addColumn<bool>("scoresEnabled");
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QList<int>>("correctBoxes");
        QTest::addColumn<QList<int>>("wrongBoxes");
        QTest::addColumn<bool>("separator");
        QTest::addColumn<QList<int>>("counters"); // answers, correct, wrong

        using L = QList<int>;
        QTest::newRow("fresh board") << true << "" << L{} << L{} << true << L{0, 0, 0};
        // Correct and wrong answers fill separate rows of boxes: the three correct answers take
        // correct boxes 1 to 3, and the one wrong answer takes wrong box 1.
        QTest::newRow("C W C C") << true << "CWCC" << L{1, 2, 3} << L{1} << true << L{4, 3, 1};
        QTest::newRow("first answer wrong") << true << "W" << L{} << L{1} << true << L{1, 0, 1};
        // A full board, however many places it has.
        const int places = ScoreBoxCount;
        QString alternating;
        for (int answer = 0; answer < places; ++answer) {
            alternating += answer % 2 == 0 ? 'C' : 'W';
        }
        const auto upTo = [](int last) {
            L numbers;
            for (int number = 1; number <= last; ++number) {
                numbers << number;
            }
            return numbers;
        };
        // With 10 places the alternating string holds 5 C and 5 W; with 9 places it holds 5 C and
        // 4 W, hence (places + 1) / 2 and places / 2. The last answer completes the series, so the
        // counters reset while the boxes stay.
        QTest::newRow("a full series stays, counters back to 0")
            << true << alternating << upTo((places + 1) / 2) << upTo(places / 2) << true
            << L{0, 0, 0};
        QTest::newRow("the answer after a full series starts a new one")
            << true << alternating + 'C' << L{1} << L{} << true << L{1, 1, 0};
        QTest::newRow("all correct fill the field")
            << true << QString(places, 'C') << upTo(places) << L{} << true << L{0, 0, 0};
        QTest::newRow("all correct, then wrong")
            << true << QString(places, 'C') + 'W' << L{} << L{1} << true << L{1, 0, 1};
        QTest::newRow("all wrong, then correct")
            << true << QString(places, 'W') + 'C' << L{1} << L{} << true << L{1, 1, 0};
        QTest::newRow("empty Enter mid-series changes nothing")
            << true << "CWE" << L{1} << L{1} << true << L{2, 1, 1};
        QTest::newRow("empty Enter does not take a place")
            << true << "CWECW" << L{1, 2} << L{1, 2} << true << L{4, 2, 2};
        // If places were 10, then 5 correct answers, 4 empty Enters and 4 more correct answers
        // make 9 answers. That is one short of a full series, so the counters keep 9 rather than
        // resetting.
        QTest::newRow("empty Enters do not complete a series")
            << true << QString(places / 2, 'C') + "EEEE" + QString(places - 1 - places / 2, 'C')
            << upTo(places - 1) << L{} << true << L{places - 1, places - 1, 0};
        QTest::newRow("switching off empties the board")
            << true << "CWC-" << L{} << L{} << false << L{0, 0, 0};
        QTest::newRow("off and on mid-series, next answer in box 1")
            << true << "CWC-+W" << L{} << L{1} << true << L{1, 0, 1};
        QTest::newRow("board off: answers change nothing")
            << false << "CWCE" << L{} << L{} << false << L{0, 0, 0};
        QTest::newRow("switched off: answers change nothing")
            << true << "CW-CWE" << L{} << L{} << false << L{0, 0, 0};
        QTest::newRow("starting off, then pressed")
            << false << "CW+WC" << L{1} << L{1} << true << L{2, 1, 1};
        // The step s repeats the creation call: the boxes stay visible but the counters go to 0,
        // so the next answer starts a fresh series, as the row below shows.
        QTest::newRow("creation call leaves the boxes, zeroes the counters")
            << true << "CWs" << L{1} << L{1} << true << L{0, 0, 0};
        QTest::newRow("after the creation call the next answer starts a series")
            << true << "CWsW" << L{} << L{1} << true << L{1, 0, 1};
    }

    void series() {
        QFETCH(bool, scoresEnabled);
        QFETCH(QString, steps);
        QFETCH(QList<int>, correctBoxes);
        QFETCH(QList<int>, wrongBoxes);
        QFETCH(bool, separator);
        QFETCH(QList<int>, counters);

        Rig rig(scoresEnabled);
        rig.Run(steps);

        QCOMPARE(VisibleCorrect(rig.board), correctBoxes);
        QCOMPARE(VisibleWrong(rig.board), wrongBoxes);
        QCOMPARE(rig.board.SeparatorVisible(), separator);
        // The braced list sits in extra parentheses because its commas would otherwise split the
        // QCOMPARE macro's arguments.
        QCOMPARE((QList<int>{rig.state.Series.Answers, rig.state.Series.Correct,
                             rig.state.Series.Wrong}),
                 counters);
    }

    // Checks the separator straight after creation, before any step, then checks that answers
    // leave every box hidden while the board is off.
    void creationWithTheBoardOff() {
        Rig rig(false);

        QCOMPARE(rig.board.SeparatorVisible(), false);
        rig.Run("CW");
        QCOMPARE(VisibleCorrect(rig.board), QList<int>{});
        QCOMPARE(VisibleWrong(rig.board), QList<int>{});
    }
};

QTEST_APPLESS_MAIN(ScoreBoardTest)
#include "ScoreBoardTest.moc"
