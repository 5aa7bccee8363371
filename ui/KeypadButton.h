#pragma once

#include <QPushButton>

// A key of the on-screen keypad: a push button whose accessibility action presses it as the
// left mouse button does, so that the input lock holds it back like a click. The keyboard's
// focus shows as the program's focus frame in place of the style's mark.
class KeypadButton final : public QPushButton {
    Q_OBJECT

public:
    KeypadButton(const QString& caption, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};
