#pragma once

#include "ControlFamilies.h"
#include "PracticeSession.h"
#include "PracticeState.h"
#include "RandomSource.h"
#include "ScoreBoard.h"
#include "SettingsFile.h"
#include "SoundPlayer.h"
#include "SoundSet.h"
#include "UnitAuxFiles.h"

#include <QIcon>
#include <QWidget>

#include <array>
#include <functional>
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

// What the window needs from outside: the program file it runs as, and the services that tests
// replace (random numbers, the sound player, the user's folders, the error box, whether the
// window system tells where the window stands).
struct FormMainServices {
    std::string ExeFileName;
    RandomSource& Random;
    SoundPlayer& Player;
    const UserFolders& Folders;
    std::function<void(const QString& caption, const QString& text)> ShowErrorBox;
    bool WindowPositionKnown;
};

// The program's one window: the exercise row, the settings buttons, the score board and the
// keypad. It builds the controls, keeps the settings buttons and the practice state in step,
// and hands the result field's keys to the practice session, which it serves as its window.
class TFormMain final : public QWidget, private PracticeWindow, private SaveErrorReporter {
    Q_OBJECT

public:
    explicit TFormMain(FormMainServices services);
    ~TFormMain() override;

    static constexpr int ClientWidth = 467;
    static constexpr int ClientHeight = 207;

    PracticeState State;
    SoundSets Sounds;

    QLineEdit* EditOperand1;
    QLabel* LabelOperator;
    QLineEdit* EditOperand2;
    QLabel* LabelEqual;
    ResultEdit* EditResult;

    // The families, in the order of their tables.
    std::array<SpeedButton*, OperandRangeValues.size()> OperandRangeButtons{};
    std::array<SpeedButton*, ResultRangeValues.size()> ResultRangeButtons{};
    std::array<SpeedButton*, OperatorButtonRows.size()> OperatorButtons{};
    // Place number n of a field is index n - 1.
    std::array<SmileyBox*, ScoreBoxCount> CorrectSmileys{};
    std::array<SmileyBox*, ScoreBoxCount> WrongSmileys{};

    SpeedButton* SpeedButtonNegEnabled;
    SpeedButton* SpeedButtonSoundEnabled;
    SpeedButton* SpeedButtonScoresEnabled;
    SpeedButton* SpeedButtonSettings;

    QPushButton* ButtonBackspace = nullptr;
    QPushButton* ButtonEnter = nullptr;

    QFrame* BevelSeparator;
    QTimer* TimerAfterSoundPlaying;

    QMenu* PopupMenuOperatorCharMul;
    QMenu* PopupMenuOperatorCharDiv;

    void SpeedButtonRangeOnClick(SpeedButton* sender);
    void SpeedButtonOperatorOnClick(SpeedButton* sender);
    void SpeedButtonNegEnabledOnClick();
    void SpeedButtonSoundEnabledOnClick();
    void SpeedButtonScoresEnabledOnClick(QObject* sender);
    void SpeedButtonSettingsOnClick(QObject* sender);
    void PopupMenuOperatorCharMulOnPopup();
    void PopupMenuOperatorCharDivOnPopup();
    void PopupMenuOperatorCharMulOnClick(QAction* sender);
    void PopupMenuOperatorCharDivOnClick(QAction* sender);
    void ButtonCipherOnClick(QPushButton* sender);
    void TimerAfterSoundPlayingOnTimer();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateControls();
    void CreateSettingsButtons();
    void CreateKeypad();
    void CreateSignMenus();
    void CreateScoreBoard();
    void FormMainOnCreate();
    void FormMainOnClose();
    void ConnectHandlers();
    // Where the window stands, as the close handler saves it; where the window system cannot
    // tell, the position that was loaded, so the place an X11 session stored survives.
    WindowPosition PositionToSave() const;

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

    // SaveErrorReporter
    void ShowSaveError(const std::string& message) override;

    FormMainServices services_;
    PracticeSession session_;
    WindowPosition loadedPosition_;
    InputLockFilter* lockFilter_ = nullptr;
    // The pictures of the score fields; every smiley box of a field shows its one picture.
    std::array<QIcon, ScoreFields.size()> smileys_;
    bool busyCursorShown_ = false;
};
