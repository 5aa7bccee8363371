#include "ResultEdit.h"

#include "AnswerEvaluation.h"
#include "Cp1252.h"
#include "FocusFrame.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QStyleOptionFrame>

#include <algorithm>

namespace {

constexpr char16_t Escape = 0x1B;
constexpr char16_t LineFeed = 0x0A;
constexpr char16_t DeleteCharacter = 0x7F;

bool IsControlCharacter(QChar c) {
    return c.unicode() < 0x20 || c.unicode() == DeleteCharacter;
}

// The characters a key press delivers to an edit field on the desktop the program comes from;
// empty for a key that delivers none there.
QString DeliveredCharacters(const QKeyEvent& event) {
    const bool control = (event.modifiers() & Qt::ControlModifier) != 0;
    const int key = event.key();
    switch (key) {
    case Qt::Key_Backspace:
        return QString(QChar(control ? DeleteCharacter : char16_t(KeyBackspace)));
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QString(QChar(control ? LineFeed : char16_t(KeyEnter)));
    case Qt::Key_Escape:
        return QString(QChar(Escape));
    default:
        break;
    }
    if (control) {
        if (key >= Qt::Key_A && key <= Qt::Key_Z) {
            return QString(QChar(char16_t(key - Qt::Key_A + 1)));
        }
        return {};
    }
    // Delete carries U+007F and Tab a tab, yet neither types a character there.
    const QString text = event.text();
    if (std::any_of(text.begin(), text.end(), IsControlCharacter)) {
        return {};
    }
    return text;
}

} // namespace

ResultEdit::ResultEdit(QWidget* parent) : QLineEdit(parent) {
    // A drop would put text into the field past the filter; only pasting may.
    setAcceptDrops(false);
    connect(this, &QLineEdit::textChanged, this, &ResultEdit::OnTextChanged);
}

void ResultEdit::ShowText(const QString& text) {
    ownChange_ = true;
    setText(text);
    ownChange_ = false;
    taken_ = text;
}

void ResultEdit::OnTextChanged(const QString& text) {
    if (ownChange_) {
        return;
    }
    if (!gate_ || gate_()) {
        taken_ = text;
        return;
    }
    ownChange_ = true;
    setText(taken_);
    ownChange_ = false;
}

int ResultEdit::CaretPosition() const {
    return hasSelectedText() ? selectionStart() : cursorPosition();
}

bool ResultEdit::Passes(const QString& character) {
    char key = ToCp1252(character).front();
    filter_(key);
    return key != KeyNone;
}

void ResultEdit::TypeText(const QString& text) {
    for (const char32_t codePoint : text.toUcs4()) {
        const QString character = QString::fromUcs4(&codePoint, 1);
        if (Passes(character)) {
            insert(character);
        }
    }
}

void ResultEdit::keyPressEvent(QKeyEvent* event) {
    // Alt combinations are menu keys there and type nothing, while the line edit would type
    // their letter.
    if ((event->modifiers() & (Qt::AltModifier | Qt::MetaModifier)) != 0) {
        event->ignore();
        return;
    }
    const QString delivered = DeliveredCharacters(*event);
    if (delivered.isEmpty() || !filter_) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    event->accept();
    if (delivered.size() > 1) {
        TypeText(delivered);
    } else if (!Passes(delivered)) {
        return;
    } else if (delivered.front() == QChar(char16_t(KeyBackspace)) &&
               event->key() != Qt::Key_Backspace) {
        // Ctrl+H delivers a Backspace too, and deletes as Backspace does; the line edit itself
        // would take it for an unknown shortcut and do nothing.
        QKeyEvent backspace(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier,
                            QString(QChar(char16_t(KeyBackspace))));
        QLineEdit::keyPressEvent(&backspace);
    } else {
        QLineEdit::keyPressEvent(event);
    }
}

void ResultEdit::inputMethodEvent(QInputMethodEvent* event) {
    if (event->commitString().isEmpty() || !filter_) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    // The composition in progress is the input method's; what it commits is typed text.
    QInputMethodEvent composing(event->preeditString(), event->attributes());
    QLineEdit::inputMethodEvent(&composing);
    TypeText(event->commitString());
    event->accept();
}

void ResultEdit::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = createStandardContextMenu();
    // The menu's shortcuts are control characters here, which the filter refuses with a beep,
    // so the menu does not name them.
    for (QAction* action : menu->actions()) {
        action->setText(action->text().section(QLatin1Char('\t'), 0, 0));
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void ResultEdit::initStyleOption(QStyleOptionFrame* option) const {
    QLineEdit::initStyleOption(option);
    option->state &= ~QStyle::State_HasFocus;
}

void ResultEdit::paintEvent(QPaintEvent* event) {
    QLineEdit::paintEvent(event);
    if (hasFocus()) {
        // The outer line borders the window round the field, which is painted in the button
        // face colour: it takes the button text colour. The lines within border the field's
        // own face, painted in the base colour: they take the text colour drawn on that.
        QPainter painter(this);
        DrawFocusFrame(painter, rect(), palette().color(QPalette::ButtonText),
                       palette().color(QPalette::Text));
    }
}

void ResultEdit::focusOutEvent(QFocusEvent* event) {
    const int start = selectionStart();
    const int length = int(selectedText().size());
    QLineEdit::focusOutEvent(event);
    if (start >= 0 && length > 0) {
        setSelection(start, length);
    }
}
