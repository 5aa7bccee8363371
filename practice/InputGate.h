#pragma once

// Where the practice stands, as far as the learner's input is concerned: taking input, playing
// a feedback sound, in the short lock after it, or on its way out (saving the settings, showing
// the box of a failed save, playing the exit sound). A run ends in the last of these.
enum class PracticePhase { Ready, SoundPlaying, AfterSound, Saving, ErrorBox, ExitSound };

// Every kind of input that reaches the practice, by where it comes from.
enum class LearnerInput {
    // A key press meant for the result field, typed or sent by the keypad.
    FieldKey,
    // Text put into the result field by an input method or a screen reader.
    FieldText,
    // Any other key event: a key for a keypad button or a settings button, a release, a shortcut.
    OtherKey,
    // A left-button press anywhere in the program, a screen reader's press among them.
    Click,
    // Any other pointer event: a right press (the sign menus), a release, a double click, the
    // wheel, a pen or a finger.
    OtherPointer,
    // A keypad button's click, by whatever means it came.
    KeypadPress,
    // A settings button pressed, or its menu opened, from the keyboard.
    SettingsKey,
    // The window's close button, the window manager or the desktop asking the window to close.
    CloseRequest,
    // SIGTERM, SIGINT or SIGHUP.
    TerminationSignal,
};

// What becomes of an input: it takes effect now, it is thrown away, or it takes effect once the
// sound playing has ended.
enum class InputAnswer { Acted, Dropped, Deferred };

// The one rule for input: what an input of the kind does in the phase.
//  - While a feedback sound plays nothing the learner does counts. A close request or a
//    termination signal waits for the answer to be handled, the sound cut short.
//  - In the lock after it, keys for the result field, keypad presses, left clicks and settings
//    pressed from the keyboard still count for nothing; the rest (a right click for a sign menu,
//    moving through the settings) passes, and the window may close.
//  - Once closing has begun, the learner's input is dropped and so is another close request:
//    the window stays until the exit sound has ended. Only the box of a failed save takes the
//    keyboard and the mouse, and a termination signal ends whatever phase the close is in.
InputAnswer AnswerInput(PracticePhase phase, LearnerInput input);

// Asked by everything that hands the learner's input on: the application's input filter, the
// keypad and the keyboard's road to the settings.
class InputGate {
public:
    virtual ~InputGate() = default;
    virtual InputAnswer Answer(LearnerInput input) const = 0;
};
