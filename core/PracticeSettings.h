#pragma once

#include "OperationSigns.h"

#include <cstdint>

static_assert(sizeof(bool) == 1, "flags are one byte");

// The learner's settings, stored in the settings file under the same names. Each has its row,
// key and default in the settings table (settings/SettingsSchema.h), which the load and the save
// walk.
struct PracticeSettings {
    int32_t OperandRange = 0;
    int32_t ResultRange = 0;
    bool AddEnabled = false;
    bool SubEnabled = false;
    bool MulEnabled = false;
    bool DivEnabled = false;
    bool NegEnabled = false;
    bool SoundEnabled = false;
    bool ScoresEnabled = false;
    bool ShowSettings = false;
    char OperatorCharMul = OperatorCharMulDefault;
    char OperatorCharDiv = OperatorCharDivDefault;
};
