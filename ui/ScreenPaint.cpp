#include "ScreenPaint.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>

void PaintOnScreenNow(QWidget& window) {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // Qt schedules the painting of a widget that was just shown for later, out of reach of
    // one pass of processEvents; repaint paints the whole window now.
    window.repaint();
    // The image reaches the X server through a buffered connection; one round trip sends it
    // and returns once the server has drawn it.
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    // The offscreen platform answers too, without a connection.
    xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
    if (connection != nullptr) {
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    }
}
