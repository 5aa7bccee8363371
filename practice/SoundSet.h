#pragma once

#include "PracticeSettings.h"

#include <cstdint>
#include <string>
#include <vector>

// Full paths of sound files.
using tFileSpecs = std::vector<std::string>;

// One category of sounds. Files and Count always agree; Index is the pick of the play in
// progress or the last one, LastIndex the pick the next avoiding draw must not repeat.
struct TSoundSet {
    tFileSpecs Files;
    int32_t Count = 0;
    int32_t Index = 0;
    int32_t LastIndex = 0;
};

// Folders below the program's folder and below the user's, each ending with its separator.
inline constexpr const char* CorrectSoundFolder = "SoundFiles/Correct/";
inline constexpr const char* IncorrectSoundFolder = "SoundFiles/Incorrect/";
inline constexpr const char* ExitSoundFolder = "SoundFiles/Exit/";
inline constexpr const char* ErrorSoundFolder = "SoundFiles/Error/";

// True when the name's extension (from its last "." on, the dot included) occurs, ignoring
// letter case, as a contiguous piece of ".wav .mp3". A name without a dot never matches.
bool HasSoundFileExtension(const std::string& name);

// Fills the set with the sound files directly inside the folder, which ends with '/', in the
// order the folder lists them. A missing or unreadable folder leaves the set empty.
void CollectSoundFiles(TSoundSet& set, const std::string& folder);

struct SoundSets {
    TSoundSet CorrectSounds;
    TSoundSet IncorrectSounds;
    TSoundSet ExitSounds;
    TSoundSet ErrorSounds;
};

// The user's own sound folders lie below <data home>/kopfquiz/, where they need no root and
// survive updates. The folder, ending with '/', or empty when the data home is not known.
std::string UserSoundDir(const std::string& dataHome);

// Fills each of the four sets from its folder below userDir when that folder holds a sound
// file, else from its folder below exeDir; an empty userDir stands for no user folders. A
// user's folder thus replaces the program's kind by kind, and leaving it empty brings the
// program's sounds back. Returns whether sound is available: both the correct and the incorrect
// set hold a file; without it the settings' SoundEnabled is switched off.
bool CollectSoundSets(SoundSets& sets, PracticeSettings& settings, const std::string& exeDir,
                      const std::string& userDir);
