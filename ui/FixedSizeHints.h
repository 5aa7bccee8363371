#pragma once

class QWidget;

// Tells the X window manager that the window cannot be resized or maximized: Qt's own hints
// for a fixed-size window still offer the resize function and handles. Creates the native
// window when it does not exist yet; does nothing on other platforms.
void AnnounceFixedSize(QWidget& window);
