// A shared module of another build: its entry has the name but not the shape of this one's, and
// what it returns is no player.
#include "SoundModuleVersion.h"

extern "C" __attribute__((visibility("default")))
const std::uint32_t kopfquiz_sound_module_version = SoundModuleVersion + 1;

extern "C" __attribute__((visibility("default"))) void* kopfquiz_make_sound_player(const char*,
                                                                                   int) {
    static long notAPlayer = 0;
    return &notAPlayer;
}
