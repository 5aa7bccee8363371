#pragma once

#include "AnswerEvaluation.h"
#include "FuzzCheck.h"
#include "PracticeState.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <string>

// The exercise as the window shows it.
struct ShownExercise {
    std::string Operand1;
    std::string Operator;
    std::string Operand2;
};

inline bool FitsIn32Bits(int64_t value) {
    return value >= std::numeric_limits<int32_t>::min() &&
           value <= std::numeric_limits<int32_t>::max();
}

// Ranges that the window's buttons can set: for them the generator promises more than for the
// values only a hand-edited file holds.
inline bool RangesFromButtons(const PracticeState& state) {
    constexpr int32_t operandRanges[] = {9, 19, 99, 999};
    constexpr int32_t resultRanges[] = {10, 20, 100, 1000};
    return std::ranges::find(operandRanges, state.Settings.OperandRange) !=
               std::end(operandRanges) &&
           std::ranges::find(resultRanges, state.Settings.ResultRange) != std::end(resultRanges) &&
           state.Settings.ResultRange > state.Settings.OperandRange;
}

inline char ExpectedSign(const PracticeState& state) {
    switch (state.Current.Operation) {
    case OperationAdd:
        return '+';
    case OperationSub:
        return '-';
    case OperationMul:
        return state.Settings.OperatorCharMul;
    default:
        return state.Settings.OperatorCharDiv;
    }
}

inline bool OperationEnabled(const PracticeState& state) {
    const bool flags[] = {state.Settings.AddEnabled, state.Settings.SubEnabled,
                          state.Settings.MulEnabled, state.Settings.DivEnabled};
    return flags[state.Current.Operation];
}

// What every freshly generated exercise must be, whatever the settings: an enabled operation
// with its sign, operands that are never 0, a result that 32-bit arithmetic holds, a division
// without remainder, shown as stored and remembered for the next generation.
inline void CheckExercise(const PracticeState& state, const ShownExercise& shown,
                          int32_t previousOperand1, int32_t previousOperand2) {
    Check(state.Current.Operation >= OperationAdd && state.Current.Operation <= OperationDiv,
          "the operation is one of the four");
    Check(OperationEnabled(state), "the operation is enabled");
    Check(state.Current.OperatorChar == ExpectedSign(state) && state.Current.OperatorChar != ' ',
          "the exercise carries the sign of its operation");
    Check(state.Current.Operand1 != 0 && state.Current.Operand2 != 0, "no operand is 0");

    // Exact in 64 bits, so that an exercise beyond 32-bit arithmetic shows up instead of wrapping.
    const int64_t result = ExerciseResult(state.Current);
    Check(FitsIn32Bits(result), "the result fits in 32 bits");
    if (state.Current.Operation == OperationDiv) {
        Check(int64_t{state.Current.Operand1} % state.Current.Operand2 == 0,
              "every division is exact");
    }

    Check(shown.Operand1 == std::to_string(state.Current.Operand1),
          "the first operand is shown as stored");
    Check(shown.Operator == std::string(1, state.Current.OperatorChar),
          "the sign is shown as stored");
    Check(shown.Operand2 == std::to_string(state.Current.Operand2),
          "the second operand is shown as stored");
    Check(state.Current.PrevOperand1 == state.Current.Operand1 &&
              state.Current.PrevOperand2 == state.Current.Operand2,
          "the exercise is remembered for the next generation");

    if (RangesFromButtons(state)) {
        Check(std::llabs(result) <= state.Settings.ResultRange,
              "the result stays within the result range");
        Check(state.Current.Operand1 != previousOperand1 ||
                  state.Current.Operand2 != previousOperand2,
              "an exercise never repeats the operands of the one before");
    }
}
