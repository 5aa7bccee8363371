/*
 * Fills each sound set with the files of one folder whose extension names a sound, looking first
 * under the user's data folder and falling back to the program's folder when that yields none.
 * Sound stays switched on only when both the correct and the incorrect set have a file.
 */
#include "SoundSet.h"

#include "PlainFileListing.h"
#include "Windows1252.h"

#include <string_view>

bool HasSoundFileExtension(const std::string& name) {
    constexpr std::string_view soundExtensions = ".wav .mp3";
    // Only the last extension counts: "a.mp3.txt" is not a sound.
    const auto dot = name.rfind('.');
    if (dot == std::string::npos) {
        return false;
    }
    // The extensions are plain ASCII, so folding ASCII letters is all that ignoring case needs;
    // the bytes of Windows-1252 letters above 0x7F can never match anyway.
    return soundExtensions.find(AsciiLower(name.substr(dot))) != std::string_view::npos;
}

void CollectSoundFiles(TSoundSet& set, const std::string& folder) {
    set.Files.clear();
    set.Count = 0;
    for (const auto& name : ListPlainFiles(folder)) {
        if (HasSoundFileExtension(name)) {
            // Folder and name are joined as they stand, so the folder text carries its own
            // trailing separator.
            set.Files.push_back(folder + name);
            ++set.Count;
        }
    }
}

std::string UserSoundDir(const std::string& dataHome) {
    // No data home gives no user folder, and the sets come from the program's folder alone.
    return dataHome.empty() ? std::string() : dataHome + "/kopfquiz/";
}

namespace {

void CollectPreferringUser(TSoundSet& set, const std::string& folderText, const std::string& exeDir,
                           const std::string& userDir) {
    if (!userDir.empty()) {
        CollectSoundFiles(set, userDir + folderText);
        if (set.Count > 0) {
            return;
        }
    }
    CollectSoundFiles(set, exeDir + folderText);
}

} // namespace

bool CollectSoundSets(SoundSets& sets, PracticeSettings& settings, const std::string& exeDir,
                      const std::string& userDir) {
    CollectPreferringUser(sets.CorrectSounds, CorrectSoundFolder, exeDir, userDir);
    CollectPreferringUser(sets.IncorrectSounds, IncorrectSoundFolder, exeDir, userDir);
    CollectPreferringUser(sets.ExitSounds, ExitSoundFolder, exeDir, userDir);
    CollectPreferringUser(sets.ErrorSounds, ErrorSoundFolder, exeDir, userDir);
    const bool available = sets.CorrectSounds.Count > 0 && sets.IncorrectSounds.Count > 0;
    settings.SoundEnabled = settings.SoundEnabled && available;
    return available;
}
