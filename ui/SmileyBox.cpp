#include "SmileyBox.h"

#include <QIcon>
#include <QPainter>

SmileyBox::SmileyBox(QWidget* parent, int tag, const QIcon& picture, const QString& hint)
    : QWidget(parent), tag_(tag), picture_(picture) {
    setFixedSize(19, 19);
    setToolTip(hint);
    hide();
}

void SmileyBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The icon hands over the picture drawn for the density painted at.
    picture_.paint(&painter, rect());
}
