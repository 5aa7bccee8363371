#include "WindowFonts.h"

#include <QFontMetrics>

#include <algorithm>

namespace {

constexpr int WindowFontCellHeight = 32;
constexpr int EqualSignCharacterHeight = 21;

} // namespace

QFont WindowFont() {
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setBold(true);
    // The cell grows with the pixel size; take the largest size whose cell still fits, measured
    // with the font that fontconfig actually picked. Every size measured costs a font engine,
    // so start from the size the cell's proportion suggests and correct by single steps.
    const auto cellAt = [&font](int pixelSize) {
        font.setPixelSize(pixelSize);
        return QFontMetrics(font).height();
    };
    const int cellAtTarget = cellAt(WindowFontCellHeight);
    int pixelSize = std::clamp((WindowFontCellHeight * WindowFontCellHeight + cellAtTarget / 2) /
                                   std::max(cellAtTarget, 1),
                               1, WindowFontCellHeight);
    while (pixelSize > 1 && cellAt(pixelSize) > WindowFontCellHeight) {
        --pixelSize;
    }
    while (pixelSize < WindowFontCellHeight && cellAt(pixelSize + 1) <= WindowFontCellHeight) {
        ++pixelSize;
    }
    font.setPixelSize(pixelSize);
    return font;
}

QFont EqualSignFont() {
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setBold(true);
    font.setPixelSize(EqualSignCharacterHeight);
    return font;
}

QFont FontFitting(QFont font, const QString& text, int width) {
    constexpr int smallestPixelSize = 6;
    const int largest = font.pixelSize();
    const auto advanceAt = [&font, &text](int pixelSize) {
        font.setPixelSize(pixelSize);
        return QFontMetrics(font).horizontalAdvance(text);
    };
    const int advance = advanceAt(largest);
    if (advance <= width || largest <= smallestPixelSize) {
        font.setPixelSize(largest);
        return font;
    }
    // Text grows in proportion to the pixel size, but for the pixels each glyph's advance is
    // rounded to. Every size measured costs a font engine, and the backspace key measures before
    // the first frame: take the size the proportion gives, which is the one painted, and step
    // down only while hinting makes it too wide. Looking for a size above it would load an
    // engine that is then thrown away, for at most one pixel.
    int pixelSize =
        std::clamp(largest * width / std::max(advance, 1), smallestPixelSize, largest - 1);
    while (pixelSize > smallestPixelSize && advanceAt(pixelSize) > width) {
        --pixelSize;
    }
    font.setPixelSize(pixelSize);
    return font;
}
