#pragma once

#include "InstalledProgram.h"
#include "ResultEdit.h"
#include "SmileyBox.h"
#include "SpeedButton.h"
#include "UnitMain.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <memory>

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
        return form->EditOperand1->text() + QLatin1Char(' ') + form->LabelOperator->text() +
               QLatin1Char(' ') + form->EditOperand2->text();
    }

    void PutExercise(int32_t operation, int32_t first, int32_t second) {
        form->CurrentPractice().State().Operation = operation;
        form->CurrentPractice().State().Operand1 = first;
        form->CurrentPractice().State().Operand2 = second;
        form->EditOperand1->setText(QString::number(first));
        form->EditOperand2->setText(QString::number(second));
    }

    // A control of the window found by its object name. A name the window does not know ends
    // the test: every later step would act on nothing.
    template <typename Control = QWidget> Control* Named(const QString& name) const {
        auto* control = form->findChild<Control*>(name);
        if (control == nullptr) {
            qFatal("the window has no %s named %s", Control::staticMetaObject.className(),
                   qPrintable(name));
        }
        return control;
    }

    void Type(const QString& keys) { QTest::keyClicks(form->EditResult, keys); }
    void Enter() { QTest::keyClick(form->EditResult, Qt::Key_Return); }
    void Click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton); }

    QList<int> VisibleBoxes(const std::array<SmileyBox*, ScoreBoxCount>& boxes) const;

    RecordingPlayer player;
    SystemRandom random;
    QList<QPair<QString, QString>> errorBoxes;
    // How often a close request asked for the sound playing to stop.
    int soundStopsForClose = 0;
    // The offscreen platform tells where the window stands; a test may play a Wayland session.
    bool windowPositionKnown = true;
    std::unique_ptr<TFormMain> form;
};

// The numbers of the places that show their smiley, counted from 1.
inline QList<int>
FormFixture::VisibleBoxes(const std::array<SmileyBox*, ScoreBoxCount>& boxes) const {
    QList<int> visible;
    for (int number = 1; number <= ScoreBoxCount; ++number) {
        if (!boxes[size_t(number - 1)]->isHidden()) {
            visible << number;
        }
    }
    return visible;
}
