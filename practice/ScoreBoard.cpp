/*
 * Keeps the board's boxes as two arrays of flags indexed from box 1, while the counts live in the
 * shared series. ShowVerdict counts and shows each answer; AdvanceSeries then brings Answers up to
 * date and closes a full series, so the next ShowVerdict sees Answers at zero and starts afresh.
 * Both do nothing while the board is off.
 */
#include "ScoreBoard.h"

#include <cstddef>

namespace {

bool IsBoxNumber(int number) {
    return number >= 1 && number <= ScoreBoxCount;
}

// Box 1 maps to slot 0; every caller checks IsBoxNumber first.
size_t Slot(int number) {
    return static_cast<size_t>(number - 1);
}

} // namespace

ScoreBoard::ScoreBoard(ScoreSeries& series, bool& scoresEnabled)
    : series_(series), scoresEnabled_(scoresEnabled) {}

void ScoreBoard::ShowVerdict(bool correct) {
    if (!scoresEnabled_) {
        return;
    }
    int32_t& fieldCount = correct ? series_.Correct : series_.Wrong;
    ++fieldCount;
    // Answers is still 0 on the first answer of a series, since AdvanceSeries updates it only
    // afterwards; that answer goes to StartSeries, which clears the rest of the board.
    if (series_.Answers > 0) {
        if (correct) {
            SetCorrectBox(fieldCount, true);
        } else {
            SetWrongBox(fieldCount, true);
        }
    } else {
        StartSeries(correct);
    }
}

void ScoreBoard::AdvanceSeries() {
    if (!scoresEnabled_) {
        return;
    }
    series_.Answers = series_.Correct + series_.Wrong;
    // A full board closes the series. Nothing larger can arise from the window's own calls; should
    // it ever, closing the series as well keeps the counters from growing past the board for good.
    if (series_.Answers >= ScoreBoxCount) {
        ResetCounters();
    }
}

void ScoreBoard::TakeStoredSwitch() {
    // The stored switch drives only the line here; the boxes keep their hidden start.
    separatorVisible_ = scoresEnabled_;
    ResetCounters();
}

void ScoreBoard::Switch(bool enabled) {
    scoresEnabled_ = enabled;
    separatorVisible_ = enabled;
    // Hides every box in both fields, whether the board goes on or off.
    for (int number = 1; number <= ScoreBoxCount; ++number) {
        SetCorrectBox(number, false);
        SetWrongBox(number, false);
    }
    ResetCounters();
}

bool ScoreBoard::CorrectBoxVisible(int number) const {
    return IsBoxNumber(number) && correctVisible_[Slot(number)];
}

bool ScoreBoard::WrongBoxVisible(int number) const {
    return IsBoxNumber(number) && wrongVisible_[Slot(number)];
}

bool ScoreBoard::SeparatorVisible() const {
    return separatorVisible_;
}

void ScoreBoard::SetCorrectBox(int number, bool visible) {
    if (!IsBoxNumber(number)) {
        return;
    }
    correctVisible_[Slot(number)] = visible;
}

void ScoreBoard::SetWrongBox(int number, bool visible) {
    if (!IsBoxNumber(number)) {
        return;
    }
    wrongVisible_[Slot(number)] = visible;
}

void ScoreBoard::StartSeries(bool correct) {
    SetWrongBox(1, !correct);
    SetCorrectBox(1, correct);
    for (int number = 2; number <= ScoreBoxCount; ++number) {
        SetCorrectBox(number, false);
        SetWrongBox(number, false);
    }
}

void ScoreBoard::ResetCounters() {
    series_.Answers = 0;
    series_.Correct = 0;
    series_.Wrong = 0;
}
