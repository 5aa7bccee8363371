#include "PracticeSession.h"

#include "ExerciseGenerator.h"

namespace {

// The three texts of a new exercise, gathered to be shown at once.
struct GatheredExercise final : ExerciseDisplay {
    void SetOperand1Text(const std::string& text) override { exercise.Operand1 = text; }
    void SetOperatorText(const std::string& text) override { exercise.Sign = text; }
    void SetOperand2Text(const std::string& text) override { exercise.Operand2 = text; }
    ExerciseText exercise;
};

} // namespace

PracticeSession::PracticeSession(PracticeSettings& settings, Exercise& exercise,
                                 ScoreSeries& series, bool& inputLocked, SoundSets& sounds,
                                 RandomSource& random, SoundPlayer& player, PracticeWindow& window,
                                 AfterSoundDelay& delay)
    : settings_(settings), exercise_(exercise), random_(random), window_(window),
      board_(series, settings.ScoresEnabled),
      feedback_(settings, inputLocked, sounds, random, player, window, delay) {}

void PracticeSession::EditResultOnKeyPress(char& key) {
    if (FilterResultKey(window_, key)) {
        EvaluateAnswer();
        // The field never receives the Enter itself.
        key = KeyNone;
    }
}

void PracticeSession::EvaluateAnswer() {
    const AnswerVerdict verdict = JudgeAnswer(exercise_, window_);
    // The smiley is painted and the verdict told to a screen reader before the sound starts, so
    // the learner sees and hears the verdict while the sound plays.
    if (verdict != AnswerVerdict::NoAnswer) {
        board_.ShowVerdict(verdict == AnswerVerdict::Correct);
    }
    window_.AnswerJudged(verdict, board_);
    switch (verdict) {
    case AnswerVerdict::Correct:
        feedback_.PlayCorrectFeedback();
        break;
    case AnswerVerdict::Wrong:
        feedback_.PlayIncorrectFeedback();
        break;
    case AnswerVerdict::NoAnswer:
        feedback_.PlayErrorFeedback();
        break;
    }
    board_.AdvanceSeries();
    if (verdict == AnswerVerdict::Correct) {
        NewExercise();
    }
    window_.SetResultText(std::string());
}

void PracticeSession::NewExercise() {
    GatheredExercise shown;
    ::NewExercise(settings_, exercise_, random_, shown);
    window_.NewExerciseShown(shown.exercise);
}

void PracticeSession::TakeStoredScoresSwitch() {
    board_.TakeStoredSwitch();
    window_.BoardChanged(board_);
}

void PracticeSession::SwitchScores(bool enabled) {
    board_.Switch(enabled);
    window_.BoardChanged(board_);
}

void PracticeSession::PlayExitSound() {
    feedback_.PlayExitSound();
}
