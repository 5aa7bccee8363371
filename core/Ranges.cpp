#include "Ranges.h"

#include <ranges>

void ChooseOperandRange(PracticeState& state, int32_t value) {
    state.OperandRange = value;
    if (state.OperandRange <= state.ResultRange) {
        return;
    }
    for (const int32_t candidate : ResultRangeValues | std::views::drop(1)) {
        if (candidate > state.OperandRange) {
            state.ResultRange = candidate;
            return;
        }
    }
}

void ChooseResultRange(PracticeState& state, int32_t value) {
    state.ResultRange = value;
    if (state.ResultRange >= state.OperandRange) {
        return;
    }
    for (const int32_t candidate : OperandRangeValues | std::views::reverse | std::views::drop(1)) {
        if (candidate < state.ResultRange) {
            state.OperandRange = candidate;
            return;
        }
    }
}
