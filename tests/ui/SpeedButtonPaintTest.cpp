#include "PressedFace.h"
#include "SpeedButton.h"

#include <QApplication>
#include <QProxyStyle>
#include <QSet>
#include <QStyleFactory>
#include <QStyleOptionComplex>
#include <QTest>

namespace {

// The style the program runs with, noting the palette of every button it is asked to draw.
// Styles keep what they draw under the palette's identity (its cache key).
class PaletteRecorder final : public QProxyStyle {
public:
    PaletteRecorder() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget) const override {
        if (control == CC_ToolButton) {
            identities.insert(option->palette.cacheKey());
            face = option->palette.color(QPalette::Button);
            text = option->palette.color(QPalette::ButtonText);
        }
        QProxyStyle::drawComplexControl(control, option, painter, widget);
    }

    mutable QSet<qint64> identities;
    mutable QColor face;
    mutable QColor text;
};

// A pressed button drawn with the recorder.
struct PressedButton {
    PressedButton() {
        button.setStyle(&style);
        button.setText(QStringLiteral("10"));
        button.resize(48, 24);
        button.SetDown(true);
    }

    void Paint() { button.grab(); }

    PaletteRecorder style;
    SpeedButton button{nullptr, 1, false, 0};
};

} // namespace

class SpeedButtonPaintTest : public QObject {
    Q_OBJECT

private slots:
    // Every answer repaints the whole window; a palette made anew for each paint added a new
    // picture of every pressed button to the style's cache each time, until the cache's limit.
    void repaintsHandTheStyleOnePalette() {
        PressedButton pressed;
        for (int paint = 0; paint < 5; ++paint) {
            pressed.Paint();
        }
        QCOMPARE(pressed.style.identities.size(), 1);
    }

    // The kept palette follows the button: a new palette, or the disabled look while a sound
    // plays, gives the pressed face of that palette and group.
    void pressedFaceFollowsTheButtonsPalette_data() {
        QTest::addColumn<QColor>("button");
        QTest::addColumn<QColor>("highlight");
        QTest::addColumn<bool>("enabled");

        QTest::newRow("light face") << QColor(240, 240, 240) << QColor(48, 140, 198) << true;
        QTest::newRow("dark face") << QColor(40, 40, 40) << QColor(48, 140, 198) << true;
        QTest::newRow("green highlight") << QColor(240, 240, 240) << QColor(0, 160, 0) << true;
        QTest::newRow("disabled") << QColor(40, 40, 40) << QColor(200, 60, 60) << false;
    }

    void pressedFaceFollowsTheButtonsPalette() {
        QFETCH(QColor, button);
        QFETCH(QColor, highlight);
        QFETCH(bool, enabled);

        PressedButton pressed;
        pressed.Paint();
        QPalette palette = pressed.button.palette();
        palette.setColor(QPalette::Button, button);
        palette.setColor(QPalette::Highlight, highlight);
        palette.setColor(QPalette::Disabled, QPalette::Highlight, highlight.darker());
        pressed.button.setPalette(palette);
        pressed.button.setEnabled(enabled);
        pressed.Paint();

        const QColor face = PressedFaceColour(pressed.button.palette());
        QCOMPARE(pressed.style.face, face);
        QCOMPARE(pressed.style.text, PressedTextColour(face));
        QVERIFY(ContrastRatio(face, button) >= MinimumFaceContrast);
    }

    // The keyboard's focus shows as a frame that stands out from the button as it looks
    // without the focus, pressed or released, in the style Qt chooses and in the Windows style
    // (QT_STYLE_OVERRIDE=Windows): pixels that change by at least the contrast a state needs,
    // as many as a line of one pixel round the button holds, and spread round its face.
    void focusFrameStandsOut_data() {
        QTest::addColumn<QString>("style");
        QTest::addColumn<bool>("pressed");

        for (const char* style : {"Fusion", "Windows"}) {
            QTest::addRow("%s, released", style) << style << false;
            QTest::addRow("%s, pressed", style) << style << true;
        }
    }
    void focusFrameStandsOut() {
        QFETCH(QString, style);
        QFETCH(bool, pressed);
        QApplication::setStyle(style);
        QWidget window;
        window.resize(48, 48);
        auto* button = new SpeedButton(&window, 1, true, 1);
        button->setGeometry(8, 8, 32, 32);
        button->setText(QStringLiteral("+"));
        button->SetDown(pressed);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));

        const QImage unfocused = button->grab().toImage();
        button->setFocus();
        QVERIFY(button->hasFocus());
        const QImage focused = button->grab().toImage();

        int strong = 0;
        QRect changed;
        for (int y = 0; y < focused.height(); ++y) {
            for (int x = 0; x < focused.width(); ++x) {
                if (ContrastRatio(unfocused.pixelColor(x, y), focused.pixelColor(x, y)) >=
                    MinimumFaceContrast) {
                    ++strong;
                    changed |= QRect(x, y, 1, 1);
                }
            }
        }
        QVERIFY2(strong >= 2 * (button->width() + button->height()),
                 qPrintable(QStringLiteral("%1 pixels stand out").arg(strong)));
        // Round the face, not a mark in one corner of it.
        QVERIFY2(
            changed.width() > button->width() / 2 && changed.height() > button->height() / 2,
            qPrintable(
                QStringLiteral("only within %1 x %2").arg(changed.width()).arg(changed.height())));
    }
};

QTEST_MAIN(SpeedButtonPaintTest)
#include "SpeedButtonPaintTest.moc"
