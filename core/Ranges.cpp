#include "Ranges.h"

// Plain loops over the tables: the fuzz build's clang cannot compile the standard library's
// range adaptors.

void ChooseOperandRange(PracticeState& state, int32_t value) {
    state.OperandRange = value;
    if (state.OperandRange <= state.ResultRange) {
        return;
    }
    for (auto candidate = ResultRangeValues.begin() + 1; candidate != ResultRangeValues.end();
         ++candidate) {
        if (*candidate > state.OperandRange) {
            state.ResultRange = *candidate;
            return;
        }
    }
}

void ChooseResultRange(PracticeState& state, int32_t value) {
    state.ResultRange = value;
    if (state.ResultRange >= state.OperandRange) {
        return;
    }
    for (auto candidate = OperandRangeValues.rbegin() + 1; candidate != OperandRangeValues.rend();
         ++candidate) {
        if (*candidate < state.ResultRange) {
            state.OperandRange = *candidate;
            return;
        }
    }
}
