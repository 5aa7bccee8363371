#pragma once

#include "Exercise.h"
#include "PracticeSettings.h"
#include "ProgramPaths.h"
#include "ScoreSeries.h"

// The state of one practice session, gathered where the practice owns it. Each part goes on its
// own to what works on it: the settings to the settings file, the ranges and the generator, the
// exercise to the generator and the answer's evaluation, the series to the score board, the
// paths to the start and the save.
struct PracticeState {
    PracticeSettings Settings;
    Exercise Current;
    ScoreSeries Series;
    ProgramPaths Paths;

    // There are correct and incorrect sounds to play, found at start.
    bool SoundAvailable = false;
    // Input made during and right after a feedback sound is dropped.
    bool InputLocked = false;
};
