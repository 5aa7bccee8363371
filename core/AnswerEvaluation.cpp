/*
 * Judges the learner's typed answer and filters each key on its way into the result field.
 * JudgeAnswer recomputes the expected result from the operation table and then parses the field's
 * text with TextToInteger, so any text it cannot read counts as a wrong answer. FilterResultKey
 * runs for each key before the field receives it; while the field reads ERROR in any letter case,
 * keys pass unchanged and none counts as Enter.
 */
#include "AnswerEvaluation.h"

#include "IntegerText.h"
#include "Operations.h"
#include "Windows1252.h"

namespace {

constexpr std::string_view ErrorText = "ERROR";

bool IsAcceptedKey(char key) {
    return key == KeyBackspace || key == KeyEnter || key == '-' || (key >= '0' && key <= '9');
}

// One more than the expected result, the value that makes an answer wrong. Wraps instead of
// overflowing; no drawn exercise comes near the limit.
int32_t WrongResult(int32_t expected) {
    // Going through uint32_t makes the largest int32_t wrap to the smallest instead of
    // overflowing; an expected 7 gives 8.
    return static_cast<int32_t>(static_cast<uint32_t>(expected) + 1u);
}

} // namespace

int64_t ExerciseResult(const Exercise& exercise) {
    return OperationOf(exercise.Operation).Result(exercise.Operand1, exercise.Operand2);
}

int32_t ComputeExpectedResult(const Exercise& exercise) {
    return static_cast<int32_t>(ExerciseResult(exercise));
}

AnswerVerdict JudgeAnswer(Exercise& exercise, ResultField& field) {
    exercise.ExpectedResult = ComputeExpectedResult(exercise);

    const std::string text = field.ResultText();
    // A lone minus sign is the start of a negative number, not an answer.
    const bool answerPresent = !text.empty() && text != "-";
    if (!answerPresent) {
        exercise.EnteredResult = WrongResult(exercise.ExpectedResult);
        field.SetResultText(std::string(ErrorText));
        field.ProcessPendingPaint();
        return AnswerVerdict::NoAnswer;
    }
    // Text that does not parse, such as a number beyond the 32-bit range, also becomes a wrong
    // result.
    exercise.EnteredResult = TextToInteger(text).value_or(WrongResult(exercise.ExpectedResult));
    return exercise.EnteredResult == exercise.ExpectedResult ? AnswerVerdict::Correct
                                                             : AnswerVerdict::Wrong;
}

bool FilterResultKey(ResultField& field, char& key) {
    if (AsciiUpper(field.ResultText()) == ErrorText) {
        return false;
    }
    // A minus is accepted only with the caret at position 0, so it can only lead the number.
    if (!IsAcceptedKey(key) || (key == '-' && field.ResultCaretPosition() != 0)) {
        key = KeyNone;
    }
    if (key == KeyNone) {
        field.Beep();
        return false;
    }
    return key == KeyEnter;
}
