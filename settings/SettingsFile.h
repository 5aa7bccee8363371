#pragma once

#include "PracticeSettings.h"
#include "WindowPosition.h"

#include <cstddef>
#include <string>

// Shows the text of a failed save to the learner. The text is finished: Windows-1252, closing
// "." included.
class SaveErrorReporter {
public:
    virtual ~SaveErrorReporter() = default;
    virtual void ShowSaveError(const std::string& message) = 0;
};

// Reads the settings file at path into the settings and the position, every row of
// SettingsSchema. A missing or unreadable file, and any value that does not parse, give the
// defaults; a file that switches every operation off gets addition back, the one a first start
// practises. Returns whether the user has a settings file: false when nothing (or a folder) is
// at the path, true also for a file that could not be read.
bool LoadSettings(const std::string& path, PracticeSettings& settings, WindowPosition& position);

// The largest preset that is read. A preset is a handful of lines with the administrator's
// comments; anything beyond this is a mistake that would slow every learner's start.
inline constexpr size_t PresetMaxBytes = 64 * 1024;

// Reads an administrator's preset, a settings file of the same form, into the settings and the
// position exactly as LoadSettings reads the user's file, values repaired alike. Its other
// entries are not kept anywhere. An empty path, a missing, unreadable or larger preset than
// PresetMaxBytes give the defaults. Returns whether the preset holds at every start, whatever
// the user's file says: the entry Fixed=1 in its section [Preset], which the load of a user's
// file never reads. The preset is never written.
bool LoadPreset(const std::string& path, PracticeSettings& settings, WindowPosition& position);

// Writes the settings and the position into the settings file at path, starting from what the
// file holds now so that entries of other programs and instances survive. A failure is
// reported and leaves the file as it was.
void SaveSettings(const std::string& path, const PracticeSettings& settings,
                  const WindowPosition& position, SaveErrorReporter& errors);
