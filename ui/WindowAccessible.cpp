#include "WindowAccessible.h"

#include <QAccessibleWidget>
#include <QWidget>

QAccessibleInterface* WindowAccessible(const QString& key, QObject* object) {
    if (key == QLatin1String("TFormMain") && object->isWidgetType()) {
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
    }
    return nullptr;
}
