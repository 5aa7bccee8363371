/*
 * Draws a focus frame as two nested rings. A one-pixel ring in `around` lies on the control's
 * outermost pixels, and a two-pixel ring in `onFace` lies just inside it.
 */
#include "FocusFrame.h"

#include <QPainter>
#include <QRegion>

namespace {

constexpr int AroundLineWidth = 1;
constexpr int FaceLinesWidth = 2;

// A ring `width` pixels wide just inside `outer`.
void FillRing(QPainter& painter, const QRect& outer, int width, const QColor& colour) {
    // For outer (0,0,32,32) and width 1, inner is (1,1,30,30). The subtracted region splits into
    // edge rectangles, so the middle stays unpainted.
    const QRect inner = outer.adjusted(width, width, -width, -width);
    for (const QRect& part : QRegion(outer).subtracted(QRegion(inner))) {
        painter.fillRect(part, colour);
    }
}

} // namespace

void DrawFocusFrame(QPainter& painter, const QRect& control, const QColor& around,
                    const QColor& onFace) {
    FillRing(painter, control, AroundLineWidth, around);
    FillRing(painter,
             control.adjusted(AroundLineWidth, AroundLineWidth, -AroundLineWidth, -AroundLineWidth),
             FaceLinesWidth, onFace);
}
