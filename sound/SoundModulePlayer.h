#pragma once

#include "FileDescriptor.h"
#include "SharedModule.h"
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
    // The warm-up thread holds on to this object.
    SoundModulePlayer(const SoundModulePlayer&) = delete;
    SoundModulePlayer& operator=(const SoundModulePlayer&) = delete;

    // As PulseSoundPlayer's. It reaches the player the module makes, so it is called before the
    // first play and before WarmUp.
    void StopPlaysWhenReadable(int fd);

    // Loads the module and connects to the sound server in the background, so that the first
    // answer's sound need not wait for either; returns at once. A play that comes meanwhile
    // waits for it, which the connect's deadline and the stop descriptor bound. Does nothing
    // once the module is loaded or loading.
    void WarmUp();

    void PlaySync(const std::string& path) override;

private:
    // Runs once, in the warm-up thread or at the first play.
    void Load();

    std::string modulePath_;
    std::string clientName_;
    FileDescriptor stop_;
    bool loadStarted_ = false;
    // Written by the warm-up thread until it is joined; from then on used by the caller alone.
    SharedModule module_;
    // Made by the module, so it goes before the module is closed.
    std::unique_ptr<SoundPlayer> player_;
    // Joined before anything above goes away, also when the window closes during a warm-up.
    std::jthread warmUp_;
};
