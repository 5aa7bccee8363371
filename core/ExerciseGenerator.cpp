#include "ExerciseGenerator.h"

#include "Operations.h"

#include <algorithm>
#include <cstdlib>

namespace {

void ChooseOperation(PracticeState& state, RandomSource& random) {
    state.OperatorChar = ' ';
    if (!AnyOperationEnabled(state)) {
        // Only a hand-edited settings file switches every operation off; practise addition
        // then, as a fresh start would, instead of drawing forever.
        state.Operation = OperationAdd;
        state.OperatorChar = OperationSign(state, OperationAdd);
        return;
    }
    // Rejection keeps every enabled operation equally likely. A sign that is itself a blank
    // would never end the loop, so the enabled flag decides, not the sign.
    bool chosen = false;
    while (!chosen) {
        state.Operation = random.RandomBelow(int32_t(Operations.size()));
        if (OperationEnabled(state, state.Operation)) {
            state.OperatorChar = OperationSign(state, state.Operation);
            chosen = true;
        }
    }
}

bool PassesRangeTest(const PracticeState& state) {
    const OperationRow& row = OperationOf(state.Operation);
    return !row.ResultRangeTested ||
           std::llabs(row.Result(state.Operand1, state.Operand2)) <= state.ResultRange;
}

void DrawOperands(PracticeState& state, RandomSource& random) {
    const OperationRow& row = OperationOf(state.Operation);
    const int32_t operandRange = std::min(state.OperandRange, MaxDrawnOperandRange);
    const int32_t drawnFirst = random.RandomBelow(operandRange) + 1;
    state.Operand2Max = row.Operand2Max(operandRange, state.ResultRange, drawnFirst);
    state.Operand2 = random.RandomBelow(state.Operand2Max) + 1;
    state.Operand1 = row.Operand1(drawnFirst, state.Operand2);
    if (state.NegEnabled) {
        if (random.RandomBelow(2) != 0) {
            state.Operand1 = -state.Operand1;
        }
        if (random.RandomBelow(2) != 0) {
            state.Operand2 = -state.Operand2;
        }
    }
}

} // namespace

void NewExercise(PracticeState& state, RandomSource& random, ExerciseDisplay& display) {
    ChooseOperation(state, random);

    for (int32_t pass = 0; pass < MaxOperandPasses; ++pass) {
        DrawOperands(state, random);
        const bool repeated =
            state.Operand1 == state.PrevOperand1 && state.Operand2 == state.PrevOperand2;
        if (PassesRangeTest(state) && !repeated) {
            break;
        }
    }

    display.SetOperand1Text(std::to_string(state.Operand1));
    display.SetOperatorText(std::string(1, state.OperatorChar));
    display.SetOperand2Text(std::to_string(state.Operand2));

    state.PrevOperand1 = state.Operand1;
    state.PrevOperand2 = state.Operand2;
}
