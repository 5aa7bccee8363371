#pragma once

#include <QStringView>

// Whether the window system behind Qt's platform of that name can tell where a top-level window
// stands. A Wayland client can neither place its window nor learn where the compositor put it,
// and the position Qt reports there says nothing about the screen.
bool PlatformTellsWindowPosition(QStringView platformName);

// The same for the platform this program runs on.
bool PlatformTellsWindowPosition();
