#include "SettingsKeyboardRoad.h"

#include "InputGate.h"
#include "SpeedButton.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QWidget>

#include <utility>

namespace {

// Keys with Ctrl, Alt or Meta belong to the desktop and to shortcuts, not to the road.
bool Plain(const QKeyEvent& key) {
    return (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) == 0;
}

bool Shifted(const QKeyEvent& key) {
    return (key.modifiers() & Qt::ShiftModifier) != 0;
}

} // namespace

SettingsKeyboardRoad::SettingsKeyboardRoad(QWidget& window, const InputGate& gate,
                                           QWidget& resultField,
                                           std::vector<std::vector<SpeedButton*>> columns)
    : QObject(&window), window_(window), gate_(gate), resultField_(resultField),
      columns_(std::move(columns)) {
    // On the application, so that it sees a key before the focused control, the result field's
    // filter or a button's own key handling acts on it.
    qApp->installEventFilter(this);
}

SettingsKeyboardRoad::~SettingsKeyboardRoad() {
    qApp->removeEventFilter(this);
}

bool SettingsKeyboardRoad::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress: {
        if (!watched->isWidgetType() || static_cast<QWidget*>(watched)->window() != &window_) {
            return false;
        }
        const auto& key = static_cast<const QKeyEvent&>(*event);
        if (!Plain(key)) {
            return false;
        }
        if (const auto place = PlaceOf(watched)) {
            return KeyInPanel(*place, key);
        }
        return key.key() == Qt::Key_F6 && EnterPanel();
    }
    case QEvent::ContextMenu:
        // The X platform sends a context menu event of its own for the Menu key, before the key
        // itself: it would pass the practice's gate, and open the menu a second time.
        return PlaceOf(watched).has_value() &&
               static_cast<const QContextMenuEvent*>(event)->reason() ==
                   QContextMenuEvent::Keyboard;
    case QEvent::Hide:
        // The settings button hid the focused button (a click of the mouse, while the keyboard
        // was in the settings): Qt would hand the focus on along the Tab chain, to the keypad.
        if (const auto place = PlaceOf(watched);
            place && window_.isVisible() && window_.focusWidget() == At(*place)) {
            LeaveFor(*place);
        }
        return false;
    default:
        return false;
    }
}

std::optional<SettingsKeyboardRoad::Place>
SettingsKeyboardRoad::PlaceOf(const QObject* object) const {
    for (size_t column = 0; column < columns_.size(); ++column) {
        for (size_t row = 0; row < columns_[column].size(); ++row) {
            if (columns_[column][row] == object) {
                return Place{column, row};
            }
        }
    }
    return std::nullopt;
}

bool SettingsKeyboardRoad::Shown(Place place) const {
    return !At(place)->isHidden();
}

std::vector<SettingsKeyboardRoad::Place> SettingsKeyboardRoad::ShownInReadingOrder() const {
    std::vector<Place> shown;
    for (size_t column = 0; column < columns_.size(); ++column) {
        for (size_t row = 0; row < columns_[column].size(); ++row) {
            if (Shown({column, row})) {
                shown.push_back({column, row});
            }
        }
    }
    return shown;
}

std::optional<SettingsKeyboardRoad::Place> SettingsKeyboardRoad::NearestInColumn(size_t column,
                                                                                 size_t row) const {
    std::optional<Place> nearest;
    size_t nearestDistance = 0;
    for (size_t candidate = 0; candidate < columns_[column].size(); ++candidate) {
        const size_t distance = candidate > row ? candidate - row : row - candidate;
        if (Shown({column, candidate}) && (!nearest || distance < nearestDistance)) {
            nearest = Place{column, candidate};
            nearestDistance = distance;
        }
    }
    return nearest;
}

std::optional<SettingsKeyboardRoad::Place> SettingsKeyboardRoad::NearestShown(Place place) const {
    for (size_t distance = 0; distance < columns_.size(); ++distance) {
        for (const size_t column : {place.Column + distance, place.Column - distance}) {
            if (column < columns_.size()) {
                if (const auto nearest = NearestInColumn(column, place.Row)) {
                    return nearest;
                }
            }
        }
    }
    return std::nullopt;
}

