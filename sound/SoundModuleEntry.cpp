#include "SoundModule.h"

#include "PulseSoundPlayer.h"

#include <memory>

// Everything else in the module stays hidden; the program finds only these two.
extern "C" __attribute__((visibility("default")))
const std::uint32_t kopfquiz_sound_module_version = SoundModuleVersion;

extern "C" __attribute__((visibility("default"))) ModuleSoundPlayer*
kopfquiz_make_sound_player(const char* clientName, int stopFd) noexcept {
    try {
        auto player = std::make_unique<PulseSoundPlayer>(clientName);
        player->StopPlaysWhenReadable(stopFd);
        player->Connect();
        return player.release();
    } catch (...) {
        return nullptr;
    }
}
