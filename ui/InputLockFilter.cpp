#include "InputLockFilter.h"

#include "PracticeState.h"

#include <QMouseEvent>
#include <QWidget>

InputLockFilter::InputLockFilter(QObject* parent, const PracticeState& state,
                                 const QWidget& resultField)
    : QObject(parent), state_(state), resultField_(resultField) {}

bool InputLockFilter::eventFilter(QObject* watched, QEvent* event) {
    if (!state_.InputLocked) {
        return false;
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        return static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
    case QEvent::KeyPress:
        return watched == &resultField_;
    default:
        return false;
    }
}
