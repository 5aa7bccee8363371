#pragma once

#include <QObject>

#include <cstddef>
#include <optional>
#include <vector>

class InputGate;
class QKeyEvent;
class QWidget;
class SpeedButton;

// The keyboard's road to the settings, which the mouse alone could reach otherwise. F6 moves
// the focus from the exercise (the result field, the keypad) to the settings buttons and back,
// as F6 moves between the panes of a desktop program; Escape leads back too. There the arrows
// move through the grid of columns, Tab and Shift+Tab through the buttons in reading order,
// column by column; Space and Enter press the focused button as a left click does; the Menu key
// and Shift+F10 open a button's context menu (the sign menus) at the button. Only shown buttons
// are reached, and a key presses a button or opens a menu only when the practice takes it. The
// buttons themselves stay out of the Tab chain and the mouse's focus: only this road gives them the
// focus.
class SettingsKeyboardRoad final : public QObject {
    Q_OBJECT

public:
    // The columns from left to right, each with its buttons from top to bottom.
    SettingsKeyboardRoad(QWidget& window, const InputGate& gate, QWidget& resultField,
                         std::vector<std::vector<SpeedButton*>> columns);
    ~SettingsKeyboardRoad() override;
    SettingsKeyboardRoad(const SettingsKeyboardRoad&) = delete;
    SettingsKeyboardRoad& operator=(const SettingsKeyboardRoad&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Place {
        size_t Column;
        size_t Row;
    };

    std::optional<Place> PlaceOf(const QObject* object) const;
    SpeedButton* At(Place place) const { return columns_[place.Column][place.Row]; }
    bool Shown(Place place) const;
    // The shown buttons in reading order: down each column, the columns from left to right.
    std::vector<Place> ShownInReadingOrder() const;
    // The shown button of the column whose row lies nearest to row, the upper one of two as near.
    std::optional<Place> NearestInColumn(size_t column, size_t row) const;
    // The shown button nearest to place, in its own column first, then in the columns beside it.
    std::optional<Place> NearestShown(Place place) const;

    bool EnterPanel();
    // A key that reached a focused button; true when the road took it.
    bool KeyInPanel(Place place, const QKeyEvent& key);
    void Step(Place from, int columns, int rows);
    void StepInReadingOrder(Place from, bool forward);
    void Press(Place place);
    void OpenMenu(Place place);
    void LeaveFor(Place hidden);
    void Focus(Place place);

    QWidget& window_;
    const InputGate& gate_;
    QWidget& resultField_;
    std::vector<std::vector<SpeedButton*>> columns_;
    // Where F6 takes the focus back to, as long as that button is shown.
    std::optional<Place> last_;
};
