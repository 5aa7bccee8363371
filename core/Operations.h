#pragma once

#include "PracticeState.h"

#include <array>
#include <cstdint>
#include <string_view>

// The four operations, indexed by operation number: which flag enables each, which sign shows
// it, which signs the learner may choose for it and how it is spoken. The generator, the
// settings load, the window and its accessible names all read this one table.
struct OperationRow {
    bool PracticeState::*Enabled;
    // The member that holds the learner's sign; null where the sign is fixed.
    char PracticeState::*ChosenSign;
    // The fixed sign, or the sign a fresh start shows.
    char DefaultSign;
    // The signs the learner may choose from, in Windows-1252 and in menu order; empty for a
    // fixed sign.
    std::string_view SignChoices;
    // How a screen reader names the operation, and how it reads the sign inside an exercise.
    std::string_view SpokenName;
    std::string_view SpokenSign;
};

inline constexpr auto Operations = std::to_array<OperationRow>({
    {&PracticeState::AddEnabled, nullptr, OperatorCharAdd, "", "Addition", "plus"},
    {&PracticeState::SubEnabled, nullptr, OperatorCharSub, "", "Subtraktion", "minus"},
    {&PracticeState::MulEnabled, &PracticeState::OperatorCharMul, OperatorCharMulDefault,
     "\xB7*\xD7", "Multiplikation", "mal"},
    {&PracticeState::DivEnabled, &PracticeState::OperatorCharDiv, OperatorCharDivDefault, ":\xF7/",
     "Division", "geteilt durch"},
});
static_assert(Operations.size() == OperationDiv + 1, "one row per operation number");

constexpr const OperationRow& OperationOf(int32_t operation) {
    return Operations.at(static_cast<size_t>(operation));
}

bool OperationEnabled(const PracticeState& state, int32_t operation);
bool AnyOperationEnabled(const PracticeState& state);

// Switches one operation on or off, keeping at least one on: switching off the last one
// changes nothing and returns false.
bool SwitchOperation(PracticeState& state, int32_t operation, bool enabled);

// The sign an exercise of the operation shows.
char OperationSign(const PracticeState& state, int32_t operation);

// Takes the learner's sign for an operation whose sign can be chosen; returns true when the
// exercise on screen is of that operation, whose sign then changes with it. A fixed sign or a
// sign that is not among the choices changes nothing.
bool ChooseSign(PracticeState& state, int32_t operation, char sign);
