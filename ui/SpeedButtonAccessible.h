#pragma once

class QAccessibleInterface;
class QObject;
class QString;

// What a screen reader is told of a speed button: a toggle, pressed or not, whose press and
// toggle actions click it as the left mouse button does, so the click handler runs, a group
// stays exclusive and the input lock holds the click back. Qt's own button interface toggles
// the state behind the handler's back.
QAccessibleInterface* SpeedButtonAccessible(const QString& key, QObject* object);
