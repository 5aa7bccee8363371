#pragma once

#include "ExerciseChecks.h"
#include "PracticeSession.h"
#include "PracticeState.h"
#include "RandomSource.h"
#include "RecordingWindow.h"

#include <string>

// The real practice session behind the recording window: the learner's keys, and what came of
// each Enter. Every exercise the session shows is checked once it is complete.
class FakeWindow final {
public:
    enum class Feedback { None, Correct, Incorrect, Error };

    FakeWindow(PracticeState& state, RandomSource& random)
        : state_(state), session_(state.Settings, state.Current, state.Series, state.InputLocked,
                                  sounds_, random, window_, window_, window_) {
        sounds_.CorrectSounds = OneFile(CorrectSound);
        sounds_.IncorrectSounds = OneFile(IncorrectSound);
        sounds_.ErrorSounds = OneFile(ErrorSound);
    }

    // The first exercise, as the window shows it at start.
    void NewExercise() {
        Record([this] { session_.NewExercise(); });
    }

    // One key as the learner types it: through the filter, then into the field at the caret.
    void Type(char key) {
        session_.EditResultOnKeyPress(key);
        window_.Apply(key);
    }

    void TypeText(const std::string& keys) {
        for (const char key : keys) {
            Type(key);
        }
    }

    // Enter, and what came of it: "ERROR" in the field is the error case, a new exercise the
    // correct one. The sound, when one plays, must be of the same kind.
    Feedback Enter() {
        const std::vector<std::string> log = Record([this] { Type(KeyEnter); });
        // The feedback's lock would be lifted by the delay after the sound; here at once.
        state_.InputLocked = false;

        bool errorShown = false;
        bool exerciseShown = false;
        std::string played;
        verdictShown_ = false;
        for (const std::string& entry : log) {
            errorShown = errorShown || entry == "field ERROR";
            exerciseShown = exerciseShown || entry.starts_with("exercise ");
            if (const auto board = entry.find(", board "); board != std::string::npos) {
                verdictShown_ = entry.substr(board + 8) != board_;
                board_ = entry.substr(board + 8);
            }
            if (entry.starts_with("play ")) {
                Check(played.empty(), "one Enter plays one sound");
                played = entry.substr(5);
            }
        }
        const Feedback feedback = errorShown      ? Feedback::Error
                                  : exerciseShown ? Feedback::Correct
                                                  : Feedback::Incorrect;
        const char* sound = feedback == Feedback::Error     ? ErrorSound
                            : feedback == Feedback::Correct ? CorrectSound
                                                            : IncorrectSound;
        const bool soundExpected = feedback == Feedback::Error || state_.Settings.SoundEnabled;
        Check(played == (soundExpected ? sound : ""), "the sound is of the answer's kind");
        return feedback;
    }

    // Whether the last Enter put a smiley on the board.
    bool VerdictShown() const { return verdictShown_; }
    const std::string& Field() const { return window_.Text; }
    int Exercises() const { return exercises_; }

private:
    static constexpr const char* CorrectSound = "correct.wav";
    static constexpr const char* IncorrectSound = "incorrect.wav";
    static constexpr const char* ErrorSound = "error.wav";

    static TSoundSet OneFile(const std::string& path) {
        TSoundSet set;
        set.Files.push_back(path);
        set.Count = 1;
        return set;
    }

    // What the window was told while step ran; an exercise shown meanwhile is checked against
    // the pair shown before it.
    template <typename Step> std::vector<std::string> Record(Step step) {
        const int32_t previous1 = state_.Current.PrevOperand1;
        const int32_t previous2 = state_.Current.PrevOperand2;
        window_.Log.clear();
        step();
        for (const std::string& entry : window_.Log) {
            if (entry.starts_with("exercise ")) {
                const ExerciseText& shown = window_.Exercise;
                CheckExercise(state_, {shown.Operand1, shown.Sign, shown.Operand2}, previous1,
                              previous2);
                ++exercises_;
            }
        }
        return window_.Log;
    }

    PracticeState& state_;
    SoundSets sounds_;
    RecordingWindow window_;
    PracticeSession session_;
    // The board as the last Enter left it; a fresh session's at first.
    std::string board_ = "correct wrong line";
    bool verdictShown_ = false;
    int exercises_ = 0;
};
