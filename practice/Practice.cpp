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

// A failed save is shown in the program's error box, captioned with the program's title.
class SaveErrorBox final : public SaveErrorReporter {
public:
    SaveErrorBox(PracticeWindow& window, std::string caption)
        : window_(window), caption_(std::move(caption)) {}
    void ShowSaveError(const std::string& message) override {
        window_.ShowErrorBox(caption_, message);
    }

private:
    PracticeWindow& window_;
    std::string caption_;
};

} // namespace

Practice::Practice(PracticeServices services, PracticeWindow& window)
    : services_(std::move(services)), window_(window),
      session_(state_, sounds_, services_.Random, services_.Player, window) {}

void Practice::Start() {
    const ExePaths paths = DeriveExePaths(services_.ExeFileName);
    state_.ExeFileName = paths.ExeFileName;
    state_.ExeDir = paths.ExeDir;
    state_.ExeBaseName = paths.ExeBaseName;
    state_.IniFileName = GetUserIniFileName(MakerFolder, state_.ExeDir, state_.ExeBaseName, false,
                                            services_.Folders);

    // The user's own file counts once there is one; until then the administrator's preset, or
    // without one the built-in values, start the practice. A fixed preset counts at every start,
    // and the window still goes where the user's file puts it.
    const bool ownFile = LoadSettings(state_, loadedPosition_);
    PracticeState preset = state_;
    WindowPosition presetPosition;
    const bool presetFixed = LoadPreset(GetPresetIniFileName(MakerFolder, state_.ExeBaseName,
                                                             services_.Folders.ConfigurationDirs()),
                                        preset, presetPosition);
    if (!ownFile || presetFixed) {
        state_ = std::move(preset);
    }
    if (!ownFile) {
        loadedPosition_ = presetPosition;
    }
    CollectSoundSets(sounds_, state_, UserSoundDir(services_.Folders.DataHome()));
    // At start the board only takes the stored switch; there is nothing on it to clear.
    session_.ScoresEnabledClicked(state_.ScoresEnabled, false);
    state_.InputLocked = false;

    services_.Random.SeedRandom();
    session_.NewExercise();
}

std::string Practice::WindowTitle() const {
    return ::WindowTitle(state_.ExeFileName);
}

void Practice::Close(WindowPosition current) {
    // Where the window system cannot tell where the window stands, the position that was
    // loaded goes back unchanged, so the place an X11 session stored survives.
    const WindowPosition position = services_.WindowPositionKnown ? current : loadedPosition_;
    SaveErrorBox errors(window_, ApplicationTitle(state_.ExeFileName));
    SaveSettings(state_, position, errors);
    session_.PlayExitSound();
}

void Practice::EditResultOnKeyPress(char& key) {
    session_.EditResultOnKeyPress(key);
}

void Practice::ChooseOperandRange(size_t row) {
    ::ChooseOperandRange(state_, OperandRangeValues.at(row));
    session_.NewExercise();
}

void Practice::ChooseResultRange(size_t row) {
    ::ChooseResultRange(state_, ResultRangeValues.at(row));
    session_.NewExercise();
}

void Practice::SwitchOperation(int32_t operation, bool enabled) {
    if (::SwitchOperation(state_, operation, enabled)) {
        session_.NewExercise();
    }
}

void Practice::SwitchNegativeNumbers(bool enabled) {
    state_.NegEnabled = enabled;
    session_.NewExercise();
}

void Practice::SwitchSound(bool enabled) {
    state_.SoundEnabled = enabled;
    state_.InputLocked = false;
}

void Practice::SwitchScores(bool enabled) {
    session_.ScoresEnabledClicked(enabled, true);
}

void Practice::SwitchSettingsShown(bool shown) {
    state_.ShowSettings = shown;
}

void Practice::ChooseSign(int32_t operation, char sign) {
    if (::ChooseSign(state_, operation, sign)) {
        // The exercise on screen keeps its numbers and shows the new sign.
        window_.SetOperatorText(std::string(1, sign));
    }
}

void Practice::LiftInputLock() {
    state_.InputLocked = false;
}

bool SettingsButtonsShown(const PracticeState& state) {
    return state.ShowSettings;
}

bool SoundButtonShown(const PracticeState& state) {
    return state.ShowSettings && state.SoundAvailable;
}
