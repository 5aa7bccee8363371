#include "AfterFirstPaint.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <utility>

AfterFirstPaint::AfterFirstPaint(QWidget& window, std::function<void()> action)
    : window_(window), action_(std::move(action)) {
    window_.installEventFilter(this);
}

bool AfterFirstPaint::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &window_ && event->type() == QEvent::Paint) {
        window_.removeEventFilter(this);
        // The window's paint event comes first, its controls' and the flush to the screen follow
        // within the same pass; a zero timer fires after that pass.
        QTimer::singleShot(0, this, [this] { action_(); });
    }
    return false;
}
