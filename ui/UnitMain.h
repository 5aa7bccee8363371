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
#include <span>
#include <string>

class QAction;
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
class TFormMain final : public QWidget, private PracticeWindow {
    Q_OBJECT

public:
    explicit TFormMain(FormMainServices services);
    ~TFormMain() override;

    static constexpr int ClientWidth = ::ClientWidth;
    static constexpr int ClientHeight = ::ClientHeight;

    Practice& CurrentPractice() { return practice_; }

    QLineEdit* EditOperand1;
    QLabel* LabelOperator;
    QLineEdit* EditOperand2;
    QLabel* LabelEqual;
    ResultEdit* EditResult;

    // The families, in the order of their tables.
    std::array<SpeedButton*, OperandRangeValues.size()> OperandRangeButtons{};
    std::array<SpeedButton*, ResultRangeValues.size()> ResultRangeButtons{};
    std::array<SpeedButton*, OperatorButtonRows.size()> OperatorButtons{};
    std::array<SpeedButton*, SwitchButtonRows.size()> SwitchButtons{};
    std::array<QPushButton*, KeypadKeys.size()> KeypadButtons{};
    std::array<QMenu*, SignMenus.size()> SignMenuControls{};
    // Place number n of a field is index n - 1.
    std::array<SmileyBox*, ScoreBoxCount> CorrectSmileys{};
    std::array<SmileyBox*, ScoreBoxCount> WrongSmileys{};

    SpeedButton* SpeedButtonNegEnabled = nullptr;
    SpeedButton* SpeedButtonSoundEnabled = nullptr;
    SpeedButton* SpeedButtonScoresEnabled = nullptr;
    SpeedButton* SpeedButtonSettings = nullptr;

    QPushButton* ButtonBackspace = nullptr;
    QPushButton* ButtonEnter = nullptr;

    QFrame* BevelSeparator;
    SpokenNotice* NoticeSpoken;
    QTimer* TimerAfterSoundPlaying;

    QMenu* PopupMenuOperatorCharMul = nullptr;
    QMenu* PopupMenuOperatorCharDiv = nullptr;

    // Each handler serves a family; column, row and menu are places in the family's table.
    void SpeedButtonRangeOnClick(size_t column, size_t row);
    void SpeedButtonOperatorOnClick(int32_t operation);
    void SpeedButtonSwitchOnClick(size_t row);
    void PopupMenuOperatorCharOnPopup(size_t menu);
    void PopupMenuOperatorCharOnClick(size_t menu, char sign);
    void ButtonCipherOnClick(const KeypadKey& key);
    void TimerAfterSoundPlayingOnTimer();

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
    // The buttons of a range column, by the column's place in its table.
    std::span<SpeedButton* const> RangeButtons(size_t column) const;
    // A new exercise is on screen: a screen reader is told it.
    void ExerciseShown();
    // The exercise as a screen reader says it: "4 plus 5".
    QString ExerciseWords() const;
    // Tells a screen reader the whole exercise when it reads the result field.
    void DescribeExercise();
    // Names the score board's line by the series it shows: "3 richtig, 1 falsch".
    void TellBoard();
    // Brings every settings button in step with the practice state: pressed, caption, shown.
    void ShowSettingsState();

    // PracticeWindow: the result field
    std::string ResultText() const override;
    int ResultCaretPosition() const override;
    void SetResultText(const std::string& text) override;
    void ProcessPendingPaint() override;
    void Beep() override;
    // PracticeWindow: the operand fields
    void SetOperand1Text(const std::string& text) override;
    void SetOperatorText(const std::string& text) override;
    void SetOperand2Text(const std::string& text) override;
    // PracticeWindow: the score board
    void SetCorrectBoxVisible(int number, bool visible) override;
    void SetWrongBoxVisible(int number, bool visible) override;
    void SetSeparatorVisible(bool visible) override;
    void PaintNow() override;
    // PracticeWindow: input and cursor while a sound plays
    void DisableWindow() override;
    void ShowBusyCursor() override;
    void StartAfterSoundTimer() override;
    void EnableWindow() override;
    void ShowDefaultCursor() override;
    // PracticeWindow: the verdict for a screen reader
    void AnnounceVerdict(AnswerVerdict verdict) override;
    // PracticeWindow: the error box
    void ShowErrorBox(const std::string& caption, const std::string& text) override;

    std::function<void(const QString& caption, const QString& text)> showErrorBox_;
    std::function<void()> stopSoundForClose_;
    Practice practice_;
    InputLockFilter* lockFilter_ = nullptr;
    // The pictures of the score fields; every smiley box of a field shows its one picture.
    std::array<QIcon, ScoreFields.size()> smileys_;
    bool busyCursorShown_ = false;
    // From the start of a feedback sound to its end: the window serves the screen but takes
    // nothing from the learner.
    bool soundPlaying_ = false;
    // A close requested while a sound played, carried out once the answer is handled.
    bool closeAfterSound_ = false;
};
