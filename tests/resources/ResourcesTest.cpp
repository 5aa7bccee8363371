/*
 * Checks the program's embedded pictures by reading them back from the Qt resource system. Header
 * fields of the bitmap and icon files are read straight from the raw bytes with bounds-checked
 * little-endian helpers; pixel checks go through QImage and QImageReader. The silver key colour
 * ties several tests together: bitmaps are drawn with it left out, so it must be the bottom-left
 * pixel and appear only where a flood fill from the border reaches. Denser pictures under :/dense
 * are held to the size and drawn area of their 1x counterparts.
 */
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QMap>
#include <QSet>
#include <QTest>
#include <QtEndian>

#include <cmath>
#include <vector>

namespace {

// Silver is the key colour left out when a bitmap is drawn transparently; the other colours are
// ones the smiley checks look for.
const QRgb Silver = qRgb(192, 192, 192);
const QRgb Yellow = qRgb(255, 255, 0);
const QRgb Olive = qRgb(192, 192, 0);
const QRgb Black = qRgb(0, 0, 0);
const QRgb White = qRgb(255, 255, 255);
const QRgb Tongue = qRgb(224, 64, 0);

// Returns an empty array when the resource is missing, so the header checks fail on a missing
// signature or on zero fields.
QByteArray ResourceBytes(const QString& name) {
    QFile file(QStringLiteral(":/") + name);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return file.readAll();
}

// Little-endian fields of the file headers; out-of-range reads give 0 so a short file fails the
// comparisons instead of crashing the test.
quint32 Field32(const QByteArray& bytes, qsizetype offset) {
    // Example: in a 10-byte array, offset 8 needs bytes 8 to 11; since 12 > 10, the result is 0.
    if (offset < 0 || offset + 4 > bytes.size()) {
        return 0;
    }
    return qFromLittleEndian<quint32>(bytes.constData() + offset);
}

quint16 Field16(const QByteArray& bytes, qsizetype offset) {
    if (offset < 0 || offset + 2 > bytes.size()) {
        return 0;
    }
    return qFromLittleEndian<quint16>(bytes.constData() + offset);
}

// Collects every distinct pixel value, so the presence of a colour can be tested wherever it is
// drawn.
QSet<QRgb> ColoursOf(const QImage& image) {
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            colours.insert(image.pixel(x, y));
        }
    }
    return colours;
}

// Silver pixels that can be reached from the border through silver: the background the program
// leaves out when it draws a bitmap transparently.
int ReachableKeyPixels(const QImage& image) {
    const int w = image.width();
    const int h = image.height();
    // One flag per pixel, indexed y * w + x, so that no pixel is counted twice.
    std::vector<bool> seen(static_cast<size_t>(w * h), false);
    std::vector<QPoint> pending;
    // Every border pixel seeds the stack. The corners are pushed twice, which the seen flags
    // absorb.
    for (int x = 0; x < w; ++x) {
        pending.emplace_back(x, 0);
        pending.emplace_back(x, h - 1);
    }
    for (int y = 0; y < h; ++y) {
        pending.emplace_back(0, y);
        pending.emplace_back(w - 1, y);
    }
    int reached = 0;
    // Depth-first fill with an explicit stack. Neighbours are pushed without bounds checks and
    // dropped when popped, and a pixel stops the spread unless it is silver and unseen. Example:
    // in a 3x3 picture that is silver all round with a black centre, the eight border pixels are
    // reached and the result is 8. A silver pixel boxed in by black is never reached.
    while (!pending.empty()) {
        const QPoint p = pending.back();
        pending.pop_back();
        if (p.x() < 0 || p.y() < 0 || p.x() >= w || p.y() >= h) {
            continue;
        }
        const auto index = static_cast<size_t>(p.y() * w + p.x());
        if (seen[index] || image.pixel(p) != Silver) {
            continue;
        }
        seen[index] = true;
        ++reached;
        pending.emplace_back(p.x() + 1, p.y());
        pending.emplace_back(p.x() - 1, p.y());
        pending.emplace_back(p.x(), p.y() + 1);
        pending.emplace_back(p.x(), p.y() - 1);
    }
    return reached;
}

} // namespace

