#include "WindowFonts.h"

#include <QFontMetrics>

namespace {

constexpr int WindowFontCellHeight = 32;
constexpr int EqualSignCharacterHeight = 21;

} // namespace

QFont WindowFont() {
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setBold(true);
    // The cell grows with the pixel size; take the largest size whose cell still fits, measured
    // with the font that fontconfig actually picked.
    int pixelSize = WindowFontCellHeight;
    font.setPixelSize(pixelSize);
    while (pixelSize > 1 && QFontMetrics(font).height() > WindowFontCellHeight) {
        font.setPixelSize(--pixelSize);
    }
    return font;
}

QFont EqualSignFont() {
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setBold(true);
    font.setPixelSize(EqualSignCharacterHeight);
    return font;
}
