#include "Practice.h"

#include "Operations.h"
#include "ProgramTitle.h"
#include "Ranges.h"
#include "SettingsFile.h"
#include "UnitAuxFiles.h"

#include <utility>

namespace {

// The folder of the maker below the user's configuration folder, which holds the settings.
constexpr const char* MakerFolder = "Quorvane";

// A failed save is shown in the program's error box, captioned with the program's title. The
// close is in the box's phase while it is open.
class SaveErrorBox final : public SaveErrorReporter {
public:
    SaveErrorBox(PracticeWindow& window, std::string caption, std::optional<PracticePhase>& closing)
        : window_(window), caption_(std::move(caption)), closing_(closing) {}
    void ShowSaveError(const std::string& message) override {
        closing_ = PracticePhase::ErrorBox;
        window_.ShowErrorBox(caption_, message);
        closing_ = PracticePhase::Saving;
    }

private:
    PracticeWindow& window_;
    std::string caption_;
    std::optional<PracticePhase>& closing_;
};

} // namespace

Practice::Practice(PracticeServices services, PracticeWindow& window)
    : services_(std::move(services)), window_(window),
      session_(state_.Settings, state_.Current, state_.Series, state_.InputLocked, sounds_,
               services_.Random, services_.Player, window, services_.Delay) {}

void Practice::Start() {
    const ExePaths paths = DeriveExePaths(services_.ExeFileName);
    ProgramPaths& own = state_.Paths;
    own.ExeFileName = paths.ExeFileName;
    own.ExeDir = paths.ExeDir;
    own.ExeBaseName = paths.ExeBaseName;
    own.IniFileName =
        GetUserIniFileName(MakerFolder, own.ExeDir, own.ExeBaseName, false, services_.Folders);

    // The user's own file counts once there is one; until then the administrator's preset, or
    // without one the built-in values, start the practice. A fixed preset counts at every start,
    // and the window still goes where the user's file puts it.
    const bool ownFile = LoadSettings(own.IniFileName, state_.Settings, loadedPosition_);
    PracticeSettings preset = state_.Settings;
    WindowPosition presetPosition;
    const bool presetFixed = LoadPreset(
        GetPresetIniFileName(MakerFolder, own.ExeBaseName, services_.Folders.ConfigurationDirs()),
        preset, presetPosition);
    if (!ownFile || presetFixed) {
        state_.Settings = preset;
    }
    if (!ownFile) {
        loadedPosition_ = presetPosition;
    }
    state_.SoundAvailable = CollectSoundSets(sounds_, state_.Settings, own.ExeDir,
                                             UserSoundDir(services_.Folders.DataHome()));
    session_.TakeStoredScoresSwitch();
    state_.InputLocked = false;

    services_.Random.SeedRandom();
    session_.NewExercise();
}

std::string Practice::WindowTitle() const {
    return ::WindowTitle(state_.Paths.ExeFileName);
}

InputAnswer Practice::Close(WindowPosition current) {
    const InputAnswer answer = Answer(LearnerInput::CloseRequest);
    if (answer == InputAnswer::Deferred) {
        closeDeferred_ = true;
    }
    if (answer != InputAnswer::Acted) {
        return answer;
    }
    closing_ = PracticePhase::Saving;
    // Where the window system cannot tell where the window stands, the position that was
    // loaded goes back unchanged, so the place an X11 session stored survives.
    const WindowPosition position = services_.WindowPositionKnown ? current : loadedPosition_;
    SaveErrorBox errors(window_, ApplicationTitle(state_.Paths.ExeFileName), closing_);
    SaveSettings(state_.Paths.IniFileName, state_.Settings, position, errors);
    closing_ = PracticePhase::ExitSound;
    session_.PlayExitSound();
    return answer;
}

void Practice::TerminationSignalled() {
    const PracticePhase phase = Phase();
    switch (AnswerInput(phase, LearnerInput::TerminationSignal)) {
    case InputAnswer::Deferred:
        // The sound stops at once; the close follows the answer's end.
        closeDeferred_ = true;
        return;
    case InputAnswer::Dropped:
        return;
    case InputAnswer::Acted:
        break;
    }
    if (!closing_) {
        window_.CloseDue();
    } else if (phase == PracticePhase::ErrorBox) {
        window_.DismissErrorBox();
    }
    // Otherwise the close under way ends the program, the exit sound cut short.
}

PracticePhase Practice::Phase() const {
    if (closing_) {
        return *closing_;
    }
    if (session_.SoundPlaying()) {
        return PracticePhase::SoundPlaying;
    }
    return state_.InputLocked ? PracticePhase::AfterSound : PracticePhase::Ready;
}

InputAnswer Practice::Answer(LearnerInput input) const {
    return AnswerInput(Phase(), input);
}

void Practice::EditResultOnKeyPress(char& key) {
    if (Answer(LearnerInput::FieldKey) != InputAnswer::Acted) {
        key = KeyNone;
        return;
    }
    session_.EditResultOnKeyPress(key);
    if (closeDeferred_) {
        closeDeferred_ = false;
        window_.CloseDue();
    }
}

void Practice::ChooseOperandRange(size_t row) {
    ::ChooseOperandRange(state_.Settings, OperandRangeValues.at(row));
    session_.NewExercise();
}

void Practice::ChooseResultRange(size_t row) {
    ::ChooseResultRange(state_.Settings, ResultRangeValues.at(row));
    session_.NewExercise();
}

void Practice::SwitchOperation(int32_t operation, bool enabled) {
    if (::SwitchOperation(state_.Settings, operation, enabled)) {
        session_.NewExercise();
    }
}

void Practice::SwitchNegativeNumbers(bool enabled) {
    state_.Settings.NegEnabled = enabled;
    session_.NewExercise();
}

void Practice::SwitchSound(bool enabled) {
    state_.Settings.SoundEnabled = enabled;
    state_.InputLocked = false;
}

void Practice::SwitchScores(bool enabled) {
    session_.SwitchScores(enabled);
}

void Practice::SwitchSettingsShown(bool shown) {
    state_.Settings.ShowSettings = shown;
}

void Practice::ChooseSign(int32_t operation, char sign) {
    if (::ChooseSign(state_.Settings, state_.Current, operation, sign)) {
        // The exercise on screen keeps its numbers and shows the new sign.
        window_.SignChanged(std::string(1, sign));
    }
}

void Practice::AfterSoundDelayEnded() {
    state_.InputLocked = false;
}

bool SettingsButtonsShown(const PracticeState& state) {
    return state.Settings.ShowSettings;
}

bool SoundButtonShown(const PracticeState& state) {
    return state.Settings.ShowSettings && state.SoundAvailable;
}
