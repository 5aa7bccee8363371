#pragma once

#include <cstdint>

// The sound module marks which build of its entry it carries, so that the program calls no
// entry of another shape. Raised whenever the entry or the player it makes changes.
constexpr const char* SoundModuleVersionName = "kopfquiz_sound_module_version";
constexpr std::uint32_t SoundModuleVersion = 1;
