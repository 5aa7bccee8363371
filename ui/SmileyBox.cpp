#include "SmileyBox.h"

#include <QPainter>
#include <QPixmap>

SmileyBox::SmileyBox(QWidget* parent, int tag, const QPixmap& picture, const QString& hint)
    : QWidget(parent), tag_(tag), picture_(picture) {
    setFixedSize(19, 19);
    setToolTip(hint);
    hide();
}

void SmileyBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawPixmap(0, 0, picture_);
}
