#include "ResultEdit.h"

#include "AnswerEvaluation.h"
#include "Cp1252.h"

#include <QKeyEvent>

#include <optional>

namespace {

std::optional<char> TypedCharacter(const QKeyEvent& event) {
    switch (event.key()) {
    case Qt::Key_Backspace:
        return KeyBackspace;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return KeyEnter;
    default:
        break;
    }
    const Qt::KeyboardModifiers shortcutModifiers =
        Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    if ((event.modifiers() & shortcutModifiers) != 0 || event.text().size() != 1) {
        return std::nullopt;
    }
    return ToCp1252(event.text()).front();
}

} // namespace

ResultEdit::ResultEdit(QWidget* parent) : QLineEdit(parent) {}

int ResultEdit::CaretPosition() const {
    return hasSelectedText() ? selectionStart() : cursorPosition();
}

void ResultEdit::keyPressEvent(QKeyEvent* event) {
    const std::optional<char> typed = TypedCharacter(*event);
    if (!typed || !filter_) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    char key = *typed;
    filter_(key);
    if (key == KeyNone) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void ResultEdit::focusOutEvent(QFocusEvent* event) {
    const int start = selectionStart();
    const int length = int(selectedText().size());
    QLineEdit::focusOutEvent(event);
    if (start >= 0 && length > 0) {
        setSelection(start, length);
    }
}