class ResourcesTest : public QObject {
    Q_OBJECT

private slots:
    void densePictureCoversItsBox_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("side");
        const QList<QPair<const char*, int>> pictures = {{"SMILEY_HAPPY", 19},
                                                         {"SMILEY_SAD", 19},
                                                         {"GlyphScoresEnabled", 19},
                                                         {"GlyphSoundEnabled", 28},
                                                         {"GlyphSettings", 28}};
        for (const auto& [name, side] : pictures) {
            for (const char* ratio : {"1.25", "1.5", "2", "3"}) {
                QTest::addRow("%s@%sx", name, ratio)
                    << QStringLiteral("%1@%2x").arg(QLatin1String(name), QLatin1String(ratio))
                    << side;
            }
        }
    }

    // A denser picture is as wide as the 1x box at its ratio, whole pixels rounded up, with
    // a see-through background, and its drawing reaches as far out as the 1x one's.
    void densePictureCoversItsBox() {
        QFETCH(QString, name);
        QFETCH(int, side);
        const QImage dense(QStringLiteral(":/dense/%1.png").arg(name));
        QVERIFY2(!dense.isNull(), "missing");
        // The ratio is parsed from the name: the text after the at sign, 1.5x, minus its x.
        // Example: side 19 at 1.5 gives ceil(28.5) = 29, and side 28 at 1.25 gives 35.
        const qreal ratio = name.section(QLatin1Char('@'), 1).chopped(1).toDouble();
        const int denseSide = int(std::ceil(side * ratio));
        QCOMPARE(dense.size(), QSize(denseSide, denseSide));
        // The top-left and bottom-right corners must be fully transparent.
        QCOMPARE(qAlpha(dense.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(dense.pixel(denseSide - 1, denseSide - 1)), 0);

        // The 1x bitmap's drawn area is counted as the pixels that differ from its bottom-left key
        // colour.
        const QImage one(QStringLiteral(":/") + name.section(QLatin1Char('@'), 0, 0));
        const QRgb key = one.pixel(0, one.height() - 1);
        int oneDrawn = 0;
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                oneDrawn += int(one.pixel(x, y) != key);
            }
        }
        // Dense pixels count by their alpha, so a half-covered outline pixel adds one half.
        double denseDrawn = 0;
        for (int y = 0; y < denseSide; ++y) {
            for (int x = 0; x < denseSide; ++x) {
                denseDrawn += qAlpha(dense.pixel(x, y)) / 255.0;
            }
        }
        // The same area in logical pixels, give or take the smoothed outline.
        QVERIFY2(
            std::abs(denseDrawn / (ratio * ratio) - oneDrawn) < 0.15 * oneDrawn,
            qPrintable(
                QStringLiteral("%1 against %2").arg(denseDrawn / (ratio * ratio)).arg(oneDrawn)));
    }

    // The rows give each bitmap's square side and the bits per pixel it is stored with.
    void bitmapHasItsFormat_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("side");
        QTest::addColumn<int>("bitsPerPixel");

        QTest::newRow("happy smiley") << "SMILEY_HAPPY" << 19 << 8;
        QTest::newRow("sad smiley") << "SMILEY_SAD" << 19 << 8;
        QTest::newRow("sound glyph") << "GlyphSoundEnabled" << 28 << 24;
        QTest::newRow("settings glyph") << "GlyphSettings" << 28 << 8;
        QTest::newRow("scores glyph") << "GlyphScoresEnabled" << 19 << 8;
    }

    void bitmapHasItsFormat() {
        QFETCH(QString, name);
        QFETCH(int, side);
        QFETCH(int, bitsPerPixel);

        const QByteArray bytes = ResourceBytes(name);
        QVERIFY2(bytes.startsWith("BM"), "not a bitmap file");
        // The file header takes 14 bytes and the info header follows it, so offset 22 holds the
        // height, 28 the bits per pixel and 30 the compression.
        QCOMPARE(Field16(bytes, 28), quint16(bitsPerPixel));
        QCOMPARE(Field32(bytes, 30), 0u); // uncompressed
        // The height is read as signed because a negative height marks rows stored top-down.
        QVERIFY2(static_cast<qint32>(Field32(bytes, 22)) > 0, "rows must be stored bottom-up");

        const QImage image(QStringLiteral(":/") + name);
        QCOMPARE(image.size(), QSize(side, side));
        // 8-bit bitmaps must load as indexed images whose colour table has all 256 entries.
        if (bitsPerPixel == 8) {
            QCOMPARE(image.format(), QImage::Format_Indexed8);
            QCOMPARE(image.colorCount(), 256);
        }
        // The bottom-left pixel names the colour left out when the bitmap is drawn transparently.
        QCOMPARE(image.pixel(0, side - 1), Silver);
    }

    void keyColourIsOnlyBackground_data() {
        QTest::addColumn<QString>("name");

        QTest::newRow("happy smiley") << "SMILEY_HAPPY";
        QTest::newRow("sad smiley") << "SMILEY_SAD";
        QTest::newRow("sound glyph") << "GlyphSoundEnabled";
        QTest::newRow("settings glyph") << "GlyphSettings";
        QTest::newRow("scores glyph") << "GlyphScoresEnabled";
    }

    // Any silver pixel enclosed by the drawing would become a hole showing the button face.
    void keyColourIsOnlyBackground() {
        QFETCH(QString, name);

        const QImage image(QStringLiteral(":/") + name);
        QVERIFY(!image.isNull());
        // Every silver pixel is counted, and the flood fill from the border must reach each one of
        // them.
        int keyPixels = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                keyPixels += image.pixel(x, y) == Silver ? 1 : 0;
            }
        }
        QVERIFY2(keyPixels > 0, "no background");
        QCOMPARE(ReachableKeyPixels(image), keyPixels);
    }

    // The rows say whether each face holds the tongue colour and white; all three must contain
    // olive.
    void smileyShowsItsFace_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("tongue");
        QTest::addColumn<bool>("eyeballs");

        QTest::newRow("happy") << "SMILEY_HAPPY" << true << false;
        QTest::newRow("sad") << "SMILEY_SAD" << false << true;
        QTest::newRow("winking glyph") << "GlyphScoresEnabled" << false << false;
    }

    void smileyShowsItsFace() {
        QFETCH(QString, name);
        QFETCH(bool, tongue);
        QFETCH(bool, eyeballs);

        const QImage image(QStringLiteral(":/") + name);
        QCOMPARE(image.size(), QSize(19, 19));
        // The centre pixel lies on the yellow face.
        QCOMPARE(image.pixel(9, 9), Yellow);
        for (const QPoint corner : {QPoint(0, 0), QPoint(18, 0), QPoint(0, 18), QPoint(18, 18)}) {
            QCOMPARE(image.pixel(corner), Silver);
        }
        // The disc fills the square: its black outline touches all four edges.
        for (const QPoint edge : {QPoint(9, 0), QPoint(0, 9), QPoint(18, 9), QPoint(9, 18)}) {
            QCOMPARE(image.pixel(edge), Black);
        }
        const QSet<QRgb> colours = ColoursOf(image);
        QVERIFY(colours.contains(Olive));
        QCOMPARE(colours.contains(Tongue), tongue);
        QCOMPARE(colours.contains(White), eyeballs);
    }

    // ICO layout: a 6-byte header with the type at offset 2 and the image count at 4, then 16-byte
    // directory entries. Each entry's first byte is the width, and its offset 12 locates the image
    // data. That data begins with a bitmap info header, where offset 8 is the height and 14 the
    // bits per pixel.
    void iconHoldsBothSizes() {
        const QByteArray bytes = ResourceBytes(QStringLiteral("MAINICON"));
        QCOMPARE(Field16(bytes, 2), quint16(1)); // icon, not cursor
        const quint16 count = Field16(bytes, 4);
        QCOMPARE(count, quint16(2));
        for (int i = 0; i < count; ++i) {
            const qsizetype entry = 6 + 16 * i;
            const quint32 offset = Field32(bytes, entry + 12);
            const int side = static_cast<quint8>(bytes.at(entry));
            QCOMPARE(Field16(bytes, offset + 14), quint16(8)); // bits per pixel
            // Header height counts colour rows and mask rows: the mask is there.
            QCOMPARE(static_cast<int>(Field32(bytes, offset + 8)), 2 * side);
        }

        // Qt must also decode two images, not just find two directory entries.
        QImageReader reader(QStringLiteral(":/MAINICON"));
        QCOMPARE(reader.imageCount(), 2);
    }

    // The rows give the icon side and one point on each side bar that must be golden.
    void iconImageIsAbacusOnClear_data() {
        QTest::addColumn<int>("side");
        QTest::addColumn<QPoint>("onLeftBar");
        QTest::addColumn<QPoint>("onRightBar");

        QTest::newRow("small") << 16 << QPoint(1, 8) << QPoint(14, 8);
        QTest::newRow("large") << 32 << QPoint(3, 16) << QPoint(28, 16);
    }

    void iconImageIsAbacusOnClear() {
        QFETCH(int, side);
        QFETCH(QPoint, onLeftBar);
        QFETCH(QPoint, onRightBar);

        // Images are keyed by width, so a size present twice keeps only the last one read.
        QMap<int, QImage> bySide;
        QImageReader reader(QStringLiteral(":/MAINICON"));
        // jumpToImage selects each image before it is read; the loop stops at the first jump that
        // fails.
        for (int i = 0; i < reader.imageCount() && reader.jumpToImage(i); ++i) {
            const QImage image = reader.read();
            bySide.insert(image.width(), image);
        }
        QVERIFY2(bySide.contains(side), "icon size missing");
        const QImage image = bySide.value(side);
        QCOMPARE(image.height(), side);
        const int last = side - 1;
        for (const QPoint corner :
             {QPoint(0, 0), QPoint(last, 0), QPoint(0, last), QPoint(last, last)}) {
            QCOMPARE(qAlpha(image.pixel(corner)), 0);
        }
        for (const QPoint bar : {onLeftBar, onRightBar}) {
            // Example: (200, 160, 40) passes, since 200 > 80 and 160 > 40.
            const QColor gold = image.pixelColor(bar);
            QCOMPARE(gold.alpha(), 255);
            // Golden: strong red and green, little blue.
            QVERIFY2(gold.red() > 2 * gold.blue() && gold.green() > gold.blue(),
                     qPrintable(gold.name()));
        }
    }
};

// Creates a core application object without a GUI before running the slots.
QTEST_GUILESS_MAIN(ResourcesTest)
#include "ResourcesTest.moc"
