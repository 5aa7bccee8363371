#pragma once

#include <string>

// Plays one sound file to its end. Feedback only needs the sound to have ended when the call
// returns; a file that cannot be played is simply not heard.
class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;

    // Returns when the sound has ended, or at once when it cannot be played. Never throws and
    // never writes to the terminal.
    virtual void PlaySync(const std::string& path) = 0;
};
