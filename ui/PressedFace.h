#pragma once

#include <QColor>
#include <QPalette>

// The colours of a pressed speed button. The style's own pressed face differs from the
// released one by a shade that few can see; the pressed face takes the palette's highlight,
// moved away from the released face until the two stand at least MinimumFaceContrast apart.

// The non-text contrast that lets a state be told at a glance.
inline constexpr double MinimumFaceContrast = 3.0;

// Relative luminance of an sRGB colour, 0 for black to 1 for white.
double RelativeLuminance(const QColor& colour);

// (lighter + 0.05) / (darker + 0.05): 1 for equal colours, 21 for black on white.
double ContrastRatio(const QColor& first, const QColor& second);

// The face a pressed button is drawn with in `palette`, and the text on it.
QColor PressedFaceColour(const QPalette& palette);
QColor PressedTextColour(const QColor& face);
