#include "PracticeSession.h"

PracticeSession::PracticeSession(PracticeState& state, SoundSets& sounds, RandomSource& random,
                                 SoundPlayer& player, PracticeWindow& window)
    : state_(state), random_(random), window_(window), board_(state, window),
      feedback_(state, sounds, random, player, window) {}

void PracticeSession::EditResultOnKeyPress(char& key) {
    if (FilterResultKey(state_, window_, key)) {
        EvaluateAnswer();
        // The field never receives the Enter itself.
        key = KeyNone;
    }
}

void PracticeSession::EvaluateAnswer() {
    const AnswerVerdict verdict = JudgeAnswer(state_, window_);
    // The smiley is painted and the verdict told to a screen reader before the sound blocks the
    // window, so the learner sees and hears the verdict while the sound plays.
    if (verdict != AnswerVerdict::NoAnswer) {
        board_.ShowVerdict(verdict == AnswerVerdict::Correct);
    }
    window_.AnnounceVerdict(verdict);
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
    ::NewExercise(state_, random_, window_);
}

void PracticeSession::ScoresEnabledClicked(bool buttonPressed, bool senderIsScoreButton) {
    board_.ScoresEnabledClicked(buttonPressed, senderIsScoreButton);
}

void PracticeSession::PlayExitSound() {
    feedback_.PlayExitSound();
}
