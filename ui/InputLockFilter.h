#pragma once

#include <QObject>

class InputGate;
class QWidget;

// Installed on the application: hands the practice every input event of the learner, with the
// kind of input it is, and drops what the practice answers is dropped. So while a feedback
// sound plays nothing the learner does reaches the program; in the lock after it left-button
// presses anywhere in the program and key presses and input-method text meant for the result
// field are dropped, so that nothing the learner did during the sound takes effect afterwards,
// while right-button presses (the sign menus), releases and double clicks pass. Once the close
// has begun, the window system's further requests to close the main window are dropped.
class InputLockFilter final : public QObject {
    Q_OBJECT

public:
    InputLockFilter(QObject* parent, const InputGate& gate, const QWidget& resultField);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const InputGate& gate_;
    const QWidget& resultField_;
};
