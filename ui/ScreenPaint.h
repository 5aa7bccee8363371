#pragma once

class QWidget;

// Paints what changed in the window at once and waits until the display server has it, so
// that it is on the screen before the thread blocks (a feedback sound plays synchronously).
// No input is dispatched.
void PaintOnScreenNow(QWidget& window);
