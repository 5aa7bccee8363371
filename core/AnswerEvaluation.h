#pragma once

#include "Exercise.h"

#include <string>

inline constexpr char KeyBackspace = 8;
inline constexpr char KeyEnter = 13;
inline constexpr char KeyNone = 0;

// The result field as the answer's road reads and writes it, and the beep of a refused key.
class ResultField {
public:
    virtual ~ResultField() = default;

    virtual std::string ResultText() const = 0;
    // Start of the current selection, in characters from 0.
    virtual int ResultCaretPosition() const = 0;
    virtual void SetResultText(const std::string& text) = 0;
    // Paints what changed without dispatching any input.
    virtual void ProcessPendingPaint() = 0;
    virtual void Beep() = 0;
};

enum class AnswerVerdict { Correct, Wrong, NoAnswer };

// The exact result of the exercise, in 64 bits, so that no sum or product of two
// 32-bit operands wraps. Division truncates toward zero; a zero divisor gives 0.
int64_t ExerciseResult(const Exercise& exercise);

// The result of the exercise on screen as the program holds it, in 32 bits.
int32_t ComputeExpectedResult(const Exercise& exercise);

// Filters one character on its way into the result field, once the practice takes it. A key set
// to KeyNone does not reach the field. Returns true for an Enter that is to be evaluated; the
// caller evaluates it and then cancels the key.
bool FilterResultKey(ResultField& field, char& key);

// Reads the answer in the result field against the exercise: sets ExpectedResult and
// EnteredResult, and without an answer shows "ERROR" in the field and has it painted.
AnswerVerdict JudgeAnswer(Exercise& exercise, ResultField& field);
