#pragma once

#include "InstalledProgram.h"
#include "ResultEdit.h"
#include "SmileyBox.h"
#include "SpeedButton.h"
#include "UnitMain.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <string_view>

// The window's controls, found by the names their tables give them. A name the window does not
// know ends the test: every later step would act on nothing.
template <typename Control = QWidget>
Control* ChildNamed(const QWidget& window, const QString& name) {
    auto* control = window.findChild<Control*>(name);
    if (control == nullptr) {
        qFatal("the window has no %s named %s", Control::staticMetaObject.className(),
               qPrintable(name));
    }
    return control;
}

template <typename Control = QWidget>
Control* ChildNamed(const QWidget& window, std::string_view name) {
    return ChildNamed<Control>(window, QString::fromLatin1(name.data(), qsizetype(name.size())));
}

inline ResultEdit* ResultEditOf(const QWidget& window) {
    return ChildNamed<ResultEdit>(window, ResultControl.Name);
}

inline QLineEdit* Operand1Of(const QWidget& window) {
    return ChildNamed<QLineEdit>(window, Operand1Control.Name);
}

inline QLineEdit* Operand2Of(const QWidget& window) {
    return ChildNamed<QLineEdit>(window, Operand2Control.Name);
}

inline QLabel* OperatorLabelOf(const QWidget& window) {
    return ChildNamed<QLabel>(window, OperatorControl.Name);
}

inline SpeedButton* SwitchButtonOf(const QWidget& window, SwitchRow row) {
    return ChildNamed<SpeedButton>(window, SwitchButtonRows.at(row).Name);
}

inline SpeedButton* OperatorButtonOf(const QWidget& window, int32_t operation) {
    return ChildNamed<SpeedButton>(window, OperatorButtonRows.at(size_t(operation)).Name);
}

// The buttons of a range column, from the top.
inline QList<SpeedButton*> RangeButtonsOf(const QWidget& window, const RangeColumn& column) {
    QList<SpeedButton*> buttons;
    for (size_t row = 0; row < column.Values.size(); ++row) {
        buttons << ChildNamed<SpeedButton>(window,
                                           QString::fromStdString(RangeButtonName(column, row)));
    }
    return buttons;
}

// The keypad's key that types the character.
inline QPushButton* KeypadKeyOf(const QWidget& window, char character) {
    const auto key = std::ranges::find(KeypadKeys, character, &KeypadKey::Character);
    if (key == KeypadKeys.end()) {
        qFatal("the keypad has no key for %d", int(character));
    }
    return ChildNamed<QPushButton>(window, key->Name);
}

// The keys in the order of their table.
inline QList<QPushButton*> KeypadKeysOf(const QWidget& window) {
    QList<QPushButton*> keys;
    for (const KeypadKey& key : KeypadKeys) {
        keys << ChildNamed<QPushButton>(window, key.Name);
    }
    return keys;
}

inline QMenu* SignMenuOf(const QWidget& window, int32_t operation) {
    const auto menu = std::ranges::find(SignMenus, operation, &SignMenu::Operation);
    if (menu == SignMenus.end()) {
        qFatal("operation %d has no sign menu", int(operation));
    }
    return ChildNamed<QMenu>(window, menu->Name);
}

inline QFrame* SeparatorOf(const QWidget& window) {
    return ChildNamed<QFrame>(window, QStringLiteral("BevelSeparator"));
}

inline QTimer* AfterSoundTimerOf(const QWidget& window) {
    return ChildNamed<QTimer>(window, QStringLiteral("TimerAfterSoundPlaying"));
}

// Place number of a score field, counted from 1: the smiley box where the board's layout puts
// that place.
inline SmileyBox* ScoreBoxOf(const QWidget& window, bool correct, int number) {
    const BoxPosition position = ScoreBoxPosition(correct, number, SeparatorPlace.Left,
                                                  SeparatorPlace.Top, SeparatorPlace.Height);
    for (SmileyBox* box : window.findChildren<SmileyBox*>()) {
        if (box->pos() == QPoint(position.Left, position.Top)) {
            return box;
        }
    }
    qFatal("the window has no smiley box at place %d", number);
}

// The numbers of the places of a score field that show their smiley, counted from 1.
inline QList<int> VisibleBoxesOf(const QWidget& window, bool correct) {
    QList<int> visible;
    for (int number = 1; number <= ScoreBoxCount; ++number) {
        if (!ScoreBoxOf(window, correct, number)->isHidden()) {
            visible << number;
        }
    }
    return visible;
}

// Plays nothing; remembers each path and what the result field showed while it "played".
struct RecordingPlayer final : SoundPlayer {
    void PlaySync(const std::string& path) override {
        played.push_back(path);
        if (onPlay) {
            onPlay();
        }
    }
    std::vector<std::string> played;
    std::function<void()> onPlay;
};

// The window of a program "installed" in a temporary folder, created on demand, so that a test
// can prepare the settings file and the sounds first.
class FormFixture : public InstalledProgram {
public:
    TFormMain& Create() {
        random.SeedRandom();
        form = std::make_unique<TFormMain>(
            FormMainServices{ExeFileName().toStdString(), random, player, folders,
                             [this](const QString& caption, const QString& text) {
                                 errorBoxes.append({caption, text});
                             },
                             windowPositionKnown,
                             [this] {
                                 ++soundStopsForClose;
                             }});
        form->show();
        if (!QTest::qWaitForWindowExposed(form.get())) {
            qWarning("the window was not exposed");
        }
        return *form;
    }

    // The exercise the learner sees, as one text.
    QString Exercise() const {
        return Operand1Of(*form)->text() + QLatin1Char(' ') + OperatorLabelOf(*form)->text() +
               QLatin1Char(' ') + Operand2Of(*form)->text();
    }

    void PutExercise(int32_t operation, int32_t first, int32_t second) {
        form->CurrentPractice().State().Current.Operation = operation;
        form->CurrentPractice().State().Current.Operand1 = first;
        form->CurrentPractice().State().Current.Operand2 = second;
        Operand1Of(*form)->setText(QString::number(first));
        Operand2Of(*form)->setText(QString::number(second));
    }

    // A control of the window found by its object name.
    template <typename Control = QWidget> Control* Named(const QString& name) const {
        return ChildNamed<Control>(*form, name);
    }

    void Type(const QString& keys) { QTest::keyClicks(ResultEditOf(*form), keys); }
    void Enter() { QTest::keyClick(ResultEditOf(*form), Qt::Key_Return); }
    void Click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton); }

    RecordingPlayer player;
    SystemRandom random;
    QList<QPair<QString, QString>> errorBoxes;
    // How often a close request asked for the sound playing to stop.
    int soundStopsForClose = 0;
    // The offscreen platform tells where the window stands; a test may play a Wayland session.
    bool windowPositionKnown = true;
    std::unique_ptr<TFormMain> form;
};
