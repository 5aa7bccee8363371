#pragma once

#include "SoundModuleVersion.h"

#include <chrono>
#include <cstdint>
#include <string>

// The real sound player lives in a module of its own beside the program's file, so that the
// sound libraries are loaded when they are first needed rather than at every start. This is
// what the module and the program that opens it share.

// The module's file name, in the program's folder.
constexpr const char* SoundModuleFileName = "kopfquiz-sound.so";
constexpr const char* MakeSoundPlayerEntryName = "kopfquiz_make_sound_player";

// What a play may take beyond the sound's own length: loading the module, connecting, the
// server's buffer and a busy machine. A server that has not finished by then is left behind.
constexpr std::chrono::milliseconds SoundPlayGrace{1500};

// The player the module makes.
class ModuleSoundPlayer {
public:
    virtual ~ModuleSoundPlayer() = default;

    // As SoundPlayer::PlaySync, but the time the play may take counts from calledAt, which lies
    // back by as long as the caller waited for the module to be ready.
    virtual void PlaySync(const std::string& path,
                          std::chrono::steady_clock::time_point calledAt) = 0;
};

// The module's build of this header: SoundModuleVersion.
extern "C" const std::uint32_t kopfquiz_sound_module_version;

// Makes a player and connects it to the sound server where one answers, bounded like a play's
// connect. stopFd is watched as by PulseSoundPlayer::StopPlaysWhenReadable (the player keeps a
// duplicate); -1 for none. Null when no player can be made. The caller owns the player and
// destroys it before it closes the module.
extern "C" ModuleSoundPlayer* kopfquiz_make_sound_player(const char* clientName,
                                                         int stopFd) noexcept;

using MakeSoundPlayerEntry = decltype(&kopfquiz_make_sound_player);
