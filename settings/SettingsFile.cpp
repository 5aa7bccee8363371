#include "SettingsFile.h"

#include "FileBytes.h"
#include "FileReplacement.h"
#include "IniDocument.h"
#include "LinkRule.h"
#include "Operations.h"
#include "SaveErrorMessage.h"
#include "SettingsSchema.h"

#include <cerrno>
#include <new>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <variant>

namespace {

// Where a preset says that it holds at every start: a section of its own, so that a program
// that reads the file as a user's settings passes it by.
constexpr std::string_view PresetSection = "Preset";
constexpr std::string_view PresetFixedKey = "Fixed";

int32_t ReadValue(const IniDocument& document, const StoredSetting& setting, int32_t def) {
    return document.ReadInteger(setting.Section, setting.Key, def);
}

bool ReadValue(const IniDocument& document, const StoredSetting& setting, bool def) {
    return document.ReadBool(setting.Section, setting.Key, def);
}

// The first character of the stored value. An empty value leaves the default: the sign must
// never become the blank, which the exercise generator reserves for "no operation yet".
char ReadValue(const IniDocument& document, const StoredSetting& setting, char def) {
    const std::string value = document.ReadString(setting.Section, setting.Key, {});
    return value.empty() ? def : value.front();
}

void WriteValue(IniDocument& document, const StoredSetting& setting, int32_t value) {
    document.WriteInteger(setting.Section, setting.Key, value);
}

void WriteValue(IniDocument& document, const StoredSetting& setting, bool value) {
    document.WriteBool(setting.Section, setting.Key, value);
}

void WriteValue(IniDocument& document, const StoredSetting& setting, char value) {
    document.WriteString(setting.Section, setting.Key, std::string_view(&value, 1));
}

void ReadSettings(const IniDocument& document, PracticeSettings& settings,
                  WindowPosition& position) {
    for (const StoredSetting& setting : SettingsSchema) {
        std::visit(
            [&](const auto& stored) {
                Place(stored, settings, position) = ReadValue(document, setting, stored.Default);
            },
            setting.Value);
    }

    // The operator buttons keep at least one operation on; a hand-edited file that has none
    // would leave the buttons contradicting the exercises shown.
    if (!AnyOperationEnabled(settings)) {
        settings.*OperationOf(OperationAdd).Enabled = true;
    }
}

void WriteSettings(IniDocument& document, const PracticeSettings& settings,
                   const WindowPosition& position) {
    for (const StoredSetting& setting : SettingsSchema) {
        std::visit(
            [&](const auto& stored) {
                WriteValue(document, setting, Place(stored, settings, position));
            },
            setting.Value);
    }
}

// The settings file, through the links that may be followed. A link that may not leads to no
// file: the load takes the defaults, and the save, which refuses the same link, reports it.
FileReadResult ReadSettingsFile(const std::string& path) {
    std::string target = path;
    if (const int error = ResolveSettingsLinks(target)) {
        FileReadResult result;
        if (error != EACCES) {
            result.outcome = FileReadResult::Outcome::Failed;
            result.error = error;
        }
        return result;
    }
    return ReadWholeFile(target);
}

// The new text of the settings file, or the error code that keeps the file from being read
// into memory: a file too large for it counts as a file that cannot be read.
struct NewFileText {
    std::string bytes;
    int error = 0;
};

NewFileText MakeNewFileText(const std::string& path, const PracticeSettings& settings,
                            const WindowPosition& position) {
    try {
        FileReadResult file = ReadSettingsFile(path);
        if (file.outcome == FileReadResult::Outcome::Failed) {
            return {{}, file.error};
        }
        IniDocument document = IniDocument::Parse(std::move(file.bytes));
        WriteSettings(document, settings, position);
        return {document.Serialize(), 0};
    } catch (const std::bad_alloc&) {
        return {{}, ENOMEM};
    } catch (const std::length_error&) {
        return {{}, EFBIG};
    }
}

} // namespace

bool LoadSettings(const std::string& path, PracticeSettings& settings, WindowPosition& position) {
    // A file that cannot be read, or not held in memory, starts the run with the defaults; the
    // save at closing then reports it instead of overwriting what it could not read.
    try {
        FileReadResult file = ReadSettingsFile(path);
        const FileReadResult::Outcome outcome = file.outcome;
        ReadSettings(outcome == FileReadResult::Outcome::Read
                         ? IniDocument::Parse(std::move(file.bytes))
                         : IniDocument(),
                     settings, position);
        return outcome != FileReadResult::Outcome::NoFile;
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    // Only a file too large for memory gets here.
    ReadSettings(IniDocument(), settings, position);
    return true;
}

bool LoadPreset(const std::string& path, PracticeSettings& settings, WindowPosition& position) {
    IniDocument document;
    try {
        FileReadResult file = path.empty() ? FileReadResult{} : ReadSmallFile(path, PresetMaxBytes);
        if (file.outcome == FileReadResult::Outcome::Read) {
            document = IniDocument::Parse(std::move(file.bytes));
        }
    } catch (const std::bad_alloc&) {
    }
    ReadSettings(document, settings, position);
    return document.ReadBool(PresetSection, PresetFixedKey, false);
}

void SaveSettings(const std::string& path, const PracticeSettings& settings,
                  const WindowPosition& position, SaveErrorReporter& errors) {
    const NewFileText text = MakeNewFileText(path, settings, position);
    if (text.error != 0) {
        errors.ShowSaveError(ErrorBoxText(OpenErrorMessage(path, text.error)));
        return;
    }

    FileReplacementResult written{FileReplacementResult::Failure::Create, ENOMEM};
    try {
        written = ReplaceFileContents(path, text.bytes);
    } catch (const std::bad_alloc&) {
    }
    switch (written.failure) {
    case FileReplacementResult::Failure::None:
        break;
    case FileReplacementResult::Failure::Create:
        errors.ShowSaveError(ErrorBoxText(CreateErrorMessage(path, written.error)));
        break;
    case FileReplacementResult::Failure::Write:
        errors.ShowSaveError(ErrorBoxText(StreamWriteErrorMessage()));
        break;
    }
}
