// What a learner sees on a screen of any density: pictures drawn for the density rather than
// magnified, a keypad with even gaps, pressed buttons that stand apart from released ones, and
// sign menus in a size that can be read. The test runs once per scale factor (see
// CMakeLists.txt); each check says what it shows at the ratio it runs at.

#include "FormFixture.h"
#include "PressedFace.h"
#include "TransparentBitmap.h"

#include <QFontMetrics>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QStyle>
#include <QStyleFactory>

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

// The widget painted at a device-pixel ratio of 1: the pictures a 1x screen gets.
QImage RenderedAtOne(QWidget* widget) {
    QImage image(widget->size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    widget->render(&image);
    return image;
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

QPalette DarkPalette() {
    QPalette palette;
    const QColor face(53, 53, 53);
    palette.setColor(QPalette::Window, face);
    palette.setColor(QPalette::Button, face);
    palette.setColor(QPalette::Base, QColor(35, 35, 35));
    palette.setColor(QPalette::WindowText, Qt::white);
    palette.setColor(QPalette::ButtonText, Qt::white);
    palette.setColor(QPalette::Text, Qt::white);
    palette.setColor(QPalette::Highlight, QColor(42, 130, 218));
    palette.setColor(QPalette::HighlightedText, Qt::black);
    return palette;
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

    // Against the 1x picture magnified both ways: it is neither, and it has sharper edges
    // than the smooth magnification.
    void picturesAreDrawnForTheDensity() {
        FormFixture fixture;
        TFormMain& form = fixture.Create();
        const qreal ratio = form.devicePixelRatioF();
        if (ratio < 2) {
            QSKIP("the comparison needs whole magnified pixels, at a ratio of 2");
        }
        QFETCH(QString, control);
        QFETCH(int, pictureSize);
        QWidget* widget = control == QLatin1String("correct") ? form.CorrectSmileys[0]
                          : control == QLatin1String("wrong") ? form.WrongSmileys[0]
                                                              : fixture.Named(control);
        widget->show();
        const QRect picture(
            QPoint((widget->width() - pictureSize) / 2, (widget->height() - pictureSize) / 2),
            QSize(pictureSize, pictureSize));
        const QImage one = RenderedAtOne(widget).copy(picture);
        const QSize dense = picture.size() * 2;
        const QImage drawn = widget->grab().toImage().copy(QRect(picture.topLeft() * 2, dense));
        const QImage nearest = one.scaled(dense, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        const QImage smooth = one.scaled(dense, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);

        QCOMPARE_GT(MeanDistance(drawn, nearest), 4.0);
        QCOMPARE_GT(MeanDistance(drawn, smooth), 4.0);
        QCOMPARE_GT(SharpEdges(drawn), SharpEdges(smooth));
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
        for (SpeedButton* button : form.OperandRangeButtons) {
            button->setStyle(drawing.get());
        }
        form.setPalette(dark ? DarkPalette() : drawing->standardPalette());
        SpeedButton* pressed = form.OperandRangeButtons[0];
        SpeedButton* released = form.OperandRangeButtons[1];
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
        for (SpeedButton* button : form.OperandRangeButtons) {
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
            multiplication ? form.PopupMenuOperatorCharMul : form.PopupMenuOperatorCharDiv;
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
