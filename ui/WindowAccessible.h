#pragma once

class QAccessibleInterface;
class QObject;
class QString;

// What a screen reader is told of the main window: a frame, as every application window is,
// rather than the nameless filler a plain widget would be, with the exclusive groups of its
// buttons gathered (see SpeedButtonAccessible.h).
QAccessibleInterface* WindowAccessible(const QString& key, QObject* object);
