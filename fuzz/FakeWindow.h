#pragma once

#include "ExerciseChecks.h"
#include "PracticeSession.h"
#include "PracticeState.h"
#include "RandomSource.h"

#include <string>

// The main window without a display, with the real practice session behind it: a result field
// that applies the keys the filter lets through, and a record of what the learner would see and
// hear. Every exercise the session shows is checked once it is complete.
class FakeWindow final : public PracticeWindow, private SoundPlayer {
public:
    enum class Feedback { None, Correct, Incorrect, Error };

    FakeWindow(PracticeState& state, RandomSource& random)
        : state_(state), session_(state, sounds_, random, *this, *this) {
        sounds_.CorrectSounds = OneFile(CorrectSound);
        sounds_.IncorrectSounds = OneFile(IncorrectSound);
        sounds_.ErrorSounds = OneFile(ErrorSound);
    }

    // The first exercise, as the window shows it at start.
    void NewExercise() {
        session_.NewExercise();
        CheckShownExercise();
    }

    // One key as the learner types it: through the filter, then into the field at the caret.
    void Type(char key) {
        session_.EditResultOnKeyPress(key);
        if (key == KeyNone) {
            return;
        }
        if (key == KeyBackspace) {
            if (caret_ > 0) {
                text_.erase(static_cast<size_t>(--caret_), 1);
            }
            return;
        }
        text_.insert(static_cast<size_t>(caret_++), 1, key);
    }

    void TypeText(const std::string& keys) {
        for (const char key : keys) {
            Type(key);
        }
    }

    // Enter, and what came of it: "ERROR" in the field is the error case, a new exercise the
    // correct one. The sound, when one plays, must be of the same kind.
    Feedback Enter() {
        errorShown_ = false;
        verdictShown_ = false;
        played_.clear();
        const int exercisesBefore = exercises_;
        Type(KeyEnter);
        CheckShownExercise();
        // The feedback's lock would be lifted by the after-sound timer; here at once.
        state_.InputLocked = false;

        const Feedback feedback = errorShown_                    ? Feedback::Error
                                  : exercises_ > exercisesBefore ? Feedback::Correct
                                                                 : Feedback::Incorrect;
        const char* sound = feedback == Feedback::Error     ? ErrorSound
                            : feedback == Feedback::Correct ? CorrectSound
                                                            : IncorrectSound;
        const bool soundExpected = feedback == Feedback::Error || state_.SoundEnabled;
        Check(played_ == (soundExpected ? sound : ""), "the sound is of the answer's kind");
        return feedback;
    }

    // Whether the last Enter put a smiley on the board.
    bool VerdictShown() const { return verdictShown_; }
    const std::string& Field() const { return text_; }
    int Exercises() const { return exercises_; }

    // PracticeWindow
    std::string ResultText() const override { return text_; }
    int ResultCaretPosition() const override { return caret_; }
    void SetResultText(const std::string& text) override {
        text_ = text;
        caret_ = static_cast<int>(text_.size());
        errorShown_ = errorShown_ || text == "ERROR";
    }
    void ProcessPendingPaint() override {}
    void Beep() override {}
    void SetOperand1Text(const std::string& text) override {
        // Called before the session remembers the new pair: the previous one is still there.
        previous1_ = state_.PrevOperand1;
        previous2_ = state_.PrevOperand2;
        shown_.Operand1 = text;
        exerciseToCheck_ = true;
    }
    void SetOperatorText(const std::string& text) override { shown_.Operator = text; }
    void SetOperand2Text(const std::string& text) override { shown_.Operand2 = text; }
    void SetCorrectBoxVisible(int number, bool visible) override { BoxChanged(number, visible); }
    void SetWrongBoxVisible(int number, bool visible) override { BoxChanged(number, visible); }
    void SetSeparatorVisible(bool) override {}
    void PaintNow() override {}
    void DisableWindow() override {}
    void ShowBusyCursor() override {}
    void StartAfterSoundTimer() override {}
    void EnableWindow() override {}
    void ShowDefaultCursor() override {}
    void AnnounceVerdict(AnswerVerdict) override {}
    void ShowErrorBox(const std::string&, const std::string&) override {
        Check(false, "the answer's road shows no error box");
    }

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

    void BoxChanged(int number, bool visible) {
        Check(number >= 1 && number <= ScoreBoxCount, "a box number lies on the board");
        verdictShown_ = verdictShown_ || visible;
    }

    // SoundPlayer
    void PlaySync(const std::string& path) override {
        Check(played_.empty(), "one Enter plays one sound");
        played_ = path;
    }

    void CheckShownExercise() {
        if (!exerciseToCheck_) {
            return;
        }
        exerciseToCheck_ = false;
        CheckExercise(state_, shown_, previous1_, previous2_);
        ++exercises_;
    }

    PracticeState& state_;
    SoundSets sounds_;
    PracticeSession session_;
    ShownExercise shown_;
    int32_t previous1_ = 0;
    int32_t previous2_ = 0;
    bool exerciseToCheck_ = false;
    std::string text_;
    int caret_ = 0;
    std::string played_;
    bool errorShown_ = false;
    bool verdictShown_ = false;
    int exercises_ = 0;
};
