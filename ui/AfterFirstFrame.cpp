#include "AfterFirstFrame.h"

#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <utility>

namespace {

// Watches the window for its first paint. The frame is flushed once every widget of it has
// been painted, so the task is queued behind that rather than run inside the paint.
class FirstFrameWatch final : public QObject {
public:
    FirstFrameWatch(QWidget& window, std::function<void()> task)
        : QObject(&window), task_(std::move(task)) {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, watched, std::move(task_));
            deleteLater();
        }
        return false;
    }

private:
    std::function<void()> task_;
};

} // namespace

void RunAfterFirstFrame(QWidget& window, std::function<void()> task) {
    new FirstFrameWatch(window, std::move(task));
}
