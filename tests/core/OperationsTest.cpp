/*
 * Tests the table Operations and the functions built on it: switching operations on and off while
 * at least one stays on, the sign shown for each operation, and choosing a sign for multiplication
 * or division. Each table row reaches its settings switch through a pointer to member, which the
 * helpers here use to set and read the four switches as bits in table order.
 */
#include "Operations.h"
#include "PracticeState.h"

#include <QTest>

namespace {

// A state with exactly the given operations on, as bits: addition 1, subtraction 2,
// multiplication 4, division 8.
PracticeState WithOperations(int bits) {
    PracticeState state;
    for (size_t operation = 0; operation < Operations.size(); ++operation) {
        // .* applies the row's pointer to member to these settings, so the loop sets whichever
        // switch each row names.
        state.Settings.*Operations[operation].Enabled = (bits & (1 << operation)) != 0;
    }
    return state;
}

int Bits(const PracticeState& state) {
    int bits = 0;
    for (size_t operation = 0; operation < Operations.size(); ++operation) {
        bits |= state.Settings.*Operations[operation].Enabled ? 1 << operation : 0;
    }
    return bits;
}

} // namespace

class OperationsTest : public QObject {
    Q_OBJECT

private slots:
    // SwitchOperation refuses to turn off the last operation left on and reports false. Turning
    // one on is taken even when none was on, and turning one off when none is on is refused.
    void oneOperationStaysOn_data() {
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("operation");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<int>("after");

        QTest::newRow("addition alone stays") << 1 << int(OperationAdd) << false << false << 1;
        QTest::newRow("division alone stays") << 8 << int(OperationDiv) << false << false << 8;
        // 3 is addition and subtraction, so switching addition off leaves 2; likewise 15 without
        // subtraction's bit 2 is 13.
        QTest::newRow("one of two goes") << 3 << int(OperationAdd) << false << true << 2;
        QTest::newRow("switching one on") << 1 << int(OperationMul) << true << true << 5;
        QTest::newRow("all four, one goes") << 15 << int(OperationSub) << false << true << 13;
        // A hand-edited file may have none; switching one on is the way out.
        QTest::newRow("none, one on") << 0 << int(OperationDiv) << true << true << 8;
        QTest::newRow("none, one off") << 0 << int(OperationSub) << false << false << 0;
    }

    void oneOperationStaysOn() {
        QFETCH(int, before);
        QFETCH(int, operation);
        QFETCH(bool, enabled);
        QFETCH(bool, taken);
        QFETCH(int, after);

        PracticeState state = WithOperations(before);
        QCOMPARE(SwitchOperation(state.Settings, operation, enabled), taken);
        QCOMPARE(Bits(state), after);
        // AnyOperationEnabled must agree with the bits left after the switch.
        QCOMPARE(AnyOperationEnabled(state.Settings), after != 0);
    }

    // OperationSign reads OperatorCharMul and OperatorCharDiv from the settings, so changing them
    // changes the sign it returns.
    void signs() {
        PracticeState state;
        QCOMPARE(OperationSign(state.Settings, OperationAdd), '+');
        QCOMPARE(OperationSign(state.Settings, OperationSub), '-');
        QCOMPARE(OperationSign(state.Settings, OperationMul), '\xB7');
        QCOMPARE(OperationSign(state.Settings, OperationDiv), ':');
        state.Settings.OperatorCharMul = '*';
        state.Settings.OperatorCharDiv = '/';
        QCOMPARE(OperationSign(state.Settings, OperationMul), '*');
        QCOMPARE(OperationSign(state.Settings, OperationDiv), '/');
    }

    // Each operation whose sign can be chosen starts with its first choice, and a fresh state
    // shows that default.
    void defaultSignIsTheFirstChoice() {
        const PracticeState fresh;
        for (size_t operation = 0; operation < Operations.size(); ++operation) {
            const OperationRow& row = Operations[operation];
            QCOMPARE(OperationSign(fresh.Settings, int32_t(operation)), row.DefaultSign);
            // A null ChosenSign marks an operation whose sign is fixed and has no choices to
            // check.
            if (row.ChosenSign != nullptr) {
                QCOMPARE(row.SignChoices.front(), row.DefaultSign);
            }
        }
    }

    // ChooseSign stores a sign only if it is among the chosen operation's own choices, so addition
    // takes none and a division sign is refused for multiplication. It returns true only when the
    // sign was taken for the operation on screen, telling the caller to relabel.
    void chooseSign_data() {
        QTest::addColumn<int>("onScreen");
        QTest::addColumn<int>("operation");
        QTest::addColumn<char>("sign");
        QTest::addColumn<bool>("relabel");
        QTest::addColumn<char>("mulAfter");
        QTest::addColumn<char>("divAfter");

        QTest::newRow("cross while a product shows")
            << int(OperationMul) << int(OperationMul) << '\xD7' << true << '\xD7' << ':';
        QTest::newRow("cross while a sum shows")
            << int(OperationAdd) << int(OperationMul) << '\xD7' << false << '\xD7' << ':';
        QTest::newRow("slash while a quotient shows")
            << int(OperationDiv) << int(OperationDiv) << '/' << true << '\xB7' << '/';
        QTest::newRow("divide-by while a product shows")
            << int(OperationMul) << int(OperationDiv) << '\xF7' << false << '\xB7' << '\xF7';
        QTest::newRow("addition's sign is fixed")
            << int(OperationAdd) << int(OperationAdd) << '*' << false << '\xB7' << ':';
        QTest::newRow("a sign that is no choice")
            << int(OperationMul) << int(OperationMul) << 'x' << false << '\xB7' << ':';
        QTest::newRow("a division sign for multiplication")
            << int(OperationMul) << int(OperationMul) << '/' << false << '\xB7' << ':';
    }

    void chooseSign() {
        QFETCH(int, onScreen);
        QFETCH(int, operation);
        QFETCH(char, sign);
        QFETCH(bool, relabel);
        QFETCH(char, mulAfter);
        QFETCH(char, divAfter);

        PracticeState state;
        state.Current.Operation = onScreen;
        // The operator on screen starts as the current sign of that operation.
        state.Current.OperatorChar = OperationSign(state.Settings, onScreen);
        const char shownBefore = state.Current.OperatorChar;

        QCOMPARE(ChooseSign(state.Settings, state.Current, operation, sign), relabel);
        QCOMPARE(state.Settings.OperatorCharMul, mulAfter);
        QCOMPARE(state.Settings.OperatorCharDiv, divAfter);
        // The exercise keeps its numbers; only what the window shows changes.
        QCOMPARE(state.Current.OperatorChar, shownBefore);
    }
};

QTEST_APPLESS_MAIN(OperationsTest)
#include "OperationsTest.moc"
