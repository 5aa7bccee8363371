/*
 * Draws and shows a new exercise. ChooseOperation sets the operation and its sign first, because
 * the operation's table row then decides how DrawOperands builds the operands. The draw is
 * repeated until the result passes the row's range test and the pair differs from the previous
 * one, or until MaxOperandPasses draws have been made, in which case the last pair is kept. The
 * pair is then written to the display and stored as the previous pair for the next call.
 */
#include "ExerciseGenerator.h"

#include "Operations.h"

#include <algorithm>
#include <cstdlib>

namespace {

void ChooseOperation(const PracticeSettings& settings, Exercise& exercise, RandomSource& random) {
    exercise.OperatorChar = ' ';
    if (!AnyOperationEnabled(settings)) {
        // Only a hand-edited settings file switches every operation off; practise addition
        // then, as a fresh start would, instead of drawing forever.
        exercise.Operation = OperationAdd;
        exercise.OperatorChar = OperationSign(settings, OperationAdd);
        return;
    }
    // Rejection keeps every enabled operation equally likely. A sign that is itself a blank
    // would never end the loop, so the enabled flag decides, not the sign.
    bool chosen = false;
    while (!chosen) {
        exercise.Operation = random.RandomBelow(int32_t(Operations.size()));
        if (OperationEnabled(settings, exercise.Operation)) {
            exercise.OperatorChar = OperationSign(settings, exercise.Operation);
            chosen = true;
        }
    }
}

bool PassesRangeTest(const PracticeSettings& settings, const Exercise& exercise) {
    const OperationRow& row = OperationOf(exercise.Operation);
    return !row.ResultRangeTested ||
           std::llabs(row.Result(exercise.Operand1, exercise.Operand2)) <= settings.ResultRange;
}

void DrawOperands(const PracticeSettings& settings, Exercise& exercise, RandomSource& random) {
    const OperationRow& row = OperationOf(exercise.Operation);
    // The cap keeps drawnFirst plus or times the second operand inside 32 bits.
    const int32_t operandRange = std::min(settings.OperandRange, MaxDrawnOperandRange);
    const int32_t drawnFirst = random.RandomBelow(operandRange) + 1;
    exercise.Operand2Max = row.Operand2Max(operandRange, settings.ResultRange, drawnFirst);
    // Example: multiplication with operand range 9, result range 20 and drawnFirst 7 gives
    // Operand2Max min(9, 20 / 7) = 2, so the second operand is 1 or 2.
    exercise.Operand2 = random.RandomBelow(exercise.Operand2Max) + 1;
    // For subtraction, drawnFirst 5 and second operand 3 give a first operand of 8, so 8 - 3
    // leaves 5.
    exercise.Operand1 = row.Operand1(drawnFirst, exercise.Operand2);
    // Each sign flips with even chance after the operands are built, so the range test applies to
    // the signed result; a flipped sign leaves the magnitude of a product or quotient unchanged.
    if (settings.NegEnabled) {
        if (random.RandomBelow(2) != 0) {
            exercise.Operand1 = -exercise.Operand1;
        }
        if (random.RandomBelow(2) != 0) {
            exercise.Operand2 = -exercise.Operand2;
        }
    }
}

} // namespace

void NewExercise(const PracticeSettings& settings, Exercise& exercise, RandomSource& random,
                 ExerciseDisplay& display) {
    ChooseOperation(settings, exercise, random);

    for (int32_t pass = 0; pass < MaxOperandPasses; ++pass) {
        DrawOperands(settings, exercise, random);
        // The signs are part of the comparison, so 3 and -3 count as different pairs.
        const bool repeated = exercise.Operand1 == exercise.PrevOperand1 &&
                              exercise.Operand2 == exercise.PrevOperand2;
        if (PassesRangeTest(settings, exercise) && !repeated) {
            break;
        }
    }

    display.SetOperand1Text(std::to_string(exercise.Operand1));
    display.SetOperatorText(std::string(1, exercise.OperatorChar));
    display.SetOperand2Text(std::to_string(exercise.Operand2));

    exercise.PrevOperand1 = exercise.Operand1;
    exercise.PrevOperand2 = exercise.Operand2;
}
