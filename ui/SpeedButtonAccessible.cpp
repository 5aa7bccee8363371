#include "SpeedButtonAccessible.h"

#include "MouseClick.h"
#include "SpeedButton.h"

#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QList>

namespace {

bool InExclusiveGroup(const SpeedButton& button) {
    return !button.AllowAllUp() && button.parentWidget() != nullptr;
}

// The buttons of an exclusive group, as they were made.
QList<SpeedButton*> Members(const QWidget& parent, int groupIndex) {
    QList<SpeedButton*> members;
    for (SpeedButton* button : parent.findChildren<SpeedButton*>(Qt::FindDirectChildrenOnly)) {
        if (!button->AllowAllUp() && button->GroupIndex() == groupIndex) {
            members << button;
        }
    }
    return members;
}

// What holds the place of an exclusive group in the window's tree of objects. It has no widget
// of its own: the buttons stay the window's children, where their places and the mouse's
// clicks have them.
class SpeedButtonGroup final : public QObject {
    Q_OBJECT

public:
    SpeedButtonGroup(QWidget* parent, int groupIndex) : QObject(parent), groupIndex_(groupIndex) {}

    // Made on the first question for it, one per group.
    static SpeedButtonGroup* Of(const SpeedButton& button) {
        QWidget* parent = button.parentWidget();
        for (auto* group : parent->findChildren<SpeedButtonGroup*>(Qt::FindDirectChildrenOnly)) {
            if (group->groupIndex_ == button.GroupIndex()) {
                return group;
            }
        }
        return new SpeedButtonGroup(parent, button.GroupIndex());
    }

    QWidget* Parent() const { return static_cast<QWidget*>(parent()); }
    QList<SpeedButton*> Buttons() const { return Members(*Parent(), groupIndex_); }

private:
    int groupIndex_;
};

QAccessibleInterface* InterfaceOf(QObject* object) {
    return QAccessible::queryAccessibleInterface(object);
}

// The group: named by what its buttons' names share ("Operandenbereich bis"), shown while one
// of them is.
class SpeedButtonGroupInterface final : public QAccessibleObject {
public:
    explicit SpeedButtonGroupInterface(SpeedButtonGroup* group)
        : QAccessibleObject(group), group_(group) {}

    QAccessibleInterface* parent() const override { return InterfaceOf(group_->Parent()); }
    int childCount() const override { return int(group_->Buttons().size()); }
    QAccessibleInterface* child(int index) const override {
        const QList<SpeedButton*> buttons = group_->Buttons();
        return index >= 0 && index < buttons.size() ? InterfaceOf(buttons[index]) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child == nullptr ? -1 : int(group_->Buttons().indexOf(child->object()));
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        for (SpeedButton* button : group_->Buttons()) {
            QAccessibleInterface* candidate = InterfaceOf(button);
            if (candidate->rect().contains(x, y)) {
                return candidate;
            }
        }
        return nullptr;
    }
    // Not a grouping, which the bridge hands on as a panel: a screen reader says a panel's
    // name and role on the way in ("Operandenbereich bis Panel"), though every button's name
    // already tells its column. A filler is passed over on the way in, and still named where a
    // reader asks which group a radio button is in.
    QAccessible::Role role() const override { return QAccessible::Client; }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.invisible = true;
        for (SpeedButton* button : group_->Buttons()) {
            state.invisible = state.invisible && !button->isVisible();
        }
        return state;
    }
    QRect rect() const override {
        QRect united;
        for (SpeedButton* button : group_->Buttons()) {
            united |= InterfaceOf(button)->rect();
        }
        return united;
    }
    QString text(QAccessible::Text kind) const override {
        if (kind != QAccessible::Name) {
            return {};
        }
        const QList<SpeedButton*> buttons = group_->Buttons();
        QString shared = buttons.isEmpty() ? QString() : buttons.front()->accessibleName();
        for (SpeedButton* button : buttons) {
            const QString name = button->accessibleName();
            qsizetype length = 0;
            while (length < shared.size() && length < name.size() &&
                   shared[length] == name[length]) {
                ++length;
            }
            shared.truncate(length);
        }
        return shared.trimmed();
    }

private:
    SpeedButtonGroup* group_;
};

// A toggle is a check box, the one role Qt hands to the accessibility bus with its checked
// state; a button of an exclusive group is a radio button.
class SpeedButtonInterface final : public QAccessibleWidget {
public:
    explicit SpeedButtonInterface(SpeedButton* button)
        : QAccessibleWidget(button, InExclusiveGroup(*button) ? QAccessible::RadioButton
                                                              : QAccessible::CheckBox),
          button_(button) {}

    QAccessibleInterface* parent() const override {
        if (InExclusiveGroup(*button_)) {
            return InterfaceOf(SpeedButtonGroup::Of(*button_));
        }
        return QAccessibleWidget::parent();
    }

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
    if (key == QLatin1String("SpeedButtonGroup")) {
        return new SpeedButtonGroupInterface(static_cast<SpeedButtonGroup*>(object));
    }
    return nullptr;
}

QObject* AccessibleStandIn(QObject* child) {
    if (auto* button = qobject_cast<SpeedButton*>(child); button && InExclusiveGroup(*button)) {
        return SpeedButtonGroup::Of(*button);
    }
    return child;
}

#include "SpeedButtonAccessible.moc"
