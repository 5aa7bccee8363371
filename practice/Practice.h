#pragma once

#include "PracticeSession.h"
#include "PracticeState.h"
#include "RandomSource.h"
#include "SoundPlayer.h"
#include "SoundSet.h"
#include "UserFolders.h"
#include "WindowPosition.h"

#include <cstddef>
#include <cstdint>
#include <string>

// What the practice needs from outside: the program file it runs as, and the services that
// tests replace (random numbers, the sound player, the user's folders), and whether the window
// system tells where the window stands.
struct PracticeServices {
    std::string ExeFileName;
    RandomSource& Random;
    SoundPlayer& Player;
    const UserFolders& Folders;
    bool WindowPositionKnown;
};

// The practice for one run of the program. It owns the practice state and the sound sets, takes
// the program through its start and its close, keeps the settings' rules and the input lock,
// and hands every answer to the session. The window only reports what the learner did and shows
// what the state says.
class Practice {
public:
    Practice(PracticeServices services, PracticeWindow& window);

    // Start-up: the program's paths, the settings file and its settings (or those of the
    // administrator's preset), the sound sets, the score board, and the first exercise.
    void Start();
    // Closing: saves the settings and the window's position, then plays an exit sound.
    void Close(WindowPosition current);

    const PracticeState& State() const { return state_; }
    // For tests that set up an exercise or a lock directly.
    PracticeState& State() { return state_; }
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

    // The after-sound timer: input counts again.
    void LiftInputLock();

private:
    PracticeServices services_;
    PracticeWindow& window_;
    PracticeState state_;
    SoundSets sounds_;
    WindowPosition loadedPosition_;
    PracticeSession session_;
};

// Which settings buttons the window shows: all of them while the settings are shown, the sound
// button only when there are sounds to switch. The settings button itself always shows.
bool SettingsButtonsShown(const PracticeState& state);
bool SoundButtonShown(const PracticeState& state);
