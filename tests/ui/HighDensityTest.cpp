// What a learner sees on a screen of any density: pictures drawn for the density rather than
// magnified, a window icon drawn for the title bar, a keypad with even gaps, pressed buttons that
// stand apart from released ones, and sign menus in a size that can be read. The test runs once per
// scale factor (see CMakeLists.txt); each check says what it shows at the ratio it runs at.

#include "DarkPalette.h"
#include "FormFixture.h"
#include "PressedFace.h"
#include "TransparentBitmap.h"

#include <QFontMetrics>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QStyle>
#include <QStyleFactory>

#include <cmath>

namespace {

int ChannelDistance(QRgb a, QRgb b) {
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b))});
}

// Neighbouring pixel pairs that differ by more than half the range: edges that a magnified
// smooth picture, whose steps are halved, cannot have.
int SharpEdges(const QImage& image) {
    constexpr int Sharp = 128;
    int edges = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb here = image.pixel(x, y);
            edges +=
                int(x + 1 < image.width() && ChannelDistance(here, image.pixel(x + 1, y)) > Sharp);
            edges +=
                int(y + 1 < image.height() && ChannelDistance(here, image.pixel(x, y + 1)) > Sharp);
        }
    }
    return edges;
}

// The mean difference of two images of one size, in channel levels.
double MeanDistance(const QImage& a, const QImage& b) {
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            sum += ChannelDistance(a.pixel(x, y), b.pixel(x, y));
        }
    }
    return sum / (a.width() * a.height());
}

// The widget painted at another device-pixel ratio: the pictures a screen of that density gets.
QImage RenderedAt(QWidget* widget, int ratio) {
    QImage image(widget->size() * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    widget->render(&image);
    return image;
}

// The part of a widget's image in `logical` pixels, in the image's device pixels.
QImage Part(const QImage& image, const QRect& logical, int ratio) {
    return image.copy(QRect(logical.topLeft() * ratio, logical.size() * ratio));
}

// A button's face: its caption stands at the right, so the left of its middle row is bare.
QColor FaceColour(QWidget* button) {
    const QImage image = button->grab().toImage();
    const qreal ratio = image.devicePixelRatio();
    constexpr int InsideBorder = 4;
    return image.pixelColor(QPointF(InsideBorder * ratio, image.height() / 2.0).toPoint());
}

// The run of pixels like the one at `middle` along a line of the window, in device pixels.
int RunLength(const QImage& window, QPoint middle, QPoint step) {
    const QRgb gap = window.pixel(middle);
    constexpr int Alike = 8;
    int length = 1;
    for (const QPoint direction : {step, -step}) {
        for (QPoint p = middle + direction;
             window.rect().contains(p) && ChannelDistance(window.pixel(p), gap) <= Alike;
             p += direction) {
            ++length;
        }
    }
    return length;
}

} // namespace

