#pragma once

#include "SoundPlayer.h"

// The real sound player lives in a module of its own beside the program's file, so that the
// sound libraries are loaded when they are first needed rather than at every start. This is
// the module's one entry, shared by the module and the program that opens it.

// The module's file name, in the program's folder.
constexpr const char* SoundModuleFileName = "kopfquiz-sound.so";
constexpr const char* MakeSoundPlayerEntryName = "kopfquiz_make_sound_player";

// Makes a player and connects it to the sound server where one answers, bounded like a play's
// connect. stopFd is watched as by PulseSoundPlayer::StopPlaysWhenReadable (the player keeps a
// duplicate); -1 for none. Null when no player can be made. The caller owns the player and
// destroys it before it closes the module.
extern "C" SoundPlayer* kopfquiz_make_sound_player(const char* clientName, int stopFd) noexcept;

using MakeSoundPlayerEntry = decltype(&kopfquiz_make_sound_player);
