#pragma once

#include "PracticeState.h"
#include "RandomSource.h"
#include "SoundPlayer.h"
#include "SoundSet.h"

#include <functional>
#include <string>

// What a feedback play needs from the main window.
class FeedbackWindow {
public:
    virtual ~FeedbackWindow() = default;

    // The window takes no mouse or keyboard input until enabled again.
    virtual void DisableWindow() = 0;
    // The hourglass on the window and for the whole application.
    virtual void ShowBusyCursor() = 0;
    // Starts TimerAfterSoundPlaying, whose handler gives EditResult the focus and lifts the lock.
    virtual void StartAfterSoundTimer() = 0;
    virtual void EnableWindow() = 0;
    virtual void ShowDefaultCursor() = 0;
};

// Plays the feedback sounds. The three answer feedbacks block the window and set InputLocked
// around the sound, so that input made while it plays is dropped once it has ended.
class SoundFeedback {
public:
    SoundFeedback(PracticeState& state, SoundSets& sets, RandomSource& random, SoundPlayer& player,
                  FeedbackWindow& window);

    // A correct answer: with sound on, a correct sound other than the previous one.
    void PlayCorrectFeedback();
    // A wrong answer that had text: with sound on, an incorrect sound other than the previous one.
    void PlayIncorrectFeedback();
    // Enter without an answer: always locks, and plays the first error sound if there is one,
    // even with sound off.
    void PlayErrorFeedback();
    // Closing the window: with sound on, any exit sound; no lock and no window changes.
    void PlayExitSound();

private:
    // Picks set.Index at random, never equal to set.LastIndex when there is another file, and
    // returns its path; empty when the set has no file.
    std::string DrawAvoidingLast(TSoundSet& set);
    // The window-blocking sequence around one sound. choosePath runs once the window is blocked
    // and may return an empty path for no sound at all.
    void PlayLocked(const std::function<std::string()>& choosePath);

    PracticeState& state_;
    SoundSets& sets_;
    RandomSource& random_;
    SoundPlayer& player_;
    FeedbackWindow& window_;
};
