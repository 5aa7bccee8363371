#pragma once

#include "FileDescriptor.h"
#include "SoundPlayer.h"

#include <string>

// Plays .wav and .mp3 files (and whatever else the decoder reads) through the user's sound
// server and waits until the server has played them out. Without a sound server, or with a
// file that cannot be opened or decoded, it returns at once. A server that stops answering
// holds a play up to about two seconds beyond the sound's own length, never longer.
class PulseSoundPlayer final : public SoundPlayer {
public:
    // clientName is how the sound server lists this program.
    explicit PulseSoundPlayer(std::string clientName = "kopfquiz");

    // From the moment the descriptor turns readable, a play under way ends at once and later
    // ones return at once: the program is closing. The player keeps its own duplicate.
    void StopPlaysWhenReadable(int fd);

    void PlaySync(const std::string& path) override;

private:
    void Play(const std::string& path);

    std::string clientName_;
    FileDescriptor stop_;
};
