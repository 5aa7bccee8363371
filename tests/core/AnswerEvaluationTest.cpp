/*
 * Tests how the answer field is filtered and judged. FilterResultKey decides for each key whether
 * it reaches the field and whether Enter asks for evaluation. JudgeAnswer reads the field into the
 * exercise's expected and entered results and returns a verdict. ExerciseResult and
 * ComputeExpectedResult give an exercise's exact and 32-bit results. A FakeField takes the place
 * of the result field, so each test can set its text and caret and then compare the log of calls
 * made on it, in order.
 */
#include "AnswerEvaluation.h"
#include "PracticeState.h"

#include <QTest>

namespace {

// Plays the result field and records every call made on it, in order.
struct FakeField final : ResultField {
    std::string ResultText() const override { return text; }
    int ResultCaretPosition() const override { return caret; }
    // SetResultText both changes the text, so later reads see the new value, and logs the call
    // with its argument, which lets a test tell the "SetResultText(ERROR)" write apart from any
    // other.
    void SetResultText(const std::string& newText) override {
        text = newText;
        calls.push_back("SetResultText(" + newText + ")");
    }
    // ProcessPendingPaint and Beep only log, so a test sees where they fall relative to
    // SetResultText.
    void ProcessPendingPaint() override { calls.push_back("ProcessPendingPaint"); }
    void Beep() override { calls.push_back("Beep"); }

    std::string text;
    int caret = 0;
    std::vector<std::string> calls;
};

// Only the operation and operands are set; JudgeAnswer fills in the expected and entered results.
PracticeState StateWithExercise(int32_t operation, int32_t first, int32_t second) {
    PracticeState state;
    state.Current.Operation = operation;
    state.Current.Operand1 = first;
    state.Current.Operand2 = second;
    return state;
}

// The calls become a QStringList so QCOMPARE can match them against a QStringList literal.
QStringList Calls(const FakeField& field) {
    QStringList list;
    for (const auto& call : field.calls) {
        list << QString::fromStdString(call);
    }
    return list;
}

} // namespace

// Registers AnswerVerdict as a meta-type, which QTest::addColumn needs for a column of that type.
Q_DECLARE_METATYPE(AnswerVerdict)

class AnswerEvaluationTest : public QObject {
    Q_OBJECT

private slots:
    // A minus passes only with the caret at position 0, even into an empty field; digits pass even
    // in front of a minus, and Backspace and Enter pass. Every other key listed comes back as 0
    // with one beep.
    void keyFilter_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caret");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("passedKey");
        QTest::addColumn<bool>("beeps");
        QTest::addColumn<bool>("evaluate");

