/*
 * Keeps the operand range below the result range when the learner picks either one, moving the
 * other range to the nearest table value that restores the order.
 */
#include "Ranges.h"

// Plain loops over the tables: the fuzz build's clang cannot compile the standard library's
// range adaptors.

void ChooseOperandRange(PracticeSettings& settings, int32_t value) {
    settings.OperandRange = value;
    if (settings.OperandRange <= settings.ResultRange) {
        return;
    }
    // Example: picking operand range 99 with result range 20 skips 10, passes over 20 and settles
    // on 100.
    for (auto candidate = ResultRangeValues.begin() + 1; candidate != ResultRangeValues.end();
         ++candidate) {
        if (*candidate > settings.OperandRange) {
            settings.ResultRange = *candidate;
            return;
        }
    }
}

void ChooseResultRange(PracticeSettings& settings, int32_t value) {
    settings.ResultRange = value;
    if (settings.ResultRange >= settings.OperandRange) {
        return;
    }
    // Starting one step from the end skips 999; a result range of 10 under an operand range of 19
    // brings the operand range to 9.
    for (auto candidate = OperandRangeValues.rbegin() + 1; candidate != OperandRangeValues.rend();
         ++candidate) {
        if (*candidate < settings.ResultRange) {
            settings.OperandRange = *candidate;
            return;
        }
    }
}
