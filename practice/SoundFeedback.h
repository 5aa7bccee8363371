#pragma once

#include "PracticeSettings.h"
#include "RandomSource.h"
#include "SoundPlayer.h"
#include "SoundSet.h"

#include <functional>
#include <string>

// What the window is told of a feedback sound: it shows the busy cursor from its start to its
// end.
class FeedbackWindow {
public:
    virtual ~FeedbackWindow() = default;

    virtual void SoundStarted() = 0;
    virtual void SoundEnded() = 0;
};

// The short wait after a feedback sound, at whose end the input lock is lifted (the window's
// timer; the tests' own hand). Started when a sound has ended, stopped when the next begins, so
// that no wait begun before lifts the lock while a sound plays.
class AfterSoundDelay {
public:
    virtual ~AfterSoundDelay() = default;

    virtual void Start() = 0;
    virtual void Stop() = 0;
};

// Plays the feedback sounds as the settings' sound switch says. The three answer feedbacks set
// the input lock around the sound, so that input made while it plays is dropped once it has
// ended, until the delay after it ends.
class SoundFeedback {
public:
    SoundFeedback(const PracticeSettings& settings, bool& inputLocked, SoundSets& sets,
                  RandomSource& random, SoundPlayer& player, FeedbackWindow& window,
                  AfterSoundDelay& delay);

    // A correct answer: with sound on, a correct sound other than the previous one.
    void PlayCorrectFeedback();
    // A wrong answer that had text: with sound on, an incorrect sound other than the previous one.
    void PlayIncorrectFeedback();
    // Enter without an answer: always locks, and plays the first error sound if there is one,
    // even with sound off.
    void PlayErrorFeedback();
    // Closing the window: with sound on, any exit sound; no lock and no window changes.
    void PlayExitSound();
    // From the start of an answer's feedback to the end of its sound.
    bool Playing() const { return playing_; }

private:
    // Picks set.Index at random, never equal to set.LastIndex when there is another file, and
    // returns its path; empty when the set has no file.
    std::string DrawAvoidingLast(TSoundSet& set);
    // The locked sequence around one sound. choosePath runs once the window shows the busy cursor
    // and may return an empty path for no sound at all.
    void PlayLocked(const std::function<std::string()>& choosePath);

    const PracticeSettings& settings_;
    bool& inputLocked_;
    SoundSets& sets_;
    RandomSource& random_;
    SoundPlayer& player_;
    FeedbackWindow& window_;
    AfterSoundDelay& delay_;
    bool playing_ = false;
};
