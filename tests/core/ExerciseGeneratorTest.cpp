/*
 * Tests NewExercise, which picks an enabled operation and two operands within the operand and
 * result ranges, refuses the pair shown before, and hands the three texts to an ExerciseDisplay.
 * Two random sources drive it. ScriptedRandom hands out fixed values and records every bound
 * requested, so a test can trace each draw. SystemRandom runs thousands of real draws to check
 * that every allowed exercise comes up and none leaves the ranges. RecordingDisplay joins the
 * three texts with "|", so one string states the whole exercise.
 */
#include "ExerciseGenerator.h"
#include "AnswerEvaluation.h"
#include "PracticeState.h"
#include "ScriptedRandom.h"

#include <QTest>

#include <set>
#include <utility>

namespace {

struct RecordingDisplay final : ExerciseDisplay {
    void SetOperand1Text(const std::string& text) override { shown += text + "|"; }
    void SetOperatorText(const std::string& text) override { shown += text + "|"; }
    // No separator follows the second operand, which gives strings like "3|+|4".
    void SetOperand2Text(const std::string& text) override { shown += text; }
    std::string shown;
};

// negative defaults to false, and then no sign draws are made.
PracticeState Settings(bool add, bool sub, bool mul, bool div, int32_t operandRange,
                       int32_t resultRange, bool negative = false) {
    PracticeState state;
    state.Settings.AddEnabled = add;
    state.Settings.SubEnabled = sub;
    state.Settings.MulEnabled = mul;
    state.Settings.DivEnabled = div;
    state.Settings.NegEnabled = negative;
    state.Settings.OperandRange = operandRange;
    state.Settings.ResultRange = resultRange;
    return state;
}

using Pair = std::pair<int32_t, int32_t>;

// Generates many exercises with the real random source and collects what came up, checking on
// the way that no exercise repeats the one before it.
std::set<Pair> Exercises(PracticeState& state, int count) {
    // Seeded on each call, so the draws differ between runs; the tests check properties of what
    // came up, not particular exercises.
    SystemRandom random;
    random.SeedRandom();
    RecordingDisplay display;
    std::set<Pair> seen;
    for (int i = 0; i < count; ++i) {
        const Pair previous{state.Current.Operand1, state.Current.Operand2};
        NewExercise(state.Settings, state.Current, random, display);
        const Pair current{state.Current.Operand1, state.Current.Operand2};
        if (current == previous) {
            QTest::qFail("an exercise repeated the previous pair", __FILE__, __LINE__);
        }
        seen.insert(current);
    }
    return seen;
}

} // namespace

class ExerciseGeneratorTest : public QObject {
    Q_OBJECT

private slots:
    // With operands 1 to 9 and results up to 10, addition has 9 + 8 + ... + 1 = 45 pairs and
    // subtraction 9 differences times 9 subtrahends = 81. Multiplication and division have 25
    // each: 9 + 5 + 3 + 2 + 2 for first factors 1 to 5, plus one pair each for 6 to 9.
    void buttonRangesGiveExactlyTheAllowedExercises_data() {
        QTest::addColumn<int>("operation");
        QTest::addColumn<int>("distinct");
        QTest::newRow("addition") << int(OperationAdd) << 45;
        QTest::newRow("subtraction") << int(OperationSub) << 81;
        QTest::newRow("multiplication") << int(OperationMul) << 25;
        QTest::newRow("division") << int(OperationDiv) << 25;
    }

    void buttonRangesGiveExactlyTheAllowedExercises() {
        QFETCH(int, operation);
        QFETCH(int, distinct);
        PracticeState state = Settings(operation == OperationAdd, operation == OperationSub,
                                       operation == OperationMul, operation == OperationDiv, 9, 10);

        // 20000 draws is far more than the largest count of 81, so each allowed pair is all but
        // certain to appear, and the checks below show that no other pair does.
        const auto seen = Exercises(state, 20000);
        QCOMPARE(int(seen.size()), distinct);
        for (const auto& [first, second] : seen) {
            state.Current.Operand1 = first;
            state.Current.Operand2 = second;
            const int32_t result = ComputeExpectedResult(state.Current);
            QVERIFY(second >= 1 && second <= 9);
            switch (operation) {
            case OperationAdd:
                QVERIFY(first >= 1 && first <= 9 && result <= 10);
                break;
            case OperationSub:
                // Subtraction is built from a difference of 1 to 9 and a subtrahend of 1 to 9, so
                // the minuend reaches 18.
                QVERIFY(first >= 2 && first <= 18 && result >= 1 && result <= 9);
                break;
            case OperationMul:
                QVERIFY(first >= 1 && first <= 9 && result >= 1 && result <= 10);
                // With results up to 10, a first factor of 6 to 9 leaves only 1 as the second
                // factor.
                if (first >= 6) {
                    QCOMPARE(second, 1);
                }
                break;
            default:
                // The dividend is quotient times divisor, so it is at most 10 and divides with no
                // remainder.
                QVERIFY(first >= 1 && first <= 10 && first % second == 0);
                QVERIFY(result >= 1 && result <= 9);
                break;
            }
        }
    }

