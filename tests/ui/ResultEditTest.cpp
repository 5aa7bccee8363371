/*
 * Drives a ResultEdit, with a key filter attached, through hand-built key, input-method and
 * drag-and-drop events. It checks which characters reach the filter, what text results and where
 * the caret ends up. FilteredField records every character the filter is handed and refuses all
 * but digits, minus and Backspace by overwriting them with 0. Every row starts from the text "12",
 * so any difference in the result comes only from the event that was sent.
 */
#include "ResultEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTest>

namespace {

// A result field whose filter keeps digits, the minus and Backspace, as the answer filter
// does, and remembers every character it was handed.
struct FilteredField {
    FilteredField() {
        // The character is recorded before the check, so refused characters still show up in seen.
        field.SetKeyFilter([this](char& key) {
            seen.append(key);
            const bool kept = (key >= '0' && key <= '9') || key == '-' || key == '\b';
            if (!kept) {
                key = 0;
            }
        });
        field.show();
        field.setFocus();
    }

    ResultEdit field{nullptr};
    QByteArray seen;
};

} // namespace

class ResultEditTest : public QObject {
    Q_OBJECT

private slots:
    // This runs before every test function and row, so the Shift+Insert row pastes a known "x5".
    // Its letter landing in the field shows that pasting goes round the filter.
    void init() { QApplication::clipboard()->setText(QStringLiteral("x5")); }

    // Each key as the X server delivers it: its key code, modifiers and text.
    void keysTakeTheRoadOfTheirCharacter_data() {
        QTest::addColumn<int>("selectionStart");
        QTest::addColumn<int>("selectionLength");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("seen");
        QTest::addColumn<QString>("result");
        QTest::addColumn<int>("caret");

        const int none = Qt::NoModifier;
        const int shift = Qt::ShiftModifier;
        const int control = Qt::ControlModifier;
        // The field holds 12; the caret stands at selectionStart when nothing is selected.
        QTest::newRow("Delete deletes")
            << 0 << 0 << int(Qt::Key_Delete) << none << "\x7f" << QByteArray() << "2" << 0;
        // Delete and Shift+Delete act as editing keys: seen stays empty, so the filter is never
        // asked. With the 1 selected, Shift+Delete removes it as a cut would, leaving "2" with the
        // caret at 0.
        QTest::newRow("Shift+Delete cuts")
            << 0 << 1 << int(Qt::Key_Delete) << shift << "\x7f" << QByteArray() << "2" << 0;
        QTest::newRow("Home") << 2 << 0 << int(Qt::Key_Home) << none << "" << QByteArray() << "12"
                              << 0;
        QTest::newRow("End") << 0 << 0 << int(Qt::Key_End) << none << "" << QByteArray() << "12"
                             << 2;
        QTest::newRow("Shift+Left selects")
            << 2 << 0 << int(Qt::Key_Left) << shift << "" << QByteArray() << "12" << 1;
        QTest::newRow("Shift+Insert pastes unfiltered")
            << 2 << 0 << int(Qt::Key_Insert) << shift << "" << QByteArray() << "12x5" << 4;
        // Nothing changes here. The caret is at 2 because setSelection(0, 2) leaves it at the end
        // of the selection.
        QTest::newRow("Ctrl+Insert copies")
            << 0 << 2 << int(Qt::Key_Insert) << control << "" << QByteArray() << "12" << 2;
        QTest::newRow("digit") << 2 << 0 << int(Qt::Key_3) << none << "3" << QByteArray("3")
                               << "123" << 3;
        QTest::newRow("keypad digit") << 2 << 0 << int(Qt::Key_3) << int(Qt::KeypadModifier) << "3"
                                      << QByteArray("3") << "123" << 3;
        QTest::newRow("Backspace")
            << 2 << 0 << int(Qt::Key_Backspace) << none << "\b" << QByteArray("\b") << "1" << 1;
        QTest::newRow("Backspace deletes the selection")
            << 0 << 1 << int(Qt::Key_Backspace) << none << "\b" << QByteArray("\b") << "2" << 0;
        QTest::newRow("Ctrl+H deletes as Backspace")
            << 2 << 0 << int(Qt::Key_H) << control << "\b" << QByteArray("\b") << "1" << 1;
        QTest::newRow("Ctrl+H deletes the selection")
            << 0 << 1 << int(Qt::Key_H) << control << "\b" << QByteArray("\b") << "2" << 0;
        QTest::newRow("letter refused")
            << 2 << 0 << int(Qt::Key_A) << none << "a" << QByteArray("a") << "12" << 2;
        QTest::newRow("Escape refused")
            << 2 << 0 << int(Qt::Key_Escape) << none << "\x1b" << QByteArray("\x1b") << "12" << 2;
        QTest::newRow("Ctrl+V refused")
            << 2 << 0 << int(Qt::Key_V) << control << "\x16" << QByteArray("\x16") << "12" << 2;
        QTest::newRow("Ctrl+A refused")
            << 2 << 0 << int(Qt::Key_A) << control << "\x01" << QByteArray("\x01") << "12" << 2;
        // The filter sees byte 0x7F although the event's text is Backspace, so the character
        // handed over depends on key and modifiers, not only on the text. The filter refuses 0x7F
        // and "12" stays. Ctrl+Return likewise arrives as a line feed rather than the carriage
        // return in its text.
        QTest::newRow("Ctrl+Backspace refused") << 2 << 0 << int(Qt::Key_Backspace) << control
                                                << "\b" << QByteArray("\x7f") << "12" << 2;
        QTest::newRow("Ctrl+Return refused")
            << 2 << 0 << int(Qt::Key_Return) << control << "\r" << QByteArray("\n") << "12" << 2;
        // Alt combinations hand the filter nothing, unlike the Ctrl rows above.
        QTest::newRow("Alt+letter types nothing")
            << 2 << 0 << int(Qt::Key_A) << int(Qt::AltModifier) << "a" << QByteArray() << "12" << 2;
    }

