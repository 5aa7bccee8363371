#include "ScoreBoard.h"

namespace {

bool IsBoxNumber(int number) {
    return number >= 1 && number <= ScoreBoxCount;
}

size_t Slot(int number) {
    return static_cast<size_t>(number - 1);
}

} // namespace

ScoreBoard::ScoreBoard(PracticeState& state) : state_(state) {}

void ScoreBoard::ShowVerdict(bool correct) {
    if (!state_.ScoresEnabled) {
        return;
    }
    int32_t& fieldCount = correct ? state_.SeriesCorrect : state_.SeriesWrong;
    ++fieldCount;
    if (state_.SeriesAnswers > 0) {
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
    if (!state_.ScoresEnabled) {
        return;
    }
    state_.SeriesAnswers = state_.SeriesCorrect + state_.SeriesWrong;
    // A full board closes the series. Nothing larger can arise from the window's own calls; should
    // it ever, closing the series as well keeps the counters from growing past the board for good.
    if (state_.SeriesAnswers >= ScoreBoxCount) {
        ResetCounters();
    }
}

void ScoreBoard::TakeStoredSwitch() {
    separatorVisible_ = state_.ScoresEnabled;
    ResetCounters();
}

void ScoreBoard::Switch(bool enabled) {
    state_.ScoresEnabled = enabled;
    separatorVisible_ = enabled;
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
    state_.SeriesAnswers = 0;
    state_.SeriesCorrect = 0;
    state_.SeriesWrong = 0;
}
