#pragma once

#include "PracticeState.h"

#include <array>

// The window's side of the score board: ScoreBoxCount correct boxes above the separator line,
// as many wrong boxes below it, and the line itself.
class ScoreBoardView {
public:
    virtual ~ScoreBoardView() = default;

    // number runs from 1 to ScoreBoxCount.
    virtual void SetCorrectBoxVisible(int number, bool visible) = 0;
    virtual void SetWrongBoxVisible(int number, bool visible) = 0;
    virtual void SetSeparatorVisible(bool visible) = 0;
    // Brings the board onto the screen at once, before a feedback sound blocks the window.
    virtual void PaintNow() = 0;
};

inline constexpr int ScoreBoxCount = 9;

// Counts the answers of a series of ScoreBoxCount and keeps the boxes and the separator of the
// window in step with it. The window creates its boxes hidden; so does this model.
class ScoreBoard {
public:
    ScoreBoard(PracticeState& state, ScoreBoardView& view);

    // Counts a judged answer that had text and shows its smiley; the first counted answer of a
    // series clears the board. Does nothing while the board is off.
    void ShowVerdict(bool correct);
    // Brings SeriesAnswers up to date after every Enter and closes a full series; the boxes
    // stay until the next series starts. Does nothing while the board is off.
    void AdvanceSeries();
    // The score button's handler. buttonPressed is the button's state; senderIsScoreButton is
    // false for the one call during window creation, which leaves the boxes alone.
    void ScoresEnabledClicked(bool buttonPressed, bool senderIsScoreButton);

    bool CorrectBoxVisible(int number) const;
    bool WrongBoxVisible(int number) const;
    bool SeparatorVisible() const;

private:
    void SetCorrectBox(int number, bool visible);
    void SetWrongBox(int number, bool visible);
    void SetSeparator(bool visible);
    // A new series: only box 1 of the answer's field stays visible.
    void StartSeries(bool correct);
    void ResetCounters();

    PracticeState& state_;
    ScoreBoardView& view_;
    std::array<bool, ScoreBoxCount> correctVisible_{};
    std::array<bool, ScoreBoxCount> wrongVisible_{};
    // The window lays the line out visible; the score button's handler decides from there on.
    bool separatorVisible_ = true;
};
