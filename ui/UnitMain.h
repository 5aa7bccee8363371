#pragma once

#include "ControlFamilies.h"
#include "Practice.h"
#include "RandomSource.h"
#include "ScoreBoard.h"
#include "SoundPlayer.h"
#include "UserFolders.h"

#include <QIcon>
#include <QWidget>

#include <array>
#include <functional>
#include <string>
#include <vector>

class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTimer;
class InputLockFilter;
class ResultEdit;
class SmileyBox;
class SpeedButton;
class SpokenNotice;

// What the window needs from outside: the program file it runs as, and the services that tests
// replace (random numbers, the sound player, the user's folders, the error box, whether the
// window system tells where the window stands, and how a close request ends a sound playing).
struct FormMainServices {
    std::string ExeFileName;
    RandomSource& Random;
    SoundPlayer& Player;
    const UserFolders& Folders;
    std::function<void(const QString& caption, const QString& text)> ShowErrorBox;
    bool WindowPositionKnown;
    // Stops the sound playing and closes the window once the answer it followed is handled,
    // as a termination signal does.
    std::function<void()> StopSoundForClose;
};

// The program's one window: the exercise row, the settings buttons, the score board and the
// keypad. It builds the controls from their tables, hands every event with its table row to the
// practice, and shows what the practice's state says; the practice in turn uses it as its window.
class TFormMain final : public QWidget, private PracticeWindow, private AfterSoundDelay {
    Q_OBJECT

public:
    explicit TFormMain(FormMainServices services);
    ~TFormMain() override;

    // The practice this window serves, for tests that set up an exercise or read the state.
    Practice& CurrentPractice() { return practice_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateControls();
    void CreateExerciseRow();
    void CreateSettingsButtons();
    void CreateKeypad();
    void CreateSignMenus();
    void CreateScoreBoard();
    void FormMainOnCreate();
    void ConnectHandlers();
    // Tells a screen reader the whole exercise when it reads the result field.
    void DescribeExercise();
    // The exercise as a screen reader says it: "4 plus 5".
    QString ExerciseWords() const;
    // Names the score board's line by the series it shows: "3 richtig, 1 falsch".
    void TellBoard(const ScoreBoard& board);
    // Brings every settings button in step with the practice state: pressed, caption, shown.
    void ShowSettingsState();

    // Each handler serves a family; column, row and menu are places in the family's table.
    void SpeedButtonRangeOnClick(size_t column, size_t row);
    void SpeedButtonOperatorOnClick(int32_t operation);
    void SpeedButtonSwitchOnClick(size_t row);
    void PopupMenuOperatorCharOnPopup(size_t menu);
    void PopupMenuOperatorCharOnClick(size_t menu, char sign);
    void ButtonCipherOnClick(const KeypadKey& key);
    void TimerAfterSoundPlayingOnTimer();

    // Shows the board as the practice has it; true when anything on it changed.
    bool ShowBoard(const ScoreBoard& board);

    // PracticeWindow: the result field
    std::string ResultText() const override;
    int ResultCaretPosition() const override;
    void SetResultText(const std::string& text) override;
    void ProcessPendingPaint() override;
    void Beep() override;
    // PracticeWindow: what happened in the practice
    void NewExerciseShown(const ExerciseText& exercise) override;
    void SignChanged(const std::string& sign) override;
    void BoardChanged(const ScoreBoard& board) override;
    void AnswerJudged(AnswerVerdict verdict, const ScoreBoard& board) override;
    void SoundStarted() override;
    void SoundEnded() override;
    void CloseDue() override;
    void ShowErrorBox(const std::string& caption, const std::string& text) override;
    void DismissErrorBox() override;
    // AfterSoundDelay: TimerAfterSoundPlaying
    void Start() override;
    void Stop() override;

    QLineEdit* EditOperand1;
    QLabel* LabelOperator;
    QLineEdit* EditOperand2;
    QLabel* LabelEqual;
    ResultEdit* EditResult;
    QFrame* BevelSeparator;
    SpokenNotice* NoticeSpoken;
    QTimer* TimerAfterSoundPlaying;

    // The families, each in the order of its table.
    std::array<std::vector<SpeedButton*>, RangeColumns.size()> RangeColumnButtons;
    std::array<SpeedButton*, OperatorButtonRows.size()> OperatorButtons{};
    std::array<SpeedButton*, SwitchButtonRows.size()> SwitchButtons{};
    std::array<QPushButton*, KeypadKeys.size()> KeypadButtons{};
    std::array<QMenu*, SignMenus.size()> SignMenuControls{};
    // Place number n of a field is index n - 1.
    std::array<SmileyBox*, ScoreBoxCount> CorrectSmileys{};
    std::array<SmileyBox*, ScoreBoxCount> WrongSmileys{};

    std::function<void(const QString& caption, const QString& text)> showErrorBox_;
    std::function<void()> stopSoundForClose_;
    Practice practice_;
    InputLockFilter* lockFilter_ = nullptr;
    // The pictures of the score fields; every smiley box of a field shows its one picture.
    std::array<QIcon, ScoreFields.size()> smileys_;
    bool busyCursorShown_ = false;
};
