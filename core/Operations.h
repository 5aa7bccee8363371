#pragma once

#include "Exercise.h"
#include "PracticeSettings.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

// The four operations, indexed by operation number: which flag enables each, which sign shows
// it, which signs the learner may choose for it, how it is spoken and how its exercises are
// drawn and computed. The generator, the answer's evaluation, the settings load, the window and
// its accessible names all read this one table.
struct OperationRow {
    bool PracticeSettings::*Enabled;
    // The member that holds the learner's sign; null where the sign is fixed.
    char PracticeSettings::*ChosenSign;
    // The fixed sign, or the sign a fresh start shows.
    char DefaultSign;
    // The signs the learner may choose from, in Windows-1252 and in menu order; empty for a
    // fixed sign.
    std::string_view SignChoices;
    // How a screen reader names the operation, and how it reads the sign inside an exercise.
    std::string_view SpokenName;
    std::string_view SpokenSign;

    // The exact result of first and second, in 64 bits so that no sum or product of two 32-bit
    // operands wraps. Division truncates toward zero; a zero divisor gives 0.
    int64_t (*Result)(int64_t first, int64_t second);
    // The exercise is drawn again while its result lies outside the result range. A product
    // and a quotient need no such test: the bound of their second operand keeps them inside.
    bool ResultRangeTested;
    // The largest second operand, for the first number drawn within the operand range.
    int32_t (*Operand2Max)(int32_t operandRange, int32_t resultRange, int32_t drawnFirst);
    // The first operand, made from the first number drawn and the second operand. A difference
    // and a quotient are built backwards from their result, the number drawn, so that they
    // come out whole and positive before any sign is drawn.
    int32_t (*Operand1)(int32_t drawnFirst, int32_t operand2);
};

// The steps of the operand draw, for the rows below.
namespace draw {

// The second operand ranges as far as the first.
constexpr int32_t WholeOperandRange(int32_t operandRange, int32_t, int32_t) {
    return operandRange;
}

// The second operand keeps the product of the two within the result range.
constexpr int32_t ProductWithinResultRange(int32_t operandRange, int32_t resultRange,
                                           int32_t drawnFirst) {
    return std::min(operandRange, resultRange / drawnFirst);
}

// The first operand is the number drawn.
constexpr int32_t FirstAsDrawn(int32_t drawnFirst, int32_t) {
    return drawnFirst;
}

// The first operand is what the second one is taken from to leave the number drawn.
constexpr int32_t MinuendOfDrawn(int32_t drawnFirst, int32_t operand2) {
    return drawnFirst + operand2;
}

// The first operand is what the second one divides into the number drawn.
constexpr int32_t DividendOfDrawn(int32_t drawnFirst, int32_t operand2) {
    return drawnFirst * operand2;
}

} // namespace draw

inline constexpr auto Operations = std::to_array<OperationRow>({
    {.Enabled = &PracticeSettings::AddEnabled,
     .ChosenSign = nullptr,
     .DefaultSign = OperatorCharAdd,
     .SignChoices = "",
     .SpokenName = "Addition",
     .SpokenSign = "plus",
     .Result = [](int64_t first, int64_t second) { return first + second; },
     .ResultRangeTested = true,
     .Operand2Max = draw::WholeOperandRange,
     .Operand1 = draw::FirstAsDrawn},
    {.Enabled = &PracticeSettings::SubEnabled,
     .ChosenSign = nullptr,
     .DefaultSign = OperatorCharSub,
     .SignChoices = "",
     .SpokenName = "Subtraktion",
     .SpokenSign = "minus",
     .Result = [](int64_t first, int64_t second) { return first - second; },
     .ResultRangeTested = true,
     .Operand2Max = draw::WholeOperandRange,
     .Operand1 = draw::MinuendOfDrawn},
    {.Enabled = &PracticeSettings::MulEnabled,
     .ChosenSign = &PracticeSettings::OperatorCharMul,
     .DefaultSign = OperatorCharMulDefault,
     .SignChoices = "\xB7*\xD7",
     .SpokenName = "Multiplikation",
     .SpokenSign = "mal",
     .Result = [](int64_t first, int64_t second) { return first * second; },
     .ResultRangeTested = false,
     .Operand2Max = draw::ProductWithinResultRange,
     .Operand1 = draw::FirstAsDrawn},
    {.Enabled = &PracticeSettings::DivEnabled,
     .ChosenSign = &PracticeSettings::OperatorCharDiv,
     .DefaultSign = OperatorCharDivDefault,
     .SignChoices = ":\xF7/",
     .SpokenName = "Division",
     .SpokenSign = "geteilt durch",
     .Result = [](int64_t first, int64_t second) { return second != 0 ? first / second : 0; },
     .ResultRangeTested = false,
     .Operand2Max = draw::ProductWithinResultRange,
     .Operand1 = draw::DividendOfDrawn},
});
static_assert(Operations.size() == OperationDiv + 1, "one row per operation number");

constexpr const OperationRow& OperationOf(int32_t operation) {
    return Operations.at(static_cast<size_t>(operation));
}

bool OperationEnabled(const PracticeSettings& settings, int32_t operation);
bool AnyOperationEnabled(const PracticeSettings& settings);

// Switches one operation on or off, keeping at least one on: switching off the last one
// changes nothing and returns false.
bool SwitchOperation(PracticeSettings& settings, int32_t operation, bool enabled);

// The sign an exercise of the operation shows.
char OperationSign(const PracticeSettings& settings, int32_t operation);

// Takes the learner's sign for an operation whose sign can be chosen; returns true when the
// exercise on screen is of that operation, whose sign then changes with it. A fixed sign or a
// sign that is not among the choices changes nothing.
bool ChooseSign(PracticeSettings& settings, const Exercise& shown, int32_t operation, char sign);