    // A script value v gives an operand of v + 1, and a sign draw of 1 makes that number negative.
    // bounds lists each request in order: 4 for the operation, then the operand bounds, then 2 for
    // each sign.
    void drawsInTheStatedOrder_data() {
        QTest::addColumn<int>("operation");
        QTest::addColumn<int>("operandRange");
        QTest::addColumn<int>("resultRange");
        QTest::addColumn<QList<int>>("script");
        QTest::addColumn<QList<int>>("bounds");
        QTest::addColumn<QString>("shown");

        // Operation, first draw, second draw, sign of the first, sign of the second.
        QTest::newRow("addition") << int(OperationAdd) << 9 << 10 << QList<int>{0, 2, 4, 1, 0}
                                  << QList<int>{4, 9, 9, 2, 2} << "-3|+|5";
        // The difference is drawn first: 6 gives 7, 2 gives the subtrahend 3, and the minuend is 7
        // + 3 = 10. Both signs negative give -10 - -3.
        QTest::newRow("subtraction builds from the difference")
            << int(OperationSub) << 9 << 10 << QList<int>{1, 6, 2, 1, 1}
            << QList<int>{4, 9, 9, 2, 2} << "-10|-|-3";
        // The second factor's bound is the result range divided by the first factor: 3 gives 4, 10
        // / 4 = 2, and a draw of 1 gives 2.
        QTest::newRow("multiplication bounds the second factor")
            << int(OperationMul) << 9 << 10 << QList<int>{2, 3, 1, 0, 0}
            << QList<int>{4, 9, 2, 2, 2} << QString::fromLatin1("4|\xB7|2");
        // The draw 2 gives 3, the next bound is 10 / 3 = 3, its draw 2 gives 3, and the dividend
        // is 3 times 3 = 9, shown negative beside a negative divisor.
        QTest::newRow("division builds from the quotient")
            << int(OperationDiv) << 9 << 10 << QList<int>{3, 2, 2, 1, 1}
            << QList<int>{4, 9, 3, 2, 2} << "-9|:|-3";
        // Here 1000 / 9 = 111 is above the operand range, so the bound stays 9.
        QTest::newRow("multiplication, operand range 9, result range 1000")
            << int(OperationMul) << 9 << 1000 << QList<int>{2, 8, 8, 0, 0}
            << QList<int>{4, 9, 9, 2, 2} << QString::fromLatin1("9|\xB7|9");
        // The largest difference and subtrahend, 999 each, give a minuend of 1998 while the result
        // stays 999.
        QTest::newRow("subtraction reaches 1998")
            << int(OperationSub) << 999 << 1000 << QList<int>{1, 998, 998, 0, 0}
            << QList<int>{4, 999, 999, 2, 2} << "1998|-|999";
        QTest::newRow("negative subtraction reaches -1998")
            << int(OperationSub) << 999 << 1000 << QList<int>{1, 998, 998, 1, 1}
            << QList<int>{4, 999, 999, 2, 2} << "-1998|-|-999";
    }

