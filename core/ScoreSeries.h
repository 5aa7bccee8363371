#pragma once

#include <cstdint>

// The running series of answers on the score board: how many have closed the board's count so
// far, and how many of them were right and wrong.
struct ScoreSeries {
    int32_t Answers = 0;
    int32_t Correct = 0;
    int32_t Wrong = 0;
};
