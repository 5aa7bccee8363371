#include "WindowAccessible.h"

#include "SpeedButtonAccessible.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QList>
#include <QWidget>

namespace {

// The window's children as a screen reader meets them: an exclusive group of buttons once, as
// its grouping, where the group's first button stands.
class WindowInterface final : public QAccessibleWidget {
public:
    explicit WindowInterface(QWidget* window) : QAccessibleWidget(window, QAccessible::Window) {}

    // A popup menu takes the keyboard from the window without taking its place as the active
    // window. The bridge tells a window's loss of the keyboard by its active state: were the
    // window still active then, a screen reader would hear it activated anew as the menu opens
    // and leave the menu for it.
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.active = state.active && QApplication::activePopupWidget() == nullptr;
        return state;
    }

    int childCount() const override { return int(Children().size()); }
    QAccessibleInterface* child(int index) const override {
        const QList<QObject*> children = Children();
        return index >= 0 && index < children.size()
                   ? QAccessible::queryAccessibleInterface(children[index])
                   : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child == nullptr ? -1 : int(Children().indexOf(child->object()));
    }

private:
    QList<QObject*> Children() const {
        QList<QObject*> children;
        for (QObject* object : widget()->children()) {
            const auto* child = qobject_cast<QWidget*>(object);
            if (child == nullptr || child->isWindow()) {
                continue;
            }
            QObject* standIn = AccessibleStandIn(object);
            if (!children.contains(standIn)) {
                children << standIn;
            }
        }
        return children;
    }
};

} // namespace

QAccessibleInterface* WindowAccessible(const QString& key, QObject* object) {
    if (key == QLatin1String("TFormMain") && object->isWidgetType()) {
        return new WindowInterface(static_cast<QWidget*>(object));
    }
    return nullptr;
}
