#include "AnswerEvaluation.h"

#include "IntegerText.h"

#include <algorithm>

namespace {

constexpr std::string_view ErrorText = "ERROR";

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    const auto upper = [](char c) {
        return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
    };
    return std::ranges::equal(a, b, [&](char x, char y) { return upper(x) == upper(y); });
}

bool IsAcceptedKey(char key) {
    return key == KeyBackspace || key == KeyEnter || key == '-' || (key >= '0' && key <= '9');
}

// One more than the expected result, the value that makes an answer wrong. Wraps instead of
// overflowing; no drawn exercise comes near the limit.
int32_t WrongResult(int32_t expected) {
    return static_cast<int32_t>(static_cast<uint32_t>(expected) + 1u);
}

} // namespace

int32_t ComputeExpectedResult(const PracticeState& state) {
    const int64_t first = state.Operand1;
    const int64_t second = state.Operand2;
    int64_t result = 0;
    switch (state.Operation) {
    case OperationAdd:
        result = first + second;
        break;
    case OperationSub:
        result = first - second;
        break;
    case OperationMul:
        result = first * second;
        break;
    default:
        result = second != 0 ? first / second : 0;
        break;
    }
    return static_cast<int32_t>(result);
}

void EvaluateAnswer(PracticeState& state, AnswerHost& host) {
    state.ExpectedResult = ComputeExpectedResult(state);

    const std::string text = host.ResultText();
    const bool answerPresent = !text.empty() && text != "-";
    if (answerPresent) {
        state.EnteredResult = TextToInteger(text).value_or(WrongResult(state.ExpectedResult));
    } else {
        state.EnteredResult = WrongResult(state.ExpectedResult);
        host.SetResultText(std::string(ErrorText));
        host.ProcessPendingPaint();
    }

    const bool correct = state.EnteredResult == state.ExpectedResult;
    if (correct) {
        host.ShowVerdict(true);
        host.PlayCorrectFeedback();
    } else if (answerPresent) {
        host.ShowVerdict(false);
        host.PlayIncorrectFeedback();
    } else {
        host.PlayErrorFeedback();
    }
    host.AdvanceSeries();
    if (correct) {
        host.NewExercise();
    }
    host.SetResultText(std::string());
}

void EditResultOnKeyPress(PracticeState& state, AnswerHost& host, char& key) {
    if (state.InputLocked) {
        key = KeyNone;
        return;
    }
    if (EqualsIgnoringCase(host.ResultText(), ErrorText)) {
        return;
    }
    if (!IsAcceptedKey(key) || (key == '-' && host.ResultCaretPosition() != 0)) {
        key = KeyNone;
    }
    if (key == KeyNone) {
        host.Beep();
        return;
    }
    if (key != KeyEnter) {
        return;
    }
    EvaluateAnswer(state, host);
    key = KeyNone;
}
