#include "InputLockFilter.h"

#include "InputGate.h"

#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

#include <optional>

namespace {

// The kind of input an event is, or none for what the learner does not do.
std::optional<LearnerInput> KindOf(const QObject* watched, const QEvent& event,
                                   const QWidget& resultField) {
    switch (event.type()) {
    case QEvent::Close:
        // The window system's request reaches the main window's native window first. Qt would
        // take the window off the screen on a second request during the close, without asking
        // the window whether it is ready.
        return watched == resultField.window()->windowHandle()
                   ? std::optional(LearnerInput::CloseRequest)
                   : std::nullopt;
    case QEvent::KeyPress:
        return watched == &resultField ? LearnerInput::FieldKey : LearnerInput::OtherKey;
    case QEvent::InputMethod:
        return watched == &resultField ? LearnerInput::FieldText : LearnerInput::OtherKey;
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
        return LearnerInput::OtherKey;
    case QEvent::MouseButtonPress:
        return static_cast<const QMouseEvent&>(event).button() == Qt::LeftButton
                   ? LearnerInput::Click
                   : LearnerInput::OtherPointer;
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
        return LearnerInput::OtherPointer;
    default:
        return std::nullopt;
    }
}

} // namespace

InputLockFilter::InputLockFilter(QObject* parent, const InputGate& gate, const QWidget& resultField)
    : QObject(parent), gate_(gate), resultField_(resultField) {}

bool InputLockFilter::eventFilter(QObject* watched, QEvent* event) {
    const std::optional<LearnerInput> kind = KindOf(watched, *event, resultField_);
    if (!kind || gate_.Answer(*kind) != InputAnswer::Dropped) {
        return false;
    }
    // A close request refused stays refused for whoever asks after the filter.
    event->ignore();
    return true;
}
