#include "AfterFirstFrame.h"

#include "X11Connection.h"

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
            // The frame may still wait in the connection's buffer, or for the X server to draw
            // it: the task waits until the server has it, so that its work does not take the
            // processor from the server while it draws.
            QTimer::singleShot(0, watched, [task = std::move(task_)] {
                AwaitXServer();
                task();
            });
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
