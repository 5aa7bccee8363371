/*
 * Implements the input rule as one switch over the phase that hands each case to a helper: Ready
 * acts on everything, the sound and after-sound phases each have their own table, and the three
 * closing phases share one.
 */
#include "InputGate.h"

namespace {

InputAnswer WhileSoundPlays(LearnerInput input) {
    switch (input) {
    case LearnerInput::CloseRequest:
    case LearnerInput::TerminationSignal:
        return InputAnswer::Deferred;
    default:
        return InputAnswer::Dropped;
    }
}

// Inputs not listed, such as OtherKey, OtherPointer, CloseRequest and TerminationSignal, act.
InputAnswer AfterSound(LearnerInput input) {
    switch (input) {
    case LearnerInput::FieldKey:
    case LearnerInput::FieldText:
    case LearnerInput::Click:
    case LearnerInput::KeypadPress:
    case LearnerInput::SettingsKey:
        return InputAnswer::Dropped;
    default:
        return InputAnswer::Acted;
    }
}

// A close request falls under default here, so a second one is dropped.
InputAnswer WhileClosing(PracticePhase phase, LearnerInput input) {
    switch (input) {
    case LearnerInput::TerminationSignal:
        return InputAnswer::Acted;
    case LearnerInput::OtherKey:
    case LearnerInput::Click:
    case LearnerInput::OtherPointer:
        // What reaches the program while the error box is open is the box's.
        return phase == PracticePhase::ErrorBox ? InputAnswer::Acted : InputAnswer::Dropped;
    default:
        return InputAnswer::Dropped;
    }
}

} // namespace

InputAnswer AnswerInput(PracticePhase phase, LearnerInput input) {
    switch (phase) {
    case PracticePhase::Ready:
        return InputAnswer::Acted;
    case PracticePhase::SoundPlaying:
        return WhileSoundPlays(input);
    case PracticePhase::AfterSound:
        return AfterSound(input);
    case PracticePhase::Saving:
    case PracticePhase::ErrorBox:
    case PracticePhase::ExitSound:
        return WhileClosing(phase, input);
    }
    // Reached only for a phase value outside the enumerators, such as one cast from an integer.
    return InputAnswer::Dropped;
}
