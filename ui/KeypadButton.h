#pragma once

#include <QPushButton>

// A key of the on-screen keypad: a push button whose accessibility action presses it as the
// left mouse button does, so that the input lock holds it back like a click.
class KeypadButton final : public QPushButton {
    Q_OBJECT

public:
    KeypadButton(const QString& caption, QWidget* parent);
};
