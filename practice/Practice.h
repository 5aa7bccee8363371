#pragma once

#include "InputGate.h"
#include "PracticeSession.h"
#include "PracticeState.h"
#include "RandomSource.h"
#include "SoundPlayer.h"
#include "SoundSet.h"
#include "UserFolders.h"
#include "WindowPosition.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

// What the practice needs from outside: the program file it runs as, and the services that
// tests replace (random numbers, the sound player, the user's folders, the delay after a
// sound), and whether the window system tells where the window stands.
struct PracticeServices {
    std::string ExeFileName;
    RandomSource& Random;
    SoundPlayer& Player;
    const UserFolders& Folders;
    AfterSoundDelay& Delay;
    bool WindowPositionKnown;
};

// The practice for one run of the program. It owns the practice state and the sound sets, takes
// the program through its start and its close, keeps the settings' rules, knows its phase and
// answers for it what each input does, and hands every answer to the session. The window only
// reports what the learner did and shows what the state says.
class Practice final : public InputGate {
public:
    Practice(PracticeServices services, PracticeWindow& window);

    // Start-up: the program's paths, the settings file and its settings (or those of the
    // administrator's preset), the sound sets, the score board, and the first exercise.
    void Start();
    // A close request. Acted: the settings and the window's position are saved and the exit
    // sound has played, and the window closes. Deferred: a feedback sound plays; the window
    // cuts it short and is told when the close is due. Dropped: a close is under way already.
    InputAnswer Close(WindowPosition current);
    // A termination signal, from the event loop: the program ends in whatever phase it is.
    void TerminationSignalled();

    PracticePhase Phase() const;
    InputAnswer Answer(LearnerInput input) const override;

    const PracticeState& State() const { return state_; }
    // For tests that set up an exercise or a lock directly.
    PracticeState& State() { return state_; }
    // What the window shows.
    const PracticeSettings& Settings() const { return state_.Settings; }
    const Exercise& Shown() const { return state_.Current; }
    // The window's title: the program's name, in the bytes of its file name.
    std::string WindowTitle() const;
    // The position the settings file gave at start.
    WindowPosition LoadedPosition() const { return loadedPosition_; }
    // While the lock holds, nothing the learner does takes effect.
    bool InputLocked() const { return state_.InputLocked; }

    // The result field's key handler.
    void EditResultOnKeyPress(char& key);

    // The settings, each changed by one control. A row is the control's row in its table.
    void ChooseOperandRange(size_t row);
    void ChooseResultRange(size_t row);
    void SwitchOperation(int32_t operation, bool enabled);
    void SwitchNegativeNumbers(bool enabled);
    void SwitchSound(bool enabled);
    void SwitchScores(bool enabled);
    void SwitchSettingsShown(bool shown);
    void ChooseSign(int32_t operation, char sign);

    // The delay after a sound has ended: input counts again.
    void AfterSoundDelayEnded();

private:
    PracticeServices services_;
    PracticeWindow& window_;
    PracticeState state_;
    SoundSets sounds_;
    WindowPosition loadedPosition_;
    PracticeSession session_;
    // The close's phase, from its start on.
    std::optional<PracticePhase> closing_;
    // A close requested while a sound played, carried out once the answer is handled.
    bool closeDeferred_ = false;
};

// Which settings buttons the window shows: all of them while the settings are shown, the sound
// button only when there are sounds to switch. The settings button itself always shows.
bool SettingsButtonsShown(const PracticeState& state);
bool SoundButtonShown(const PracticeState& state);
