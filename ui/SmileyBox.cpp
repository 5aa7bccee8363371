#include "SmileyBox.h"

#include <QAccessibleWidget>
#include <QIcon>
#include <QPainter>

namespace {

// A plain widget is a nameless filler to a screen reader. A box is a picture of the verdict its
// place holds; the verdict itself is told once, by the window's verdict notice.
QAccessibleInterface* SmileyBoxAccessible(const QString& key, QObject* object) {
    if (key == QLatin1String("SmileyBox") && object->isWidgetType()) {
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Graphic);
    }
    return nullptr;
}

} // namespace

SmileyBox::SmileyBox(QWidget* parent, int tag, const QIcon& picture, const QString& hint)
    : QWidget(parent), tag_(tag), picture_(picture) {
    // Qt keeps one entry per factory, however many boxes ask.
    QAccessible::installFactory(SmileyBoxAccessible);
    setFixedSize(19, 19);
    setToolTip(hint);
    hide();
}

void SmileyBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The icon hands over the picture drawn for the density painted at.
    picture_.paint(&painter, rect());
}
