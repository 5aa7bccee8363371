#pragma once

#include "Exercise.h"
#include "PracticeSettings.h"
#include "PracticeWindow.h"
#include "RandomSource.h"
#include "ScoreBoard.h"
#include "ScoreSeries.h"
#include "SoundFeedback.h"
#include "SoundPlayer.h"
#include "SoundSet.h"

// The practice behind the window. It owns the score board and the sound feedback and takes
// every answer along its road: judging, the verdict on the board, the feedback sound, the
// series, the next exercise and the emptied field.
class PracticeSession {
public:
    // The settings shape the exercises and the feedback; the board switches its own setting.
    PracticeSession(PracticeSettings& settings, Exercise& exercise, ScoreSeries& series,
                    bool& inputLocked, SoundSets& sounds, RandomSource& random, SoundPlayer& player,
                    PracticeWindow& window, AfterSoundDelay& delay);

    // The result field's key handler: filters the key and evaluates an Enter.
    void EditResultOnKeyPress(char& key);
    // Replaces the exercise on screen.
    void NewExercise();
    // The score board at start, from the stored switch.
    void TakeStoredScoresSwitch();
    // The score button: the board on or off, and empty.
    void SwitchScores(bool enabled);
    // Closing the window.
    void PlayExitSound();
    // From the start of an answer's feedback to the end of its sound.
    bool SoundPlaying() const { return feedback_.Playing(); }

private:
    // Judges the answer in the result field and moves on.
    void EvaluateAnswer();

    const PracticeSettings& settings_;
    Exercise& exercise_;
    RandomSource& random_;
    PracticeWindow& window_;
    ScoreBoard board_;
    SoundFeedback feedback_;
};
