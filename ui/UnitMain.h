#pragma once

#include "AnswerEvaluation.h"
#include "ExerciseGenerator.h"
#include "PracticeState.h"
#include "RandomSource.h"
#include "ScoreBoard.h"
#include "SettingsFile.h"
#include "SoundFeedback.h"
#include "SoundPlayer.h"
#include "SoundSet.h"
#include "UnitAuxFiles.h"

#include <QPixmap>
#include <QWidget>

#include <array>
#include <functional>
#include <string>

class QAction;
class QActionGroup;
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
// replace (random numbers, the sound player, the user's folders, the error box).
struct FormMainServices {
    std::string ExeFileName;
    RandomSource& Random;
    SoundPlayer& Player;
    const UserFolders& Folders;
    std::function<void(const QString& caption, const QString& text)> ShowErrorBox;
};

// The program's one window: the exercise row, the settings buttons, the score board and the
// keypad. It owns the practice state and wires the practice core and the feedback to its
// controls.
class TFormMain final : public QWidget,
                        private ExerciseDisplay,
                        private AnswerHost,
                        private FeedbackWindow,
                        private ScoreBoardView,
                        private SaveErrorReporter {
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

    SpeedButton* SpeedButtonOperandRange0009;
    SpeedButton* SpeedButtonOperandRange0019;
    SpeedButton* SpeedButtonOperandRange0099;
    SpeedButton* SpeedButtonOperandRange0999;
    SpeedButton* SpeedButtonOperatorAdd;
    SpeedButton* SpeedButtonOperatorSub;
    SpeedButton* SpeedButtonOperatorMul;
    SpeedButton* SpeedButtonOperatorDiv;
    SpeedButton* SpeedButtonNegEnabled;
    SpeedButton* SpeedButtonSoundEnabled;
    SpeedButton* SpeedButtonScoresEnabled;
    SpeedButton* SpeedButtonSettings;
    SpeedButton* SpeedButtonResultRange0010;
    SpeedButton* SpeedButtonResultRange0020;
    SpeedButton* SpeedButtonResultRange0100;
    SpeedButton* SpeedButtonResultRange1000;

    std::array<QPushButton*, 10> ButtonCipher{};
    QPushButton* ButtonNegative;
    QPushButton* ButtonBackspace;
    QPushButton* ButtonEnter;

    QFrame* BevelSeparator;
    QTimer* TimerAfterSoundPlaying;

    QMenu* PopupMenuOperatorCharMul;
    QAction* PopupMenuOperatorCharMulDot;
    QAction* PopupMenuOperatorCharMulAsterisk;
    QAction* PopupMenuOperatorCharMulCross;
    QMenu* PopupMenuOperatorCharDiv;
    QAction* PopupMenuOperatorCharDivColon;
    QAction* PopupMenuOperatorCharDivDivideBy;
    QAction* PopupMenuOperatorCharDivSlash;

    // Index 1 to 9, as the places are numbered; index 0 stays empty.
    std::array<SmileyBox*, 10> CorrectSmileys{};
    std::array<SmileyBox*, 10> WrongSmileys{};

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
    void CreateSignMenus();
    void CreateScoreBoard();
    void FormMainOnCreate();
    void FormMainOnClose();
    void ConnectHandlers();
    // The two range columns, smallest value first.
    std::array<SpeedButton*, 4> OperandRangeButtons() const;
    std::array<SpeedButton*, 4> ResultRangeButtons() const;

    // ExerciseDisplay
    void SetOperand1Text(const std::string& text) override;
    void SetOperatorText(const std::string& text) override;
    void SetOperand2Text(const std::string& text) override;

    // AnswerHost
    std::string ResultText() const override;
    int ResultCaretPosition() const override;
    void SetResultText(const std::string& text) override;
    void ProcessPendingPaint() override;
    void Beep() override;
    void ShowVerdict(bool correct) override;
    void PlayCorrectFeedback() override;
    void PlayIncorrectFeedback() override;
    void PlayErrorFeedback() override;
    void AdvanceSeries() override;
    void NewExercise() override;

    // FeedbackWindow
    void DisableWindow() override;
    void ShowBusyCursor() override;
    void StartAfterSoundTimer() override;
    void EnableWindow() override;
    void ShowDefaultCursor() override;

    // ScoreBoardView
    void SetCorrectBoxVisible(int number, bool visible) override;
    void SetWrongBoxVisible(int number, bool visible) override;
    void SetSeparatorVisible(bool visible) override;
    void PaintNow() override;

    // SaveErrorReporter
    void ShowSaveError(const std::string& message) override;

    FormMainServices services_;
    ScoreBoard board_;
    SoundFeedback feedback_;
    InputLockFilter* lockFilter_ = nullptr;
    QPixmap smileyHappy_;
    QPixmap smileySad_;
    bool busyCursorShown_ = false;
};
