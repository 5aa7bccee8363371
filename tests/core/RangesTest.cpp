/*
 * Checks the rule that keeps the operand range below the result range, and the widths of printed
 * numbers. Choosing a value in one range column moves the other column along when the choice would
 * cross it. Each case starts from a fresh PracticeState with both ranges set, calls
 * ChooseOperandRange or ChooseResultRange once, and compares both ranges afterwards. DecimalWidth
 * is checked against Qt's own decimal formatting. WidestResultLength is checked against the
 * negative of the largest result range.
 */
#include "Ranges.h"
#include "PracticeState.h"

#include <QTest>

class RangesTest : public QObject {
    Q_OBJECT

private slots:
    void columnsMoveEachOtherAlong_data() {
        QTest::addColumn<int>("operandBefore");
        QTest::addColumn<int>("resultBefore");
        QTest::addColumn<bool>("chooseOperand");
        QTest::addColumn<int>("chosen");
        QTest::addColumn<int>("operandAfter");
        QTest::addColumn<int>("resultAfter");

        // A chosen operand range at or above the result range pushes the result range up. For
        // example, operand 19 over result 10 gives result 20, and operand 999 over result 20 gives
        // 1000.
        QTest::newRow("operand 19 over result 10") << 9 << 10 << true << 19 << 19 << 20;
        QTest::newRow("operand 99 over result 10") << 9 << 10 << true << 99 << 99 << 100;
        QTest::newRow("operand 99 over result 20") << 19 << 20 << true << 99 << 99 << 100;
        QTest::newRow("operand 999 over result 10") << 9 << 10 << true << 999 << 999 << 1000;
        QTest::newRow("operand 999 over result 20") << 9 << 20 << true << 999 << 999 << 1000;
        QTest::newRow("operand 999 over result 100") << 9 << 100 << true << 999 << 999 << 1000;
        // A chosen result range at or below the operand range pulls the operand range down. For
        // example, result 10 under operand 19 gives operand 9.
        QTest::newRow("result 10 under operand 19") << 19 << 20 << false << 10 << 9 << 10;
        QTest::newRow("result 10 under operand 99") << 99 << 100 << false << 10 << 9 << 10;
        QTest::newRow("result 10 under operand 999") << 999 << 1000 << false << 10 << 9 << 10;
        QTest::newRow("result 20 under operand 99") << 99 << 100 << false << 20 << 19 << 20;
        QTest::newRow("result 20 under operand 999") << 999 << 1000 << false << 20 << 19 << 20;
        QTest::newRow("result 100 under operand 999") << 999 << 1000 << false << 100 << 99 << 100;
        // A choice that already leaves the operand range below the result range leaves the other
        // column alone.
        QTest::newRow("operand 9 under result 1000") << 999 << 1000 << true << 9 << 9 << 1000;
        QTest::newRow("operand 19 under result 100") << 9 << 100 << true << 19 << 19 << 100;
        QTest::newRow("result 1000 over operand 9") << 9 << 10 << false << 1000 << 9 << 1000;
        QTest::newRow("result 20 over operand 19") << 19 << 100 << false << 20 << 19 << 20;
        // Choosing the same value as the other column moves nothing, so both ranges stay at 20.
        QTest::newRow("equal ranges do not cross") << 20 << 20 << false << 20 << 20 << 20;
        // Values only a hand-edited file gives: the smallest result range is never tried.
        QTest::newRow("stored result 5, operand 9") << 9 << 5 << true << 9 << 9 << 20;
        // An operand range outside the table is still pulled down to 9.
        QTest::newRow("stored operand 5000, result 10") << 5000 << 100 << false << 10 << 9 << 10;
        QTest::newRow("stored result 2000, operand 1500")
            << 9 << 2000 << true << 1500 << 1500 << 2000;
    }

    void columnsMoveEachOtherAlong() {
        QFETCH(int, operandBefore);
        QFETCH(int, resultBefore);
        QFETCH(bool, chooseOperand);
        QFETCH(int, chosen);
        QFETCH(int, operandAfter);
        QFETCH(int, resultAfter);

        // Only the two ranges are set before the call, so the expected values depend only on them
        // and on the choice.
        PracticeState state;
        state.Settings.OperandRange = operandBefore;
        state.Settings.ResultRange = resultBefore;
        if (chooseOperand) {
            ChooseOperandRange(state.Settings, chosen);
        } else {
            ChooseResultRange(state.Settings, chosen);
        }

        QCOMPARE(state.Settings.OperandRange, operandAfter);
        QCOMPARE(state.Settings.ResultRange, resultAfter);
    }

    // Every pair of table values the learner can reach keeps the operand range below the
    // result range, which the generator relies on.
    void everyReachablePairStaysUncrossed() {
        for (const int32_t operand : OperandRangeValues) {
            for (const int32_t result : ResultRangeValues) {
                PracticeState state;
                // Each pair starts from the smallest table values. The operand is chosen before
                // the result, because choosing the result may pull the operand down.
                state.Settings.OperandRange = OperandRangeValues.front();
                state.Settings.ResultRange = ResultRangeValues.front();
                ChooseOperandRange(state.Settings, operand);
                ChooseResultRange(state.Settings, result);
                QVERIFY2(state.Settings.OperandRange < state.Settings.ResultRange,
                         qPrintable(QStringLiteral("%1 / %2").arg(operand).arg(result)));
            }
        }
    }

    void decimalWidth_data() {
        QTest::addColumn<qint64>("value");
        QTest::addColumn<int>("width");
        QTest::newRow("0") << qint64(0) << 1;
        QTest::newRow("9") << qint64(9) << 1;
        QTest::newRow("10") << qint64(10) << 2;
        // The minus sign counts, so -1 is two characters wide.
        QTest::newRow("-1") << qint64(-1) << 2;
        QTest::newRow("-1000") << qint64(-1000) << 5;
        QTest::newRow("-10000") << qint64(-10000) << 6;
        // Ten digits plus the sign make 11.
        QTest::newRow("32-bit minimum") << qint64(INT32_MIN) << 11;
    }

    void decimalWidth() {
        QFETCH(qint64, value);
        QFETCH(int, width);
        QCOMPARE(DecimalWidth(value), width);
        // The width must match the length of the number as QByteArray::number formats it.
        QCOMPARE(DecimalWidth(value), int(QByteArray::number(value).size()));
    }

    // The longest answer: the largest result range, negative.
    void widestResultIsTheLargestRangeNegative() {
        // The value is negated in 64 bits so that the minus sign is counted.
        QCOMPARE(WidestResultLength,
                 int(QByteArray::number(-qint64(ResultRangeValues.back())).size()));
    }
};

// The tests run without an application object, so none of them may need one.
QTEST_APPLESS_MAIN(RangesTest)
#include "RangesTest.moc"
