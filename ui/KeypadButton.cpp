#include "KeypadButton.h"

#include "FocusFrame.h"
#include "MouseClick.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace {

class KeypadButtonInterface final : public QAccessibleWidget {
public:
    explicit KeypadButtonInterface(KeypadButton* button)
        : QAccessibleWidget(button, QAccessible::Button), button_(button) {}

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.pressed = button_->isDown();
        return state;
    }

    // Pressing, and what every widget offers besides (taking the focus).
    QStringList actionNames() const override {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& actionName) override {
        if (actionName != pressAction()) {
            QAccessibleWidget::doAction(actionName);
        } else if (button_->isEnabled() && button_->isVisible()) {
            ClickAsTheMouseDoes(*button_);
        }
    }

    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    KeypadButton* button_;
};

QAccessibleInterface* KeypadButtonAccessible(const QString& key, QObject* object) {
    if (key == QLatin1String("KeypadButton")) {
        if (auto* button = qobject_cast<KeypadButton*>(object)) {
            return new KeypadButtonInterface(button);
        }
    }
    return nullptr;
}

} // namespace

KeypadButton::KeypadButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {
    // Qt keeps one entry per factory, however many keys ask.
    QAccessible::installFactory(KeypadButtonAccessible);
}

void KeypadButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.state &= ~QStyle::State_HasFocus;
    // A focused key is the one Return presses, which styles show as a default button: a tint or
    // a line beside the frame that says nothing the frame does not.
    option.features &= ~QStyleOptionButton::DefaultButton;
    painter.drawControl(QStyle::CE_PushButton, option);
    if (hasFocus()) {
        const QColor text = option.palette.color(QPalette::ButtonText);
        DrawFocusFrame(painter, rect(), text, text);
    }
}
