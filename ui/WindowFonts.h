#pragma once

#include <QFont>

// The window's font: bold "Courier New" (or its metric twin Liberation Mono) sized so that its
// character cell, ascent plus descent, is 32 pixels.
QFont WindowFont();
// The equals sign's font: a bold sans serif with a character height of 21 pixels.
QFont EqualSignFont();
// The font, or a smaller pixel size of it, in which text is at most width pixels wide: the size
// in proportion to the widths, or the next below it that fits. A control keeps its font for
// what fits and shrinks only what would be cut.
QFont FontFitting(QFont font, const QString& text, int width);
