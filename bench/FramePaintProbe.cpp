/*
 * Times how long after Arm the line edit paints the armed text. Filters on the window and the
 * field run each frame and each matching paint themselves. A paint inside a window frame finishes
 * only when that whole frame is done, while a paint outside one finishes at once. Finish disarms
 * the probe, so Finished is emitted once per Arm.
 */
#include "FramePaintProbe.h"

#include <QEvent>
#include <QLineEdit>
#include <QWidget>

FramePaintProbe::FramePaintProbe(QWidget& window, QLineEdit& field)
    : window_(window), field_(field) {
    window_.installEventFilter(this);
    field_.installEventFilter(this);
}

FramePaintProbe::~FramePaintProbe() {
    window_.removeEventFilter(this);
    field_.removeEventFilter(this);
}

void FramePaintProbe::Arm(const QString& text) {
    expected_ = text;
    armed_ = true;
    done_ = false;
    // Reset so that a paint from an earlier arming does not end this one at its first frame.
    paintedInFrame_ = false;
    clock_.start();
}

bool FramePaintProbe::eventFilter(QObject* watched, QEvent* event) {
    if (!armed_) {
        return false;
    }
    // The object's own handling runs here rather than after the filter returns, so that the
    // time taken afterwards includes it. Called through QObject, where event() is public.
    QObject& target = *watched;
    if (watched == &window_ && event->type() == QEvent::UpdateRequest) {
        inFrame_ = true;
        target.event(event);
        inFrame_ = false;
        if (paintedInFrame_) {
            Finish();
        }
        // Returning true keeps Qt from delivering the already handled event a second time.
        return true;
    }
    if (watched == &field_ && event->type() == QEvent::Paint && field_.text() == expected_) {
        target.event(event);
        if (inFrame_) {
            paintedInFrame_ = true;
        } else {
            Finish();
        }
        return true;
    }
    return false;
}

void FramePaintProbe::Finish() {
    elapsedMs_ = static_cast<double>(clock_.nsecsElapsed()) / 1e6;
    armed_ = false;
    done_ = true;
    emit Finished();
}
