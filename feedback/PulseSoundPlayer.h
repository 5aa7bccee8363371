#pragma once

#include "SoundPlayer.h"

#include <string>

// Plays .wav and .mp3 files (and whatever else the decoder reads) through the user's sound
// server and waits until the server has played them out. Without a sound server, or with a
// file that cannot be opened or decoded, it returns at once.
class PulseSoundPlayer final : public SoundPlayer {
public:
    // clientName is how the sound server lists this program.
    explicit PulseSoundPlayer(std::string clientName = "kopfquiz");

    void PlaySync(const std::string& path) override;

private:
    void Play(const std::string& path);

    std::string clientName_;
};