        QTest::newRow("digit") << "12" << 2 << int('7') << int('7') << false << false;
        QTest::newRow("digit before a minus")
            << "-5" << 0 << int('3') << int('3') << false << false;
        QTest::newRow("backspace")
            << "12" << 2 << int(KeyBackspace) << int(KeyBackspace) << false << false;
        QTest::newRow("minus at the start") << "12" << 0 << int('-') << int('-') << false << false;
        QTest::newRow("minus into empty field")
            << "" << 0 << int('-') << int('-') << false << false;
        // Behind digits or between them a minus would make text like "12-" or "1-2", so it is
        // dropped with a beep.
        QTest::newRow("minus behind digits") << "12" << 2 << int('-') << 0 << true << false;
        QTest::newRow("minus in the middle") << "12" << 1 << int('-') << 0 << true << false;
        QTest::newRow("letter") << "12" << 2 << int('a') << 0 << true << false;
        QTest::newRow("blank") << "" << 0 << int(' ') << 0 << true << false;
        QTest::newRow("plus") << "" << 0 << int('+') << 0 << true << false;
        QTest::newRow("comma") << "1" << 1 << int(',') << 0 << true << false;
        QTest::newRow("full stop") << "1" << 1 << int('.') << 0 << true << false;
        QTest::newRow("escape") << "1" << 1 << 27 << 0 << true << false;
        QTest::newRow("high character") << "1" << 1 << int(char(0xB7)) << 0 << true << false;
        // While the text is the word ERROR in any letter case, keys pass unfiltered so the user
        // can type over it; the ERRORS row shows that the whole text must be that word.
        QTest::newRow("ERROR takes letters")
            << "ERROR" << 5 << int('a') << int('a') << false << false;
        QTest::newRow("error in lower case takes a blank")
            << "error" << 5 << int(' ') << int(' ') << false << false;
        // Enter on ERROR passes but returns false, so the word itself is never judged as an
        // answer.
        QTest::newRow("ERROR does not evaluate Enter")
            << "ErRoR" << 5 << int(KeyEnter) << int(KeyEnter) << false << false;
        QTest::newRow("ERRORS is filtered") << "ERRORS" << 6 << int('a') << 0 << true << false;
        QTest::newRow("enter") << "12" << 2 << int(KeyEnter) << int(KeyEnter) << false << true;
        // Enter asks for evaluation even with nothing typed; JudgeAnswer then deals with the
        // missing answer.
        QTest::newRow("enter in an empty field")
            << "" << 0 << int(KeyEnter) << int(KeyEnter) << false << true;
    }

    void keyFilter() {
        QFETCH(QString, text);
        QFETCH(int, caret);
        QFETCH(int, key);
        QFETCH(int, passedKey);
        QFETCH(bool, beeps);
        QFETCH(bool, evaluate);

        FakeField field;
        field.text = text.toStdString();
        field.caret = caret;
        // FilterResultKey takes the key by reference and changes it in place; the rows expect 0
        // for a dropped key.
        char k = static_cast<char>(key);
        QCOMPARE(FilterResultKey(field, k), evaluate);

        // Both sides go through char, so a key above 0x7F compares equal whatever the signedness
        // of char.
        QCOMPARE(int(k), int(static_cast<char>(passedKey)));
        // Filtering must not write the field: Beep is the only call allowed, and the text stays
        // unchanged.
        QCOMPARE(Calls(field), beeps ? QStringList{"Beep"} : QStringList{});
        QCOMPARE(field.text, text.toStdString());
    }

    // With no answer, the rows expect EnteredResult to be ExpectedResult plus one, so 12 gives 13
    // and the two never compare equal.
    void judgingReadsTheAnswer_data() {
        QTest::addColumn<int>("operation");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("second");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("expected");
        QTest::addColumn<int>("entered");
        QTest::addColumn<AnswerVerdict>("verdict");

        const auto correct = AnswerVerdict::Correct;
        const auto wrong = AnswerVerdict::Wrong;
        const auto none = AnswerVerdict::NoAnswer;
        QTest::newRow("7 + 5 = 12") << int(OperationAdd) << 7 << 5 << "12" << 12 << 12 << correct;
        QTest::newRow("7 + 5 = 13") << int(OperationAdd) << 7 << 5 << "13" << 12 << 13 << wrong;
        QTest::newRow("leading zeros") << int(OperationAdd) << 3 << 4 << "007" << 7 << 7 << correct;
        QTest::newRow("-12 : 4") << int(OperationDiv) << -12 << 4 << "-3" << -3 << -3 << correct;
        QTest::newRow("12 : -4") << int(OperationDiv) << 12 << -4 << "-3" << -3 << -3 << correct;
        QTest::newRow("-12 : -4") << int(OperationDiv) << -12 << -4 << "3" << 3 << 3 << correct;
        QTest::newRow("5 - -3") << int(OperationSub) << 5 << -3 << "8" << 8 << 8 << correct;
        QTest::newRow("6 x 7") << int(OperationMul) << 6 << 7 << "42" << 42 << 42 << correct;
        QTest::newRow("-1000 in full")
            << int(OperationSub) << -999 << 1 << "-1000" << -1000 << -1000 << correct;
        // "3-5" does not read as a number and gets the same plus-one value, but since text was
        // typed the verdict is Wrong rather than NoAnswer.
        QTest::newRow("minus inside is wrong, not empty")
            << int(OperationAdd) << 1 << 2 << "3-5" << 3 << 4 << wrong;
        // "$12" reads as hexadecimal 18, so a pasted hex answer to 9 + 9 counts as correct.
        QTest::newRow("pasted hexadecimal")
            << int(OperationAdd) << 9 << 9 << "$12" << 18 << 18 << correct;
        // An empty field and a lone minus both count as no answer.
        QTest::newRow("empty field") << int(OperationAdd) << 7 << 5 << "" << 12 << 13 << none;
        QTest::newRow("minus alone") << int(OperationAdd) << 7 << 5 << "-" << 12 << 13 << none;
    }

    // An answer leaves the field as it is; only the missing answer shows "ERROR", painted at
    // once, since the error sound follows.
    void judgingReadsTheAnswer() {
        QFETCH(int, operation);
        QFETCH(int, first);
        QFETCH(int, second);
        QFETCH(QString, answer);
        QFETCH(int, expected);
        QFETCH(int, entered);
        QFETCH(AnswerVerdict, verdict);

        PracticeState state = StateWithExercise(operation, first, second);
        FakeField field;
        field.text = answer.toStdString();
        // The caret sits at the end of the text, where typing would leave it.
        field.caret = int(field.text.size());
        QCOMPARE(JudgeAnswer(state.Current, field), verdict);

        QCOMPARE(state.Current.ExpectedResult, expected);
        QCOMPARE(state.Current.EnteredResult, entered);
        if (verdict == AnswerVerdict::NoAnswer) {
            QCOMPARE(Calls(field), (QStringList{"SetResultText(ERROR)", "ProcessPendingPaint"}));
        } else {
            QCOMPARE(Calls(field), QStringList{});
        }
    }

    // With an empty field on 2147483646 + 1, the expected result is INT32_MAX, and adding one to
    // it wraps to INT32_MIN rather than failing.
    void wrongResultWrapsAtTheLimit() {
        PracticeState state = StateWithExercise(OperationAdd, INT32_MAX - 1, 1);
        FakeField field;
        QCOMPARE(JudgeAnswer(state.Current, field), AnswerVerdict::NoAnswer);
        QCOMPARE(state.Current.ExpectedResult, INT32_MAX);
        QCOMPARE(state.Current.EnteredResult, INT32_MIN);
    }

    // Sums and products of 32-bit operands are exact in 64 bits; the program's expected result
    // keeps their low 32 bits.
    void exerciseResultIsExact_data() {
        QTest::addColumn<int>("operation");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("second");
        QTest::addColumn<qint64>("exact");
        QTest::addColumn<int>("expected");

        // INT32_MAX + 1 is 2147483648 exactly, and its low 32 bits read as INT32_MIN; 65536 *
        // 65536 is 2^32, whose low 32 bits are 0.
        QTest::newRow("sum past the limit")
            << int(OperationAdd) << INT32_MAX << 1 << qint64(INT32_MAX) + 1 << INT32_MIN;
        QTest::newRow("difference below the limit")
            << int(OperationSub) << INT32_MIN << 1 << qint64(INT32_MIN) - 1 << INT32_MAX;
        QTest::newRow("product") << int(OperationMul) << 65536 << 65536 << qint64(4294967296) << 0;
        // Division by 0 gives 0 in both forms, and INT32_MIN / -1 is 2147483648 exactly, which the
        // low 32 bits turn back into INT32_MIN.
        QTest::newRow("division by zero") << int(OperationDiv) << 7 << 0 << qint64(0) << 0;
        QTest::newRow("smallest by minus one")
            << int(OperationDiv) << INT32_MIN << -1 << -qint64(INT32_MIN) << INT32_MIN;
    }

    void exerciseResultIsExact() {
        QFETCH(int, operation);
        QFETCH(int, first);
        QFETCH(int, second);
        QFETCH(qint64, exact);
        QFETCH(int, expected);

        const PracticeState state = StateWithExercise(operation, first, second);
        // The cast makes the comparison run in 64 bits whatever type ExerciseResult returns.
        QCOMPARE(qint64(ExerciseResult(state.Current)), exact);
        QCOMPARE(ComputeExpectedResult(state.Current), expected);
    }
};

// Runs the slots without creating a QApplication; the .moc include brings in the meta-object code
// for the Q_OBJECT class declared in this .cpp.
QTEST_APPLESS_MAIN(AnswerEvaluationTest)
#include "AnswerEvaluationTest.moc"
