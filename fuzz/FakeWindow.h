#pragma once

#include "AnswerEvaluation.h"
#include "ExerciseChecks.h"
#include "ExerciseGenerator.h"
#include "PracticeState.h"
#include "RandomSource.h"

#include <string>

// The parts of the main window that answering needs, without a display: a result field that
// applies the keys the filter lets through, and a record of the verdicts and feedback. Every
// exercise the evaluation asks for is generated for real and checked on the spot.
class FakeWindow final : public AnswerHost, public ExerciseDisplay {
public:
    enum class Feedback { None, Correct, Incorrect, Error };

    FakeWindow(PracticeState& state, RandomSource& random) : state_(state), random_(random) {}

    // Generates an exercise the way the window does after a correct answer.
    void NewExercise() override {
        const int32_t previous1 = state_.PrevOperand1;
        const int32_t previous2 = state_.PrevOperand2;
        ::NewExercise(state_, random_, *this);
        CheckExercise(state_, shown_, previous1, previous2);
        ++exercises_;
    }

    // One key as the learner types it: through the filter, then into the field at the caret.
    void Type(char key) {
        EditResultOnKeyPress(state_, *this, key);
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

    // Enter, and what came of it.
    Feedback Enter() {
        feedback_ = Feedback::None;
        verdictShown_ = false;
        Type(KeyEnter);
        // The feedback's lock would be lifted by the after-sound timer; here at once.
        state_.InputLocked = false;
        return feedback_;
    }

    bool VerdictShown() const { return verdictShown_; }
    const std::string& Field() const { return text_; }
    int Exercises() const { return exercises_; }

    // AnswerHost
    std::string ResultText() const override { return text_; }
    int ResultCaretPosition() const override { return caret_; }
    void SetResultText(const std::string& text) override {
        text_ = text;
        caret_ = static_cast<int>(text_.size());
    }
    void ProcessPendingPaint() override {}
    void Beep() override {}
    void ShowVerdict(bool) override { verdictShown_ = true; }
    void PlayCorrectFeedback() override { Played(Feedback::Correct); }
    void PlayIncorrectFeedback() override { Played(Feedback::Incorrect); }
    void PlayErrorFeedback() override { Played(Feedback::Error); }
    void AdvanceSeries() override {}

    // ExerciseDisplay
    void SetOperand1Text(const std::string& text) override { shown_.Operand1 = text; }
    void SetOperatorText(const std::string& text) override { shown_.Operator = text; }
    void SetOperand2Text(const std::string& text) override { shown_.Operand2 = text; }

private:
    void Played(Feedback kind) {
        Check(feedback_ == Feedback::None, "one Enter gives one feedback");
        feedback_ = kind;
        state_.InputLocked = true;
    }

    PracticeState& state_;
    RandomSource& random_;
    ShownExercise shown_;
    std::string text_;
    int caret_ = 0;
    Feedback feedback_ = Feedback::None;
    bool verdictShown_ = false;
    int exercises_ = 0;
};