class HighDensityTest : public QObject {
    Q_OBJECT

private slots:
    void picturesAreDrawnForTheDensity_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("pictureSize");
        QTest::newRow("loudspeaker") << "SpeedButtonSoundEnabled" << 28;
        QTest::newRow("winking smiley") << "SpeedButtonScoresEnabled" << 19;
        QTest::newRow("tools") << "SpeedButtonSettings" << 28;
        QTest::newRow("happy smiley") << "correct" << 19;
        QTest::newRow("sad smiley") << "wrong" << 19;
    }

    // Against the pictures of every lower whole density magnified both ways: it is none of
    // them, and it has sharper edges than their smooth magnification. The 1x bitmap is pixel
    // art and differs a lot from a drawing; a denser picture is drawn from the same shapes as
    // ours, so it differs only by its sampling: magnified, it stays within about one level
    // of what Qt magnifies, while a picture drawn for our density differs by three or more.
    void picturesAreDrawnForTheDensity() {
        FormFixture fixture;
        TFormMain& form = fixture.Create();
        const qreal screenRatio = form.devicePixelRatioF();
        if (screenRatio < 2 || screenRatio != std::round(screenRatio)) {
            QSKIP("the comparison needs whole magnified pixels, at a whole ratio from 2");
        }
        const int ratio = int(screenRatio);
        QFETCH(QString, control);
        QFETCH(int, pictureSize);
        QWidget* widget = control == QLatin1String("correct") ? ScoreBoxOf(form, true, 1)
                          : control == QLatin1String("wrong") ? ScoreBoxOf(form, false, 1)
                                                              : fixture.Named(control);
        widget->show();
        const QRect picture(
            QPoint((widget->width() - pictureSize) / 2, (widget->height() - pictureSize) / 2),
            QSize(pictureSize, pictureSize));
        const QImage drawn = Part(widget->grab().toImage(), picture, ratio);
        for (int lower = 1; lower < ratio; ++lower) {
            const QImage small = Part(RenderedAt(widget, lower), picture, lower);
            const QImage nearest =
                small.scaled(drawn.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
            const QImage smooth =
                small.scaled(drawn.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            const double apart = lower == 1 ? 4.0 : 2.0;
            QCOMPARE_GT(MeanDistance(drawn, nearest), apart);
            QCOMPARE_GT(MeanDistance(drawn, smooth), apart);
            QCOMPARE_GT(SharpEdges(drawn), SharpEdges(smooth));
        }
    }

    // The window manager shows the window's icon at 16 or 32 logical pixels; on a denser
    // screen it needs those sizes in device pixels, drawn for them, not scaled down from the
    // next larger picture.
    void windowIconIsDrawnForTheTitleBar_data() {
        QTest::addColumn<int>("logicalSide");
        QTest::newRow("small") << 16;
        QTest::newRow("large") << 32;
    }

    void windowIconIsDrawnForTheTitleBar() {
        QFETCH(int, logicalSide);
        FormFixture fixture;
        TFormMain& form = fixture.Create();
        const int side = int(std::round(logicalSide * form.devicePixelRatioF()));
        // The icon follows the first frame, from the event loop.
        QTRY_VERIFY2(form.windowIcon().availableSizes().contains(QSize(side, side)),
                     qPrintable(QString::number(side)));
    }

    // Device pixels between neighbouring keys, across and down the keypad.
    void keypadGapsAreEven() {
        FormFixture fixture;
        TFormMain& form = fixture.Create();
        const QImage window = form.grab().toImage();
        const qreal ratio = window.devicePixelRatio();
        const auto at = [ratio](int x, int y) {
            return QPointF(x, y) * ratio;
        };
        const QPoint across(1, 0);
        const QPoint down(0, 1);
        // Gaps between columns 1-2 and 2-3 in the first row, between rows in the first column.
        const QList<int> gaps = {
            RunLength(window, at(384, 24).toPoint(), across),
            RunLength(window, at(424, 24).toPoint(), across),
            RunLength(window, at(364, 44).toPoint(), down),
            RunLength(window, at(364, 84).toPoint(), down),
            RunLength(window, at(364, 124).toPoint(), down),
        };
        for (int gap : gaps) {
            QCOMPARE(gap, gaps.front());
        }
    }

    void pressedFaceStandsApart_data() {
        QTest::addColumn<QString>("style");
        QTest::addColumn<bool>("dark");
        // The styles Debian's Qt brings; each draws a pressed tool button in its own way.
        for (const QString& style : {QStringLiteral("Fusion"), QStringLiteral("Windows")}) {
            QTest::newRow(qPrintable(style + QStringLiteral(", light palette"))) << style << false;
            QTest::newRow(qPrintable(style + QStringLiteral(", dark palette"))) << style << true;
        }
    }

    // Measured on the screen: the faces of a pressed and a released range button, and the
    // caption on the pressed face.
    void pressedFaceStandsApart() {
        QFETCH(QString, style);
        QFETCH(bool, dark);
        FormFixture fixture;
        TFormMain& form = fixture.Create();
        const std::unique_ptr<QStyle> drawing(QStyleFactory::create(style));
        QVERIFY(drawing != nullptr);
        for (SpeedButton* button : RangeButtonsOf(form, OperandRangeColumn)) {
            button->setStyle(drawing.get());
        }
        form.setPalette(dark ? DarkPalette() : drawing->standardPalette());
        SpeedButton* pressed = RangeButtonsOf(form, OperandRangeColumn)[0];
        SpeedButton* released = RangeButtonsOf(form, OperandRangeColumn)[1];
        QVERIFY(pressed->Down());
        QVERIFY(!released->Down());

        const QColor pressedFace = FaceColour(pressed);
        const QColor releasedFace = FaceColour(released);
        QVERIFY2(ContrastRatio(pressedFace, releasedFace) >= MinimumFaceContrast,
                 qPrintable(
                     QStringLiteral("%1 against %2").arg(pressedFace.name(), releasedFace.name())));
        // The caption's strongest pixels against the face: large bold text needs 3:1.
        const QImage image = pressed->grab().toImage();
        double caption = 1;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                caption = std::max(caption, ContrastRatio(image.pixelColor(x, y), pressedFace));
            }
        }
        QVERIFY2(caption >= 3, qPrintable(QString::number(caption)));
        for (SpeedButton* button : RangeButtonsOf(form, OperandRangeColumn)) {
            button->setStyle(nullptr);
        }
    }

    void signMenusAreReadable_data() {
        QTest::addColumn<bool>("multiplication");
        QTest::newRow("multiplication signs") << true;
        QTest::newRow("division signs") << false;
    }

    // Each item is as tall as a line of the window's font, and each sign's ink is more
    // than a speck.
    void signMenusAreReadable() {
        QFETCH(bool, multiplication);
        FormFixture fixture;
        TFormMain& form = fixture.Create();
        QMenu* menu =
            multiplication ? SignMenuOf(form, OperationMul) : SignMenuOf(form, OperationDiv);
        menu->popup(form.mapToGlobal(QPoint(0, 0)));
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        const int lineHeight = QFontMetrics(form.font()).height();
        constexpr int SmallestInk = 3;
        for (QAction* item : menu->actions()) {
            QVERIFY2(menu->actionGeometry(item).height() >= lineHeight, qPrintable(item->text()));
            const QRect ink = QFontMetrics(menu->font()).tightBoundingRect(item->text());
            QVERIFY2(ink.width() >= SmallestInk && ink.height() >= SmallestInk,
                     qPrintable(item->text()));
        }
        menu->hide();
    }
};

QTEST_MAIN(HighDensityTest)
#include "HighDensityTest.moc"
