#pragma once

#include <QObject>

struct PracticeState;
class QWidget;

// Installed on the application: while the input lock holds after a feedback sound, it drops
// left-button presses anywhere in the program and key presses meant for the result field, so
// that nothing the learner did during the sound takes effect afterwards. Right-button presses
// (the sign menus), releases and double clicks pass. Only the after-sound timer and the other
// owners of the lock lift it.
class InputLockFilter final : public QObject {
    Q_OBJECT

public:
    InputLockFilter(QObject* parent, const PracticeState& state, const QWidget& resultField);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const PracticeState& state_;
    const QWidget& resultField_;
};
