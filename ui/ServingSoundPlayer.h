#pragma once

#include "SoundPlayer.h"

#include <string>

// Plays through another player on a thread of its own while this thread keeps serving its
// event loop, so that a long sound freezes nothing: the window repaints when uncovered,
// answers the window manager's pings, takes close requests and is read by screen readers. What
// the learner does meanwhile is the practice's to answer (see InputLockFilter).
class ServingSoundPlayer final : public SoundPlayer {
public:
    explicit ServingSoundPlayer(SoundPlayer& player);

    // Returns when the sound has ended. Must be called on the thread that runs the window.
    void PlaySync(const std::string& path) override;

private:
    SoundPlayer& player_;
};
