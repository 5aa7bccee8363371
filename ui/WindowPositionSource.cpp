#include "WindowPositionSource.h"

#include <QGuiApplication>

bool PlatformTellsWindowPosition(QStringView platformName) {
    // Qt's Wayland plugins are "wayland" and its variants for particular graphics stacks
    // ("wayland-egl", "wayland-brcm").
    return !platformName.startsWith(u"wayland");
}

bool PlatformTellsWindowPosition() {
    return PlatformTellsWindowPosition(QGuiApplication::platformName());
}
