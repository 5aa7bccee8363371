#include "VerdictNotice.h"

#include <QAccessibleWidget>

namespace {

QAccessibleInterface* VerdictNoticeAccessible(const QString& key, QObject* object) {
    if (key == QLatin1String("VerdictNotice") && object->isWidgetType()) {
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Notification);
    }
    return nullptr;
}

} // namespace

VerdictNotice::VerdictNotice(QWidget* parent) : QWidget(parent) {
    QAccessible::installFactory(VerdictNoticeAccessible);
    // A single pixel in the window's margin: it takes no room from a control and no click that
    // a control should have.
    setGeometry(0, 0, 1, 1);
    // Until the first verdict a screen reader that walks the window finds it by what it is for.
    setAccessibleName(QStringLiteral("Bewertung"));
    hide();
}

void VerdictNotice::Announce(const QString& words) {
    hide();
    setAccessibleName(words);
    show();
}
