#pragma once

class QColor;
class QPainter;
class QRect;

// The mark of the keyboard's focus on the controls a learner reaches by keys: a frame along the
// control's edge, drawn over what the style drew there. The controls leave out the style's own
// mark (a dotted line, a pale tint or a line of one pixel), which few can see.
//
// Styles draw a border of up to two pixels, some of it close to the text colour; a frame one
// pixel wider changes at least two pixels across every edge, whatever the style drew. Its
// outermost line takes `around`, a colour that stands out from the window round the control,
// the lines within take `onFace`, one that stands out from the face they border. On a face of
// the window's colour both are the text colour; a face of its own (a pressed button, the result
// field) takes its own text colour within, so that the frame shows against the face and against
// the window alike.
void DrawFocusFrame(QPainter& painter, const QRect& control, const QColor& around,
                    const QColor& onFace);