    void drawsInTheStatedOrder() {
        QFETCH(int, operation);
        QFETCH(int, operandRange);
        QFETCH(int, resultRange);
        QFETCH(QList<int>, script);
        QFETCH(QList<int>, bounds);
        QFETCH(QString, shown);

        // All four operations and negative numbers are on, so the first draw alone picks the
        // operation and both sign draws happen.
        PracticeState state = Settings(true, true, true, true, operandRange, resultRange, true);
        ScriptedRandom random;
        for (const int value : script) {
            random.Push({value});
        }
        RecordingDisplay display;
        NewExercise(state.Settings, state.Current, random, display);

        QCOMPARE(state.Current.Operation, operation);
        // The bounds must match the table in count and order, and the script must not have run
        // out.
        QCOMPARE(QList<int>(random.requestedBounds.begin(), random.requestedBounds.end()), bounds);
        QVERIFY(!random.exhausted);
        QCOMPARE(QString::fromLatin1(display.shown.c_str()), shown);
        // After the exercise is shown, its pair becomes the previous pair that the repeat test of
        // the next call compares against.
        QCOMPARE(state.Current.PrevOperand1, state.Current.Operand1);
        QCOMPARE(state.Current.PrevOperand2, state.Current.Operand2);
    }

    // With negatives off, only the operation and two operands are drawn: 0 picks addition, and 2
    // and 3 give 3 + 4.
    void noDrawsForSignsWithoutNegativeNumbers() {
        PracticeState state = Settings(true, false, false, false, 9, 10);
        ScriptedRandom random{0, 2, 3};
        RecordingDisplay display;
        NewExercise(state.Settings, state.Current, random, display);
        QCOMPARE(random.requestedBounds, (std::vector<int32_t>{4, 9, 9}));
        QCOMPARE(display.shown, std::string("3|+|4"));
    }

    // Only multiplication is on, so the draws 0, 1 and 3 are refused and each new draw is again
    // out of all four, until 2 picks it. The second factor's bound 10 / 1 = 10 is then cut to the
    // operand range 9.
    void operationIsChosenByRejection() {
        PracticeState state = Settings(false, false, true, false, 9, 10);
        ScriptedRandom random{0, 1, 3, 2, 0, 0};
        RecordingDisplay display;
        NewExercise(state.Settings, state.Current, random, display);
        QCOMPARE(state.Current.Operation, int32_t(OperationMul));
        QCOMPARE(state.Current.OperatorChar, OperatorCharMulDefault);
        QCOMPARE(random.requestedBounds, (std::vector<int32_t>{4, 4, 4, 4, 9, 9}));
    }

    // 8 and 8 give 9 + 9 = 18, above 10, so both operands are drawn again while the operation
    // stays, and 0 and 0 give 1 + 1.
    void failedRangeTestDrawsBothOperandsAgain() {
        PracticeState state = Settings(true, false, false, false, 9, 10);
        ScriptedRandom random{0, 8, 8, 0, 0};
        RecordingDisplay display;
        NewExercise(state.Settings, state.Current, random, display);
        QCOMPARE(random.requestedBounds, (std::vector<int32_t>{4, 9, 9, 9, 9}));
        QCOMPARE(display.shown, std::string("1|+|1"));
    }

    // 2 and 3 give 3 + 4, the pair shown before, which is refused; the redraw 3 and 2 gives 4 + 3,
    // the same numbers in the other order, and that is taken.
    void previousPairIsRefusedButItsMirrorIsNot() {
        PracticeState state = Settings(true, false, false, false, 9, 10);
        state.Current.PrevOperand1 = 3;
        state.Current.PrevOperand2 = 4;
        ScriptedRandom random{0, 2, 3, 3, 2};
        RecordingDisplay display;
        NewExercise(state.Settings, state.Current, random, display);
        QCOMPARE(display.shown, std::string("4|+|3"));
        QVERIFY(!random.exhausted);
    }

    void repeatTestIgnoresTheOperation() {
        // 3 + 4 on screen, then 3 · 4 drawn: refused although the operation differs.
        PracticeState state = Settings(true, false, true, false, 9, 100);
        state.Current.PrevOperand1 = 3;
        state.Current.PrevOperand2 = 4;
        ScriptedRandom random{2, 2, 3, 2, 2};
        RecordingDisplay display;
        NewExercise(state.Settings, state.Current, random, display);
        QCOMPARE(display.shown, std::string("3|\xB7|3"));
        // Since 100 / 3 = 33 is above 9, each operand bound stays 9.
        QCOMPARE(random.requestedBounds, (std::vector<int32_t>{4, 9, 9, 9, 9}));
    }

