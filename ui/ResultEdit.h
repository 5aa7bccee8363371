#pragma once

#include <QLineEdit>

#include <functional>

// The result field. Every character on its way in, typed or composed by an input method, is
// handed to a filter first, as one Windows-1252 character; the filter may cancel it by setting
// it to 0. What counts as a character is what the keyboard delivers as one to an edit field of
// the desktop the program comes from: printable characters, Backspace, Enter and control
// characters such as Escape or Ctrl+letter. Keys that deliver none there (Delete, Home, End,
// the arrows, Shift+Insert and Ctrl+Insert) take the line edit's own road, and so does pasting.
// Its context menu names no shortcuts: Ctrl+letter is a control character here. The keyboard's
// focus shows as the program's focus frame in place of the style's mark.
class ResultEdit final : public QLineEdit {
    Q_OBJECT

public:
    using KeyFilter = std::function<void(char& key)>;
    // Whether text may change now by a road the key filter does not see (a screen reader's
    // insertion); a change it refuses is undone at once.
    using TextGate = std::function<bool()>;

    explicit ResultEdit(QWidget* parent);
    void SetKeyFilter(KeyFilter filter) { filter_ = std::move(filter); }
    void SetTextGate(TextGate gate) { gate_ = std::move(gate); }
    // The program's own text for the field, which passes no gate.
    void ShowText(const QString& text);

    // Start of the selection, or the caret when nothing is selected.
    int CaretPosition() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    // The style's look without its focus mark; paintEvent() draws the frame over it.
    void initStyleOption(QStyleOptionFrame* option) const override;
    void paintEvent(QPaintEvent* event) override;
    // Keeps the selection when the focus moves away (a click on the keypad), so that the
    // keypad can delete what the learner selected.
    void focusOutEvent(QFocusEvent* event) override;

private:
    // True when the filter lets the character through.
    bool Passes(const QString& character);
    // Each character in turn through the filter and, if it passes, into the field.
    void TypeText(const QString& text);
    // Keeps a change the gate lets through, and undoes any other.
    void OnTextChanged(const QString& text);

    KeyFilter filter_;
    TextGate gate_;
    // The text as the field last took it.
    QString taken_;
    // While the program shows its own text or the field undoes a change.
    bool ownChange_ = false;
};
