#include "X11Connection.h"

#include <QGuiApplication>

xcb_connection_t* X11Connection() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    // The offscreen platform answers too, without a connection.
    return x11 != nullptr ? x11->connection() : nullptr;
}
