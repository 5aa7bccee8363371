// A shared module that carries this build's version mark, but a data object where the entry
// belongs: calling it would jump into data.
#include "SoundModuleVersion.h"

extern "C" __attribute__((visibility("default")))
const std::uint32_t kopfquiz_sound_module_version = SoundModuleVersion;

extern "C" __attribute__((visibility("default"))) const char kopfquiz_make_sound_player[] =
    "not a function";
