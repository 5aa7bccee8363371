#pragma once

#include "SoundPlayer.h"

#include <string>

// Plays through another player on a thread of its own while this thread keeps serving its
// event loop, so that a long sound freezes nothing: the window repaints when uncovered,
// answers the window manager's pings, takes close requests and is read by screen readers. The
// learner's keys, clicks and touches are dropped meanwhile, as a disabled window drops them.
class ServingSoundPlayer final : public SoundPlayer {
public:
    explicit ServingSoundPlayer(SoundPlayer& player);

    // Returns when the sound has ended. Must be called on the thread that runs the window.
    void PlaySync(const std::string& path) override;

private:
    SoundPlayer& player_;
};
