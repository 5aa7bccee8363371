#include "WindowFonts.h"

#include <QFontMetrics>
#include <QRawFont>

#include <algorithm>

namespace {

constexpr int WindowFontCellHeight = 32;
// Where the search starts: Liberation Mono, the metric twin of Courier New, has a cell of about
// 8/7 of its pixel size, which puts the size for a 32-pixel cell at 28. Another font steps from
// there.
constexpr int LikelyPixelSize = 28;
constexpr int EqualSignCharacterHeight = 21;

} // namespace

QFont WindowFont() {
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setBold(true);
    // The cell grows with the pixel size; take the largest size whose cell still fits, measured
    // with the font that fontconfig actually picked. Asking fontconfig for a font is the dear
    // part of every size measured, so it is asked once, at the size the usual cell of a
    // monospaced font suggests, which is then the size painted; the sizes around it are
    // measured on the same font file scaled, which asks fontconfig nothing.
    font.setPixelSize(LikelyPixelSize);
    QRawFont measured = QRawFont::fromFont(font);
    if (!measured.isValid()) {
        return font;
    }
    const auto cellAt = [&measured](int pixelSize) {
        measured.setPixelSize(pixelSize);
        return qRound(measured.ascent() + measured.descent());
    };
    int pixelSize = LikelyPixelSize;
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
