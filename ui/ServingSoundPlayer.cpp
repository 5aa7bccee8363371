#include "ServingSoundPlayer.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QMetaObject>

#include <system_error>
#include <thread>

namespace {

// What the learner does with keyboard, mouse, pen or finger.
bool IsLearnerInput(QEvent::Type type) {
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::InputMethod:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        return true;
    default:
        return false;
    }
}

// Installed on the application while a sound plays: the learner's input is dropped, whatever
// it was meant for, as a disabled window drops it.
class LearnerInputDrop final : public QObject {
public:
    LearnerInputDrop() { QCoreApplication::instance()->installEventFilter(this); }
    ~LearnerInputDrop() override { QCoreApplication::instance()->removeEventFilter(this); }
    LearnerInputDrop(const LearnerInputDrop&) = delete;
    LearnerInputDrop& operator=(const LearnerInputDrop&) = delete;

protected:
    bool eventFilter(QObject*, QEvent* event) override { return IsLearnerInput(event->type()); }
};

} // namespace

ServingSoundPlayer::ServingSoundPlayer(SoundPlayer& player) : player_(player) {}

void ServingSoundPlayer::PlaySync(const std::string& path) {
    QEventLoop whilePlaying;
    std::thread play;
    try {
        play = std::thread([this, &path, &whilePlaying] {
            player_.PlaySync(path);
            // Queued to the loop's thread: an end that comes before the loop runs still ends it.
            QMetaObject::invokeMethod(&whilePlaying, &QEventLoop::quit, Qt::QueuedConnection);
        });
    } catch (const std::system_error&) {
        // No thread to be had: the sound plays all the same, with the window waiting for it.
        player_.PlaySync(path);
        return;
    }
    {
        const LearnerInputDrop dropInput;
        whilePlaying.exec();
    }
    play.join();
}
