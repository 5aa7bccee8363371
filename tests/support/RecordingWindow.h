#pragma once

#include "PracticeWindow.h"
#include "SoundPlayer.h"

#include <functional>
#include <string>
#include <vector>

// The main window, the sound player and the delay after a sound as the practice meets them,
// without a display: a result field that takes the keys the practice lets through, and a record
// in words, in order, of everything the practice told them. Plain C++, for the fuzzers too.
class RecordingWindow final : public PracticeWindow, public SoundPlayer, public AfterSoundDelay {
public:
    // Every call but the reads of the field, in order.
    std::vector<std::string> Log;
    // How often the practice read the field.
    mutable int Reads = 0;

    std::string Text;
    int Caret = 0;
    ExerciseText Exercise;
    bool DelayRunning = false;
    // Run while a sound plays and while the error box is open: what happens meanwhile.
    std::function<void()> WhilePlaying;
    std::function<void()> WhileErrorBox;

    // Every call the practice made, the reads of the field included.
    int Calls() const { return static_cast<int>(Log.size()) + Reads; }

    // A key the practice let through, into the field at the caret.
    void Apply(char key) {
        if (key == KeyNone) {
            return;
        }
        if (key == KeyBackspace) {
            if (Caret > 0) {
                Text.erase(static_cast<size_t>(--Caret), 1);
            }
            return;
        }
        Text.insert(static_cast<size_t>(Caret++), 1, key);
    }

    // The board in words: the shown boxes of each field by number, and the line.
    static std::string BoardText(const ScoreBoard& board) {
        std::string text = "correct";
        for (int number = 1; number <= ScoreBoxCount; ++number) {
            text += board.CorrectBoxVisible(number) ? " " + std::to_string(number) : "";
        }
        text += " wrong";
        for (int number = 1; number <= ScoreBoxCount; ++number) {
            text += board.WrongBoxVisible(number) ? " " + std::to_string(number) : "";
        }
        return text + (board.SeparatorVisible() ? " line" : " no line");
    }

    // ResultField
    std::string ResultText() const override {
        ++Reads;
        return Text;
    }
    int ResultCaretPosition() const override {
        ++Reads;
        return Caret;
    }
    void SetResultText(const std::string& text) override {
        Text = text;
        Caret = static_cast<int>(text.size());
        Log.push_back("field " + text);
    }
    void ProcessPendingPaint() override { Log.emplace_back("paint field"); }
    void Beep() override { Log.emplace_back("beep"); }

    // PracticeWindow
    void NewExerciseShown(const ExerciseText& exercise) override {
        Exercise = exercise;
        Log.push_back("exercise " + exercise.Operand1 + " " + exercise.Sign + " " +
                      exercise.Operand2);
    }
    void SignChanged(const std::string& sign) override {
        Exercise.Sign = sign;
        Log.push_back("sign " + sign);
    }
    void BoardChanged(const ScoreBoard& board) override {
        Log.push_back("board " + BoardText(board));
    }
    void AnswerJudged(AnswerVerdict verdict, const ScoreBoard& board) override {
        static const char* const words[] = {"correct", "wrong", "no answer"};
        Log.push_back(std::string("judged ") + words[static_cast<int>(verdict)] + ", board " +
                      BoardText(board));
    }
    void SoundStarted() override { Log.emplace_back("sound started"); }
    void SoundEnded() override { Log.emplace_back("sound ended"); }
    void CloseDue() override { Log.emplace_back("close due"); }
    void ShowErrorBox(const std::string& caption, const std::string& text) override {
        Log.push_back("error box " + caption);
        ErrorText = text;
        if (WhileErrorBox) {
            WhileErrorBox();
        }
    }
    void DismissErrorBox() override { Log.emplace_back("error box dismissed"); }

    // SoundPlayer: the file's name, without its folder.
    void PlaySync(const std::string& path) override {
        Log.push_back("play " + path.substr(path.find_last_of('/') + 1));
        if (WhilePlaying) {
            WhilePlaying();
        }
    }

    // AfterSoundDelay
    void Start() override { DelayRunning = true; }
    void Stop() override { DelayRunning = false; }

    // The text of the last error box.
    std::string ErrorText;
};
