#pragma once

#include <QPixmap>
#include <QString>

// Loads a bitmap and makes the colour of its bottom-left pixel transparent, the way the
// program's pictures mark their background.
QPixmap LoadTransparentBitmap(const QString& resourcePath);
