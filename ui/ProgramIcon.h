#pragma once

#include <QIcon>

// The window's icon: every size the icon file holds, and the larger sizes of the menu icon for
// desktops that show the window's icon big. Its pictures are decoded when a size is asked for
// and not kept: the window system takes them once, when the icon is set, and holding all of
// them decoded would cost the program some 400 kilobytes for the rest of its run.
QIcon ProgramIcon();
