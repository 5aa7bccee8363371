#include "AnswerEvaluation.h"

#include <QTest>

namespace {

// Records every call the evaluation makes, in order, and plays the result field.
struct FakeHost final : AnswerHost {
    std::string ResultText() const override { return text; }
    int ResultCaretPosition() const override { return caret; }
    void SetResultText(const std::string& newText) override {
        text = newText;
        calls.push_back("SetResultText(" + newText + ")");
    }
    void ProcessPendingPaint() override { calls.push_back("ProcessPendingPaint"); }
    void Beep() override { calls.push_back("Beep"); }
    void ShowVerdict(bool correct) override {
        calls.push_back(correct ? "ShowVerdict(correct)" : "ShowVerdict(wrong)");
    }
    void PlayCorrectFeedback() override { calls.push_back("PlayCorrectFeedback"); }
    void PlayIncorrectFeedback() override { calls.push_back("PlayIncorrectFeedback"); }
    void PlayErrorFeedback() override { calls.push_back("PlayErrorFeedback"); }
    void AdvanceSeries() override { calls.push_back("AdvanceSeries"); }
    void NewExercise() override { calls.push_back("NewExercise"); }

    std::string text;
    int caret = 0;
    std::vector<std::string> calls;
};

PracticeState Exercise(int32_t operation, int32_t first, int32_t second) {
    PracticeState state;
    state.Operation = operation;
    state.Operand1 = first;
    state.Operand2 = second;
    return state;
}

QStringList Calls(const FakeHost& host) {
    QStringList list;
    for (const auto& call : host.calls) {
        list << QString::fromStdString(call);
    }
    return list;
}

} // namespace

class AnswerEvaluationTest : public QObject {
    Q_OBJECT

private slots:
    void keyFilter_data() {
        QTest::addColumn<bool>("locked");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caret");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("passedKey");
        QTest::addColumn<bool>("beeps");

        QTest::newRow("digit") << false << "12" << 2 << int('7') << int('7') << false;
        QTest::newRow("digit before a minus")
            << false << "-5" << 0 << int('3') << int('3') << false;
        QTest::newRow("backspace")
            << false << "12" << 2 << int(KeyBackspace) << int(KeyBackspace) << false;
        QTest::newRow("minus at the start") << false << "12" << 0 << int('-') << int('-') << false;
        QTest::newRow("minus into empty field")
            << false << "" << 0 << int('-') << int('-') << false;
        QTest::newRow("minus behind digits") << false << "12" << 2 << int('-') << 0 << true;
        QTest::newRow("minus in the middle") << false << "12" << 1 << int('-') << 0 << true;
        QTest::newRow("letter") << false << "12" << 2 << int('a') << 0 << true;
        QTest::newRow("blank") << false << "" << 0 << int(' ') << 0 << true;
        QTest::newRow("plus") << false << "" << 0 << int('+') << 0 << true;
        QTest::newRow("comma") << false << "1" << 1 << int(',') << 0 << true;
        QTest::newRow("full stop") << false << "1" << 1 << int('.') << 0 << true;
        QTest::newRow("escape") << false << "1" << 1 << 27 << 0 << true;
        QTest::newRow("high character") << false << "1" << 1 << int(char(0xB7)) << 0 << true;
        QTest::newRow("locked digit") << true << "1" << 1 << int('5') << 0 << false;
        QTest::newRow("locked letter") << true << "1" << 1 << int('a') << 0 << false;
        QTest::newRow("locked enter") << true << "1" << 1 << int(KeyEnter) << 0 << false;
        QTest::newRow("ERROR takes letters")
            << false << "ERROR" << 5 << int('a') << int('a') << false;
        QTest::newRow("error in lower case takes a blank")
            << false << "error" << 5 << int(' ') << int(' ') << false;
        QTest::newRow("ERROR does not evaluate Enter")
            << false << "ErRoR" << 5 << int(KeyEnter) << int(KeyEnter) << false;
        QTest::newRow("locked beats ERROR") << true << "ERROR" << 5 << int('a') << 0 << false;
        QTest::newRow("ERRORS is filtered") << false << "ERRORS" << 6 << int('a') << 0 << true;
    }

    void keyFilter() {
        QFETCH(bool, locked);
        QFETCH(QString, text);
        QFETCH(int, caret);
        QFETCH(int, key);
        QFETCH(int, passedKey);
        QFETCH(bool, beeps);

        PracticeState state = Exercise(OperationAdd, 7, 5);
        state.InputLocked = locked;
        FakeHost host;
        host.text = text.toStdString();
        host.caret = caret;
        char k = static_cast<char>(key);
        EditResultOnKeyPress(state, host, k);

        QCOMPARE(int(k), int(static_cast<char>(passedKey)));
        QCOMPARE(Calls(host), beeps ? QStringList{"Beep"} : QStringList{});
    }

    void enterJudgesTheAnswer_data() {
        QTest::addColumn<int>("operation");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("second");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("expected");
        QTest::addColumn<int>("entered");
        QTest::addColumn<QStringList>("calls");

        const QStringList correct{"ShowVerdict(correct)", "PlayCorrectFeedback", "AdvanceSeries",
                                  "NewExercise", "SetResultText()"};
        const QStringList wrong{"ShowVerdict(wrong)", "PlayIncorrectFeedback", "AdvanceSeries",
                                "SetResultText()"};
        const QStringList none{"SetResultText(ERROR)", "ProcessPendingPaint", "PlayErrorFeedback",
                               "AdvanceSeries", "SetResultText()"};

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
        QTest::newRow("minus inside is wrong, not empty")
            << int(OperationAdd) << 1 << 2 << "3-5" << 3 << 4 << wrong;
        QTest::newRow("pasted hexadecimal")
            << int(OperationAdd) << 9 << 9 << "$12" << 18 << 18 << correct;
        QTest::newRow("empty field") << int(OperationAdd) << 7 << 5 << "" << 12 << 13 << none;
        QTest::newRow("minus alone") << int(OperationAdd) << 7 << 5 << "-" << 12 << 13 << none;
    }

    void enterJudgesTheAnswer() {
        QFETCH(int, operation);
        QFETCH(int, first);
        QFETCH(int, second);
        QFETCH(QString, answer);
        QFETCH(int, expected);
        QFETCH(int, entered);
        QFETCH(QStringList, calls);

        PracticeState state = Exercise(operation, first, second);
        FakeHost host;
        host.text = answer.toStdString();
        host.caret = int(host.text.size());
        char key = KeyEnter;
        EditResultOnKeyPress(state, host, key);

        QCOMPARE(int(key), int(KeyNone));
        QCOMPARE(state.ExpectedResult, expected);
        QCOMPARE(state.EnteredResult, entered);
        QCOMPARE(Calls(host), calls);
        QCOMPARE(host.text, std::string());
    }

    void wrongResultWrapsAtTheLimit() {
        PracticeState state = Exercise(OperationAdd, INT32_MAX - 1, 1);
        FakeHost host;
        EvaluateAnswer(state, host);
        QCOMPARE(state.ExpectedResult, INT32_MAX);
        QCOMPARE(state.EnteredResult, INT32_MIN);
    }
};

QTEST_APPLESS_MAIN(AnswerEvaluationTest)
#include "AnswerEvaluationTest.moc"
