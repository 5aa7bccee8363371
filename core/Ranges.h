#pragma once

#include "PracticeSettings.h"

#include <algorithm>
#include <array>
#include <cstdint>

// The values the learner chooses the two ranges from, smallest first. The window makes one
// button per value, and the result field is as long as the widest result they allow.
inline constexpr auto OperandRangeValues = std::to_array<int32_t>({9, 19, 99, 999});
inline constexpr auto ResultRangeValues = std::to_array<int32_t>({10, 20, 100, 1000});

static_assert(std::ranges::is_sorted(OperandRangeValues) &&
                  std::ranges::is_sorted(ResultRangeValues),
              "the range values run from the smallest to the largest");
static_assert(OperandRangeValues.back() < ResultRangeValues.back() &&
                  OperandRangeValues.front() < ResultRangeValues.front(),
              "every operand range has a result range above it, and the other way round");

// Characters of a number written in decimal, its minus sign included.
constexpr int DecimalWidth(int64_t value) {
    int width = value < 0 ? 2 : 1;
    for (int64_t rest = value < 0 ? -value : value; rest >= 10; rest /= 10) {
        ++width;
    }
    return width;
}

// The widest answer the ranges allow: no result's magnitude exceeds the largest result range,
// and negative numbers may make it negative.
inline constexpr int64_t WidestResult = -int64_t{ResultRangeValues.back()};
inline constexpr int WidestResultLength = DecimalWidth(WidestResult);

// The learner picks an operand range. When it passes the result range, the result range moves
// to the smallest value above it; the smallest result range is never tried.
void ChooseOperandRange(PracticeSettings& settings, int32_t value);

// The learner picks a result range. When it falls below the operand range, the operand range
// moves to the largest value below it; the largest operand range is never tried.
void ChooseResultRange(PracticeSettings& settings, int32_t value);
