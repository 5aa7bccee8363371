/*
 * Sends a left press, then a release, at the widget's centre through the application, so that its
 * event filters see both.
 */
#include "MouseClick.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

void ClickAsTheMouseDoes(QWidget& widget) {
    const QPointF centre = QRectF(widget.rect()).center();
    const QPointF global = widget.mapToGlobal(centre);
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, centre, global, Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(&widget, &event);
    }
}