    // Each operation alone, with negatives, over 20000 real draws: no operand is zero, results
    // stay within the ranges given, subtraction never gives 0, and division leaves no remainder.
    void negativeNumbersStayWithinTheRanges() {
        struct Expectation {
            int operation;
            int lowest, highest;
        };
        for (const Expectation& e :
             {Expectation{OperationAdd, -10, 10}, Expectation{OperationSub, -10, 10},
              Expectation{OperationMul, -10, 10}, Expectation{OperationDiv, -9, 9}}) {
            PracticeState state =
                Settings(e.operation == OperationAdd, e.operation == OperationSub,
                         e.operation == OperationMul, e.operation == OperationDiv, 9, 10, true);
            bool sawZeroSum = false;
            for (const auto& [first, second] : Exercises(state, 20000)) {
                state.Current.Operand1 = first;
                state.Current.Operand2 = second;
                const int32_t result = ComputeExpectedResult(state.Current);
                QVERIFY(first != 0 && second != 0);
                QVERIFY2(result >= e.lowest && result <= e.highest,
                         qPrintable(QString("%1 %2").arg(first).arg(second)));
                if (e.operation == OperationSub) {
                    QVERIFY(result != 0);
                    QVERIFY(first >= -18 && first <= 18);
                }
                if (e.operation == OperationDiv) {
                    QCOMPARE(first % second, 0);
                }
                sawZeroSum = sawZeroSum || result == 0;
            }
            // A zero result comes from a sum like 3 + -3; the check asserts that addition produced
            // one and that no other operation did.
            QCOMPARE(sawZeroSum, e.operation == OperationAdd);
        }
    }

    // The widest settings: across all operations and signs, every result must stay within ±1000
    // and every second operand within 999.
    void largestRangesKeepResultsWithinThousand() {
        PracticeState state = Settings(true, true, true, true, 999, 1000, true);
        SystemRandom random;
        random.SeedRandom();
        RecordingDisplay display;
        for (int i = 0; i < 20000; ++i) {
            NewExercise(state.Settings, state.Current, random, display);
            const int32_t result = ComputeExpectedResult(state.Current);
            QVERIFY(result >= -1000 && result <= 1000);
            QVERIFY(std::abs(state.Current.Operand2) <= 999);
        }
    }

    // Settings a settings file could hold: no operation on, ranges of 0, 1, negative or at the
    // int32 limits, and operand ranges above the result range.
    void hostileSettingsStillReturn_data() {
        QTest::addColumn<bool>("anyOperation");
        QTest::addColumn<bool>("negative");
        QTest::addColumn<int>("operandRange");
        QTest::addColumn<int>("resultRange");

        QTest::newRow("all operations off") << false << false << 9 << 10;
        QTest::newRow("both ranges 1") << true << false << 1 << 1;
        QTest::newRow("both ranges 1, negative") << true << true << 1 << 1;
        QTest::newRow("ranges 0") << true << false << 0 << 0;
        QTest::newRow("negative ranges") << true << true << -5 << -7;
        QTest::newRow("lowest ranges") << true << true << INT32_MIN << INT32_MIN;
        QTest::newRow("highest ranges") << true << true << INT32_MAX << INT32_MAX;
        QTest::newRow("highest operand range, small result range")
            << true << false << INT32_MAX << 10;
        QTest::newRow("crossed button values") << true << false << 999 << 10;
        QTest::newRow("crossed, negative") << true << true << 1000 << 3;
    }

    void hostileSettingsStillReturn() {
        QFETCH(bool, anyOperation);
        QFETCH(bool, negative);
        QFETCH(int, operandRange);
        QFETCH(int, resultRange);

        PracticeState state = Settings(anyOperation, anyOperation, anyOperation, anyOperation,
                                       operandRange, resultRange, negative);
        SystemRandom random;
        random.SeedRandom();
        RecordingDisplay display;
        // Whatever the settings, each exercise needs nonzero operands, a sign other than a blank
        // and, for division, no remainder.
        for (int i = 0; i < 3; ++i) {
            NewExercise(state.Settings, state.Current, random, display);
            QVERIFY(state.Current.Operand1 != 0 && state.Current.Operand2 != 0);
            QVERIFY(state.Current.OperatorChar != ' ');
            if (state.Current.Operation == OperationDiv) {
                QCOMPARE(state.Current.Operand1 % state.Current.Operand2, 0);
            }
        }
        // With every operation off, the generator falls back to addition.
        if (!anyOperation) {
            QCOMPARE(state.Current.Operation, int32_t(OperationAdd));
        }
    }
};

QTEST_APPLESS_MAIN(ExerciseGeneratorTest)
#include "ExerciseGeneratorTest.moc"
