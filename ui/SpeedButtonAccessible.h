#pragma once

class QAccessibleInterface;
class QObject;
class QString;

// What a screen reader is told of a speed button: a toggle, pressed or not, whose press and
// toggle actions click it as the left mouse button does, so the click handler runs, a group
// stays exclusive and the input lock holds the click back. Qt's own button interface toggles
// the state behind the handler's back. The buttons of an exclusive group are radio buttons,
// gathered below one grouping object, so that a screen reader tells which of how many is which
// ("2 von 4").
QAccessibleInterface* SpeedButtonAccessible(const QString& key, QObject* object);

// What stands for a child of a window in its screen reader's tree: the grouping of an
// exclusive group's button, and any other child itself.
QObject* AccessibleStandIn(QObject* child);
