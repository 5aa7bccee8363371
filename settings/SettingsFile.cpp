#include "SettingsFile.h"

#include "FileBytes.h"
#include "FileReplacement.h"
#include "IniDocument.h"
#include "PathParts.h"
#include "SaveErrorMessage.h"
#include "Windows1252Case.h"
#include "Windows1252Text.h"

#include <algorithm>
#include <cerrno>
#include <new>
#include <stdexcept>

namespace {

constexpr std::string_view General = "General";
constexpr std::string_view FormMain = "FormMain";

// The first character of the stored value. An empty value leaves the default: the sign must
// never become the blank, which the exercise generator reserves for "no operation yet".
char ReadCharacter(const IniDocument& document, std::string_view key, char def) {
    const std::string value = document.ReadString(General, key, {});
    return value.empty() ? def : value.front();
}

void ReadSettings(const IniDocument& document, PracticeState& state, WindowPosition& position) {
    state.OperandRange = document.ReadInteger(General, "OperandRange", 9);
    state.ResultRange = document.ReadInteger(General, "ResultRange", 10);
    state.AddEnabled = document.ReadBool(General, "AddEnabled", true);
    state.SubEnabled = document.ReadBool(General, "SubEnabled", false);
    state.MulEnabled = document.ReadBool(General, "MulEnabled", false);
    state.DivEnabled = document.ReadBool(General, "DivEnabled", false);
    state.NegEnabled = document.ReadBool(General, "NegEnabled", false);
    state.SoundEnabled = document.ReadBool(General, "SoundEnabled", true);
    state.ScoresEnabled = document.ReadBool(General, "ScoresEnabled", true);
    state.ShowSettings = document.ReadBool(General, "ShowSettings", true);
    state.OperatorCharMul = ReadCharacter(document, "OperatorCharMul", OperatorCharMulDefault);
    state.OperatorCharDiv = ReadCharacter(document, "OperatorCharDiv", OperatorCharDivDefault);

    // The operator buttons keep at least one operation on; a hand-edited file that has none
    // would leave the buttons contradicting the exercises shown.
    if (!state.AddEnabled && !state.SubEnabled && !state.MulEnabled && !state.DivEnabled) {
        state.AddEnabled = true;
    }

    position.Left = document.ReadInteger(FormMain, "Left", 24);
    position.Top = document.ReadInteger(FormMain, "Top", 24);
}

void WriteSettings(IniDocument& document, const PracticeState& state,
                   const WindowPosition& position) {
    document.WriteInteger(General, "OperandRange", state.OperandRange);
    document.WriteInteger(General, "ResultRange", state.ResultRange);
    document.WriteBool(General, "AddEnabled", state.AddEnabled);
    document.WriteBool(General, "SubEnabled", state.SubEnabled);
    document.WriteBool(General, "MulEnabled", state.MulEnabled);
    document.WriteBool(General, "DivEnabled", state.DivEnabled);
    document.WriteBool(General, "NegEnabled", state.NegEnabled);
    document.WriteBool(General, "SoundEnabled", state.SoundEnabled);
    document.WriteBool(General, "ScoresEnabled", state.ScoresEnabled);
    document.WriteBool(General, "ShowSettings", state.ShowSettings);
    document.WriteString(General, "OperatorCharMul", std::string(1, state.OperatorCharMul));
    document.WriteString(General, "OperatorCharDiv", std::string(1, state.OperatorCharDiv));
    document.WriteInteger(FormMain, "Left", position.Left);
    document.WriteInteger(FormMain, "Top", position.Top);
}

// The new text of the settings file, or the error code that keeps the file from being read
// into memory: a file too large for it counts as a file that cannot be read.
struct NewFileText {
    std::string bytes;
    int error = 0;
};

NewFileText MakeNewFileText(const PracticeState& state, const WindowPosition& position) {
    try {
        FileReadResult file = ReadWholeFile(state.IniFileName);
        if (file.outcome == FileReadResult::Outcome::Failed) {
            return {{}, file.error};
        }
        IniDocument document = IniDocument::Parse(std::move(file.bytes));
        WriteSettings(document, state, position);
        return {document.Serialize(), 0};
    } catch (const std::bad_alloc&) {
        return {{}, ENOMEM};
    } catch (const std::length_error&) {
        return {{}, EFBIG};
    }
}

} // namespace

void LoadSettings(PracticeState& state, WindowPosition& position) {
    // A file that cannot be read, or not held in memory, starts the run with the defaults; the
    // save at closing then reports it instead of overwriting what it could not read.
    try {
        FileReadResult file = ReadWholeFile(state.IniFileName);
        ReadSettings(file.outcome == FileReadResult::Outcome::Read
                         ? IniDocument::Parse(std::move(file.bytes))
                         : IniDocument(),
                     state, position);
    } catch (const std::bad_alloc&) {
        ReadSettings(IniDocument(), state, position);
    } catch (const std::length_error&) {
        ReadSettings(IniDocument(), state, position);
    }
}

void SaveSettings(const PracticeState& state, const WindowPosition& position,
                  SaveErrorReporter& errors) {
    const NewFileText text = MakeNewFileText(state, position);
    if (text.error != 0) {
        errors.ShowSaveError(ErrorBoxText(OpenErrorMessage(state.IniFileName, text.error)));
        return;
    }

    FileReplacementResult written{FileReplacementResult::Failure::Create, ENOMEM};
    try {
        written = ReplaceFileContents(state.IniFileName, text.bytes);
    } catch (const std::bad_alloc&) {
    }
    switch (written.failure) {
    case FileReplacementResult::Failure::None:
        break;
    case FileReplacementResult::Failure::Create:
        errors.ShowSaveError(ErrorBoxText(CreateErrorMessage(state.IniFileName, written.error)));
        break;
    case FileReplacementResult::Failure::Write:
        errors.ShowSaveError(ErrorBoxText(StreamWriteErrorMessage()));
        break;
    }
}

std::string ApplicationTitle(const std::string& exeFileName) {
    std::string title = FileNameToWindows1252(FileNamePart(exeFileName));
    title = title.substr(0, title.find('.'));
    if (title.size() > 1) {
        std::transform(title.begin() + 1, title.end(), title.begin() + 1, LowerCase1252);
    }
    return title;
}
