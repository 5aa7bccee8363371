#pragma once

#include <QLineEdit>

#include <functional>

// The result field. Every character on its way in is handed to a filter first, as one
// Windows-1252 character; the filter may cancel it by setting it to 0. Keys that type no
// character (arrows, Delete, shortcuts such as paste) take the line edit's own road.
class ResultEdit final : public QLineEdit {
    Q_OBJECT

public:
    using KeyFilter = std::function<void(char& key)>;

    explicit ResultEdit(QWidget* parent);
    void SetKeyFilter(KeyFilter filter) { filter_ = std::move(filter); }

    // Start of the selection, or the caret when nothing is selected.
    int CaretPosition() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // Keeps the selection when the focus moves away (a click on the keypad), so that the
    // keypad can delete what the learner selected.
    void focusOutEvent(QFocusEvent* event) override;

private:
    KeyFilter filter_;
};
