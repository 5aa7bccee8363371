#include "SpeedButtonAccessible.h"

#include "MouseClick.h"
#include "SpeedButton.h"

#include <QAccessibleWidget>

namespace {

// A check box: the one role Qt hands to the accessibility bus with its checked state, which is
// what a toggle needs told.
class SpeedButtonInterface final : public QAccessibleWidget {
public:
    explicit SpeedButtonInterface(SpeedButton* button)
        : QAccessibleWidget(button, QAccessible::CheckBox), button_(button) {}

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = true;
        state.checked = button_->Down();
        // F6 leads the keyboard to the buttons, though neither the mouse nor Tab gives them
        // the focus.
        state.focusable = true;
        return state;
    }

    QStringList actionNames() const override { return {pressAction(), toggleAction()}; }

    void doAction(const QString& actionName) override {
        // Only what a click could do: a hidden button (the settings put away) takes none, and
        // the click goes where the mouse's goes, past the input lock after a sound.
        if (button_->isEnabled() && button_->isVisible() && actionNames().contains(actionName)) {
            ClickAsTheMouseDoes(*button_);
        }
    }

    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    SpeedButton* button_;
};

} // namespace

QAccessibleInterface* SpeedButtonAccessible(const QString& key, QObject* object) {
    if (key == QLatin1String("SpeedButton")) {
        if (auto* button = qobject_cast<SpeedButton*>(object)) {
            return new SpeedButtonInterface(button);
        }
    }
    return nullptr;
}
