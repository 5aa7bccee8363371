#pragma once

#include "AnswerEvaluation.h"
#include "ExerciseGenerator.h"
#include "PracticeState.h"
#include "RandomSource.h"
#include "ScoreBoard.h"
#include "SoundFeedback.h"
#include "SoundPlayer.h"
#include "SoundSet.h"

// Everything the practice asks of the main window: the result field, the operand fields, the
// smiley boxes and the separator, the cursor and whether the window takes input, and the box
// that reports a failed save.
class PracticeWindow : public ResultField,
                       public ExerciseDisplay,
                       public ScoreBoardView,
                       public FeedbackWindow {
public:
    // Texts in Windows-1252.
    virtual void ShowErrorBox(const std::string& caption, const std::string& text) = 0;
    // Tells a screen reader the verdict of an Enter, whatever the board shows.
    virtual void AnnounceVerdict(AnswerVerdict verdict) = 0;
};

// The practice behind the window. It owns the score board and the sound feedback and takes
// every answer along its road: judging, the verdict on the board, the feedback sound, the
// series, the next exercise and the emptied field.
class PracticeSession {
public:
    PracticeSession(PracticeState& state, SoundSets& sounds, RandomSource& random,
                    SoundPlayer& player, PracticeWindow& window);

    // The result field's key handler: filters the key and evaluates an Enter.
    void EditResultOnKeyPress(char& key);
    // Replaces the exercise on screen.
    void NewExercise();
    // The score button's handler (see ScoreBoard::ScoresEnabledClicked).
    void ScoresEnabledClicked(bool buttonPressed, bool senderIsScoreButton);
    // Closing the window.
    void PlayExitSound();

private:
    // Judges the answer in the result field and moves on.
    void EvaluateAnswer();

    PracticeState& state_;
    RandomSource& random_;
    PracticeWindow& window_;
    ScoreBoard board_;
    SoundFeedback feedback_;
};
