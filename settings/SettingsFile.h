#pragma once

#include "PracticeState.h"
#include "WindowPosition.h"

#include <string>

// Shows the text of a failed save to the learner. The text is finished: Windows-1252, closing
// "." included.
class SaveErrorReporter {
public:
    virtual ~SaveErrorReporter() = default;
    virtual void ShowSaveError(const std::string& message) = 0;
};

// Reads the settings file at state.IniFileName into the settings and the position, every row of
// SettingsSchema. A missing or unreadable file, and any value that does not parse, give the
// defaults; a file that switches every operation off gets addition back, the one a first start
// practises.
void LoadSettings(PracticeState& state, WindowPosition& position);

// Writes the settings and the position into the settings file, starting from what the
// file holds now so that entries of other programs and instances survive. A failure is
// reported and leaves the file as it was.
void SaveSettings(const PracticeState& state, const WindowPosition& position,
                  SaveErrorReporter& errors);

// The caption of the program's message boxes: the program file's name without its folder, cut
// before its first ".", every character after the first in lower case ("quiz" for
// /opt/quiz.de.exe), in Windows-1252 like every text the window shows.
std::string ApplicationTitle(const std::string& exeFileName);