bool SettingsKeyboardRoad::EnterPanel() {
    if (last_ && Shown(*last_)) {
        Focus(*last_);
        return true;
    }
    const std::vector<Place> shown = ShownInReadingOrder();
    if (shown.empty()) {
        return false;
    }
    Focus(shown.front());
    return true;
}

bool SettingsKeyboardRoad::KeyInPanel(Place place, const QKeyEvent& key) {
    switch (key.key()) {
    case Qt::Key_F6:
    case Qt::Key_Escape:
        // Not as Tab comes: that would select the answer typed so far, and the next key typed
        // would replace it.
        resultField_.setFocus(Qt::OtherFocusReason);
        return true;
    case Qt::Key_Up:
        Step(place, 0, -1);
        return true;
    case Qt::Key_Down:
        Step(place, 0, 1);
        return true;
    case Qt::Key_Left:
        Step(place, -1, 0);
        return true;
    case Qt::Key_Right:
        Step(place, 1, 0);
        return true;
    case Qt::Key_Tab:
        StepInReadingOrder(place, !Shifted(key));
        return true;
    case Qt::Key_Backtab:
        StepInReadingOrder(place, false);
        return true;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Select:
        // A key held down presses once, as a held mouse button does.
        if (!key.isAutoRepeat()) {
            Press(place);
        }
        return true;
    case Qt::Key_Menu:
        OpenMenu(place);
        return true;
    case Qt::Key_F10:
        if (Shifted(key)) {
            OpenMenu(place);
            return true;
        }
        return false;
    default:
        return false;
    }
}

void SettingsKeyboardRoad::Step(Place from, int columns, int rows) {
    if (rows != 0) {
        for (auto row = ptrdiff_t(from.Row) + rows;
             row >= 0 && size_t(row) < columns_[from.Column].size(); row += rows) {
            if (Shown({from.Column, size_t(row)})) {
                Focus({from.Column, size_t(row)});
                return;
            }
        }
        return;
    }
    for (auto column = ptrdiff_t(from.Column) + columns;
         column >= 0 && size_t(column) < columns_.size(); column += columns) {
        if (const auto nearest = NearestInColumn(size_t(column), from.Row)) {
            Focus(*nearest);
            return;
        }
    }
}

void SettingsKeyboardRoad::StepInReadingOrder(Place from, bool forward) {
    const std::vector<Place> shown = ShownInReadingOrder();
    for (size_t index = 0; index < shown.size(); ++index) {
        if (shown[index].Column == from.Column && shown[index].Row == from.Row) {
            const size_t count = shown.size();
            Focus(shown[(index + (forward ? 1 : count - 1)) % count]);
            return;
        }
    }
}

void SettingsKeyboardRoad::Press(Place place) {
    if (gate_.Answer(LearnerInput::SettingsKey) == InputAnswer::Acted) {
        At(place)->click();
    }
}

void SettingsKeyboardRoad::OpenMenu(Place place) {
    if (gate_.Answer(LearnerInput::SettingsKey) != InputAnswer::Acted) {
        return;
    }
    // Asked for as the mouse asks, so the button's menu opens the way a right click opens it,
    // below the button's corner rather than wherever the pointer stands.
    SpeedButton* button = At(place);
    const QPoint corner(0, button->height());
    QContextMenuEvent request(QContextMenuEvent::Other, corner, button->mapToGlobal(corner));
    QCoreApplication::sendEvent(button, &request);
}

void SettingsKeyboardRoad::LeaveFor(Place hidden) {
    // The settings button hides the buttons one after the other; the focus goes on once all
    // are hidden, to the nearest that stays, not through each that is about to go.
    At(hidden)->clearFocus();
    QMetaObject::invokeMethod(
        this,
        [this, hidden] {
            if (window_.focusWidget() == nullptr) {
                if (const auto nearest = NearestShown(hidden)) {
                    Focus(*nearest);
                }
            }
        },
        Qt::QueuedConnection);
}

void SettingsKeyboardRoad::Focus(Place place) {
    At(place)->setFocus(Qt::TabFocusReason);
    last_ = place;
}
