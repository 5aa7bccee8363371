#include "ScreenPaint.h"

#include "X11Connection.h"

#include <QCoreApplication>
#include <QWidget>

void PaintOnScreenNow(QWidget& window) {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // Qt schedules the painting of a widget that was just shown for later, out of reach of
    // one pass of processEvents; repaint paints the whole window now.
    window.repaint();
    // The image reaches the X server through a buffered connection; one round trip sends it
    // and returns once the server has drawn it.
    AwaitXServer();
}
