/*
 * Gets Qt's X server connection, if there is one, and waits one round trip by asking for the input
 * focus.
 */
#include "X11Connection.h"

#include <QGuiApplication>

#include <cstdlib>

xcb_connection_t* X11Connection() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    // The offscreen platform answers too, without a connection.
    return x11 != nullptr ? x11->connection() : nullptr;
}

void AwaitXServer() {
    if (xcb_connection_t* connection = X11Connection()) {
        // Replies come in order, so this one follows all earlier requests; its contents are
        // unused.
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    }
}