    void keysTakeTheRoadOfTheirCharacter() {
        QFETCH(int, selectionStart);
        QFETCH(int, selectionLength);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, text);
        QFETCH(QByteArray, seen);
        QFETCH(QString, result);
        QFETCH(int, caret);

        FilteredField edit;
        edit.field.setText(QStringLiteral("12"));
        // setCursorPosition alone places the caret for rows without a selection. setSelection then
        // moves it to the selection's end.
        edit.field.setCursorPosition(selectionStart);
        if (selectionLength > 0) {
            edit.field.setSelection(selectionStart, selectionLength);
        }
        // The event is built by hand so each row controls the exact text alongside the key code.
        // sendEvent delivers it synchronously, so the checks below already see its effect.
        QKeyEvent press(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), text);
        QApplication::sendEvent(&edit.field, &press);

        QCOMPARE(edit.seen, seen);
        QCOMPARE(edit.field.text(), result);
        QCOMPARE(edit.field.cursorPosition(), caret);
    }

    // Dead keys and input methods hand over composed text; it passes the same filter.
    void composedTextPassesTheFilter_data() {
        QTest::addColumn<QString>("commit");
        QTest::addColumn<QByteArray>("seen");
        QTest::addColumn<QString>("result");

        // Each composed character reaches the filter as one Windows-1252 byte. The acute e arrives
        // as a single byte, and a character outside that code page arrives as '?'.
        QTest::newRow("acute e") << QStringLiteral("\u00E9") << QByteArray("\xE9") << "12";
        QTest::newRow("circumflex space") << "^" << QByteArray("^") << "12";
        QTest::newRow("circumflex 2") << QStringLiteral("\u00B2") << QByteArray("\xB2") << "12";
        QTest::newRow("outside Windows-1252")
            << QStringLiteral("\u0151") << QByteArray("?") << "12";
        QTest::newRow("two accents")
            << QStringLiteral("\u00B4\u00B4") << QByteArray("\xB4\xB4") << "12";
        // Kept characters of a commit go in at the caret, which setText left at the end. So "34"
        // gives "1234", while in "3a" only the letter is dropped, giving "123".
        QTest::newRow("digits") << "34" << QByteArray("34") << "1234";
        QTest::newRow("digit and letter") << "3a" << QByteArray("3a") << "123";
    }

    void composedTextPassesTheFilter() {
        QFETCH(QString, commit);
        QFETCH(QByteArray, seen);
        QFETCH(QString, result);

        FilteredField edit;
        edit.field.setText(QStringLiteral("12"));
        // Only a commit string is set, with no preedit.
        QInputMethodEvent composed;
        composed.setCommitString(commit);
        QApplication::sendEvent(&edit.field, &composed);

        QCOMPARE(edit.seen, seen);
        QCOMPARE(edit.field.text(), result);
    }

    void droppedTextIsRefused() {
        FilteredField edit;
        edit.field.setText(QStringLiteral("12"));
        QMimeData data;
        data.setText(QStringLiteral("abc"));
        const QPointF at(5, 5);
        // The drag enter goes before the drop, as a real drag sends them. The text must stay "12"
        // even though the drop carries "abc".
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&edit.field, &enter);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&edit.field, &drop);

        QCOMPARE(edit.field.text(), QStringLiteral("12"));
    }
};

QTEST_MAIN(ResultEditTest)
#include "ResultEditTest.moc"
