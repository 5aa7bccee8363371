#pragma once

#include "AnswerEvaluation.h"
#include "ScoreBoard.h"
#include "SoundFeedback.h"

#include <string>

// The exercise as the window shows it, in Windows-1252.
struct ExerciseText {
    std::string Operand1;
    std::string Sign;
    std::string Operand2;
};

// What the practice tells the main window, in the practice's words, and the result field it
// reads the answer from. Texts are in Windows-1252.
class PracticeWindow : public ResultField, public FeedbackWindow {
public:
    // A new exercise is on the screen.
    virtual void NewExerciseShown(const ExerciseText& exercise) = 0;
    // The learner chose another sign for the operation of the exercise on screen; its numbers
    // stay.
    virtual void SignChanged(const std::string& sign) = 0;
    // The score board's boxes or line changed.
    virtual void BoardChanged(const ScoreBoard& board) = 0;
    // An Enter has been judged and the board shows its verdict: what changed on it is on the
    // screen before the feedback sound starts, and a screen reader is told the verdict.
    virtual void AnswerJudged(AnswerVerdict verdict, const ScoreBoard& board) = 0;
    // A close request that waited for the end of an answer, or a termination signal, is to be
    // carried out now.
    virtual void CloseDue() = 0;
    // The settings could not be saved on the way out; returns once the box is closed.
    virtual void ShowErrorBox(const std::string& caption, const std::string& text) = 0;
    // A termination signal came while the box of a failed save was open: the box goes, and
    // the close goes on.
    virtual void DismissErrorBox() = 0;
};
