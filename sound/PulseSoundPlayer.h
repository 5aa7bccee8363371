#pragma once

#include "FileDescriptor.h"
#include "PulseConnection.h"
#include "SoundModule.h"
#include "SoundPlayer.h"

#include <memory>
#include <string>

// Plays .wav and .mp3 files (and whatever else the decoder reads) through the user's sound
// server and waits until the server has played them out. Without a sound server, or with a
// file that cannot be opened or decoded, it returns at once. A server that stops answering
// holds a play up to about two seconds beyond the sound's own length, never longer.
// One connection to the server serves every play; it is made again when it has broken.
class PulseSoundPlayer final : public SoundPlayer, public ModuleSoundPlayer {
public:
    // clientName is how the sound server lists this program.
    explicit PulseSoundPlayer(std::string clientName = "kopfquiz");

    // From the moment the descriptor turns readable, a play under way ends at once and later
    // ones return at once: the program is closing. The player keeps its own duplicate.
    void StopPlaysWhenReadable(int fd);

    // Connects ahead of the first play, so that its sound does not wait for the handshake.
    // Bounded like a play's connect and ended by the stop descriptor; without a server it
    // returns at once. Never throws and never writes to the terminal.
    void Connect();

    void PlaySync(const std::string& path) override;
    void PlaySync(const std::string& path, std::chrono::steady_clock::time_point calledAt) override;

private:
    void Play(const std::string& path, std::chrono::steady_clock::time_point calledAt);
    // The kept connection when the server had accepted it, otherwise a new one; null when the
    // server cannot be reached. No stream of the old connection may be alive.
    PulseConnection* ReadyConnection(Deadline deadline);

    std::string clientName_;
    FileDescriptor stop_;
    std::unique_ptr<PulseConnection> connection_;
};
