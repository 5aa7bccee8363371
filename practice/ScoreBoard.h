#pragma once

#include "ScoreSeries.h"

#include <array>

inline constexpr int ScoreBoxCount = 9;

// Counts the answers of a series of ScoreBoxCount and says which boxes the window shows:
// ScoreBoxCount correct boxes above the separator line, as many wrong boxes below it, and the
// line itself. The window creates its boxes hidden; so does this model. It counts into the
// series and reads and sets the learner's switch of the board, the scores setting.
class ScoreBoard {
public:
    ScoreBoard(ScoreSeries& series, bool& scoresEnabled);

    // Counts a judged answer that had text and shows its smiley; the first counted answer of a
    // series clears the board. Does nothing while the board is off.
    void ShowVerdict(bool correct);
    // Brings the series' answers up to date after every Enter and closes a full series; the boxes
    // stay until the next series starts. Does nothing while the board is off.
    void AdvanceSeries();
    // At start: the stored switch shows or hides the line; there is nothing on the board yet.
    void TakeStoredSwitch();
    // The score button: switches the board on or off and clears it either way.
    void Switch(bool enabled);

    // number runs from 1 to ScoreBoxCount.
    bool CorrectBoxVisible(int number) const;
    bool WrongBoxVisible(int number) const;
    bool SeparatorVisible() const;

private:
    void SetCorrectBox(int number, bool visible);
    void SetWrongBox(int number, bool visible);
    // A new series: only box 1 of the answer's field stays visible.
    void StartSeries(bool correct);
    void ResetCounters();

    ScoreSeries& series_;
    bool& scoresEnabled_;
    std::array<bool, ScoreBoxCount> correctVisible_{};
    std::array<bool, ScoreBoxCount> wrongVisible_{};
    // The window lays the line out visible; the score button's handler decides from there on.
    bool separatorVisible_ = true;
};
