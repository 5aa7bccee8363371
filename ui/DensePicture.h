#pragma once

#include <QIcon>
#include <QString>

// One of the program's pictures in every density it is drawn for: the bitmap at 1x, whose
// bottom-left colour is its background, and smooth pictures for denser screens. Qt picks the
// one drawn for the device-pixel ratio it paints at, so the layout stays in logical pixels.
QIcon LoadDensePicture(const QString& resourcePath);
