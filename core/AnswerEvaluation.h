#pragma once

#include "PracticeState.h"

#include <string>

inline constexpr char KeyBackspace = 8;
inline constexpr char KeyEnter = 13;
inline constexpr char KeyNone = 0;

// What judging an answer needs from the window: the result field, the beep, painting, and the
// score board, feedback and generator operations that each test their own switches.
class AnswerHost {
public:
    virtual ~AnswerHost() = default;

    virtual std::string ResultText() const = 0;
    // Start of the current selection, in characters from 0.
    virtual int ResultCaretPosition() const = 0;
    virtual void SetResultText(const std::string& text) = 0;
    // Paints what changed without dispatching any input.
    virtual void ProcessPendingPaint() = 0;
    virtual void Beep() = 0;

    virtual void ShowVerdict(bool correct) = 0;
    virtual void PlayCorrectFeedback() = 0;
    virtual void PlayIncorrectFeedback() = 0;
    virtual void PlayErrorFeedback() = 0;
    virtual void AdvanceSeries() = 0;
    virtual void NewExercise() = 0;
};

// The result of the exercise on screen. Division truncates toward zero.
int32_t ComputeExpectedResult(const PracticeState& state);

// Filters one character on its way into the result field and judges the answer on Enter.
// A key set to KeyNone does not reach the field.
void EditResultOnKeyPress(PracticeState& state, AnswerHost& host, char& key);

// Judges the answer in the result field and moves on; called by the key filter on Enter.
void EvaluateAnswer(PracticeState& state, AnswerHost& host);
