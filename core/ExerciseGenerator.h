#pragma once

#include "Exercise.h"
#include "PracticeSettings.h"
#include "RandomSource.h"

#include <string>

// Where an exercise is shown: the first operand, the sign and the second operand.
class ExerciseDisplay {
public:
    virtual ~ExerciseDisplay() = default;
    virtual void SetOperand1Text(const std::string& text) = 0;
    virtual void SetOperatorText(const std::string& text) = 0;
    virtual void SetOperand2Text(const std::string& text) = 0;
};

// Largest operand range the generator draws from. Every sum, difference (at most a + 2b in
// magnitude), product and quotient of operands below it fits in 32 bits.
inline constexpr int32_t MaxDrawnOperandRange = 715'827'882;

// Passes of the operand draw after which the generator stops looking for a pair that passes
// the range and repeat tests and keeps the last one drawn. Only settings that no button can
// produce get near it (for example a result range of 1, which no sum reaches).
inline constexpr int32_t MaxOperandPasses = 1'000'000;

// Replaces the exercise: chooses one of the enabled operations, draws the operands within the
// settings' ranges, never repeating the previous pair, stores it in the exercise and shows it.
void NewExercise(const PracticeSettings& settings, Exercise& exercise, RandomSource& random,
                 ExerciseDisplay& display);
