#pragma once

#include "SoundPlayer.h"

#include <memory>
#include <string>
#include <thread>

// The program's sound player. The real one lives in the sound module and is loaded on the first
// play, or ahead of it by WarmUp in a thread of its own. A module that is missing or broken
// means that no sound is heard, and nothing else: no message, no wait.
class SoundModulePlayer final : public SoundPlayer {
public:
    // modulePath is the module's absolute path; clientName is how the sound server lists this
    // program.
    SoundModulePlayer(std::string modulePath, std::string clientName);
    // Waits for a warm-up under way only as long as a warm-up can take; one that hangs beyond
    // that (a module file on a file system that does not answer) is left to itself.
    ~SoundModulePlayer() override;
    SoundModulePlayer(const SoundModulePlayer&) = delete;
    SoundModulePlayer& operator=(const SoundModulePlayer&) = delete;

    // As PulseSoundPlayer's. It reaches the player the module makes, so it is called before the
    // first play and before WarmUp.
    void StopPlaysWhenReadable(int fd);

    // Loads the module and connects to the sound server in the background, so that the first
    // answer's sound need not wait for either; returns at once. A play that comes meanwhile
    // waits for it within the play's own time (the sound's length and SoundPlayGrace from the
    // call), and is not heard when the warm-up takes longer. Does nothing once the module is
    // loaded or loading.
    void WarmUp();

    void PlaySync(const std::string& path) override;

private:
    // What the warm-up thread works on: shared with it, so that a thread that is given up on
    // still has all it uses.
    struct Loader;

    std::shared_ptr<Loader> loader_;
    // Joined once its load has ended, which a play does not wait for beyond its own time.
    std::thread warmUp_;
};
