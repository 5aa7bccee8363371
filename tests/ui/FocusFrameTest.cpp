#include "DarkPalette.h"
#include "KeypadButton.h"
#include "PressedFace.h"
#include "ResultEdit.h"
#include "SpeedButton.h"
#include "WindowFonts.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTest>

namespace {

// The contrast a mark needs against what it is seen beside, and against what the same pixels
// showed before, to be seen at all.
constexpr double MarkContrast = 3.0;
// The focus frame lies along the control's edge, within this many pixels of it, leaving the
// caption its room.
constexpr int EdgeBand = 3;
// How many pixels across the edge, at every point of it, the frame changes: as many as a line
// two pixels wide all round.
constexpr int FrameThickness = 2;
// The window shown round the control in every picture, in pixels.
constexpr int Margin = 2;

enum class Control { Key, Field, PressedButton };

// One control on a window like the program's (its background the button face, its font the
// window font), in the application's style and a palette, beside a button that holds the focus
// when the control does not.
struct ShownControl {
    explicit ShownControl(bool dark) {
        window.setPalette(dark ? DarkPalette() : QApplication::style()->standardPalette());
        window.setBackgroundRole(QPalette::Button);
        window.setAutoFillBackground(true);
        window.setFont(WindowFont());
        window.resize(160, 80);
        elsewhere->setGeometry(8, 44, 32, 32);
    }

    void Show(QWidget* shown, const QRect& place) {
        control = shown;
        control->setGeometry(place);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        elsewhere->setFocus();
        QVERIFY(!control->hasFocus());
    }

    void Show(Control kind) {
        switch (kind) {
        case Control::Key: {
            auto* key = new KeypadButton(QStringLiteral("5"), &window);
            // As the window makes its keys: Return presses the focused one.
            key->setAutoDefault(true);
            Show(key, {8, 8, 32, 32});
            break;
        }
        case Control::Field: {
            auto* field = new ResultEdit(&window);
            field->setText(QStringLiteral("12"));
            field->setTextMargins(0, 0, 0, 0);
            Show(field, {8, 8, 96, 32});
            break;
        }
        case Control::PressedButton: {
            auto* button = new SpeedButton(&window, 1, true, 1);
            button->setText(QStringLiteral("+"));
            button->SetDown(true);
            Show(button, {8, 8, 32, 32});
            break;
        }
        }
    }

    // The control and the window round it; the control starts at (Margin, Margin).
    QImage Picture() {
        return window.grab(control->geometry().adjusted(-Margin, -Margin, Margin, Margin))
            .toImage();
    }

    QWidget window;
    QPushButton* elsewhere = new QPushButton(QStringLiteral("x"), &window);
    QWidget* control = nullptr;
};

// One edge of a control: where it starts, which way runs along it and which way leads in, its
// length and the control's size across it.
struct Edge {
    const char* Name;
    QPoint Start;
    QPoint Along;
    QPoint Inward;
    int Length;
    int Across;

    QPoint At(int along, int depth) const {
        return QPoint(Margin, Margin) + Start + Along * along + Inward * depth;
    }
};

QList<Edge> Edges(const QSize& size) {
    const int right = size.width() - 1;
    const int bottom = size.height() - 1;
    return {
        {"top", {0, 0}, {1, 0}, {0, 1}, size.width(), size.height()},
        {"bottom", {0, bottom}, {1, 0}, {0, -1}, size.width(), size.height()},
        {"left", {0, 0}, {0, 1}, {1, 0}, size.height(), size.width()},
        {"right", {right, 0}, {0, 1}, {-1, 0}, size.height(), size.width()},
    };
}

// Whether, going from the frame's pixel at `depth` across the edge by `step` (-1 out of the
// control, +1 into it), a pixel that stands out from it comes before the picture's edge or the
// control's middle. The pixels on the way that blend with it, whatever drew them, are the frame
// as the eye sees it.
bool StandsOut(const QImage& image, const Edge& edge, int along, int depth, int step) {
    const QColor frame = image.pixelColor(edge.At(along, depth));
    for (int beyond = depth + step; beyond >= -Margin && beyond < edge.Across / 2; beyond += step) {
        if (ContrastRatio(frame, image.pixelColor(edge.At(along, beyond))) >= MarkContrast) {
            return true;
        }
    }
    return false;
}

bool Changed(const QImage& before, const QImage& after, QPoint point) {
    return ContrastRatio(before.pixelColor(point), after.pixelColor(point)) >= MarkContrast;
}

QString Where(const Edge& edge, int along) {
    return QStringLiteral("%1 edge, %2 pixels along").arg(QLatin1String(edge.Name)).arg(along);
}

} // namespace

class FocusFrameTest : public QObject {
    Q_OBJECT

private slots:
    // The controls a learner reaches by keys, in the style Qt chooses and in the Windows style
    // (QT_STYLE_OVERRIDE=Windows), with a light and a dark palette.
    void focusFrameIsSeen_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("style");
        QTest::addColumn<bool>("dark");

        const std::pair<const char*, Control> kinds[] = {
            {"keypad key", Control::Key},
            {"result field", Control::Field},
            {"pressed button", Control::PressedButton}};
        for (const auto& [name, kind] : kinds) {
            for (const char* style : {"Fusion", "Windows"}) {
                for (const bool dark : {false, true}) {
                    QTest::addRow("%s, %s, %s", name, style, dark ? "dark" : "light")
                        << int(kind) << style << dark;
                }
            }
        }
    }

    // The frame's pixels are those that change by the contrast a mark needs when the control
    // takes the focus. They run all along every edge, two pixels across at each point, so the
    // frame is seen wherever the eye falls; and at each edge the frame stands out both from what
    // lies round it and from the face it encloses, a pressed button's coloured face included.
    void focusFrameIsSeen() {
        QFETCH(int, kind);
        QFETCH(QString, style);
        QFETCH(bool, dark);
        QApplication::setStyle(style);
        ShownControl shown(dark);
        shown.Show(Control(kind));
        if (QTest::currentTestFailed()) {
            return;
        }
        const QImage unfocused = shown.Picture();
        shown.control->setFocus(Qt::OtherFocusReason);
        QVERIFY(shown.control->hasFocus());
        const QImage focused = shown.Picture();

        for (const Edge& edge : Edges(shown.control->size())) {
            // Between the corners, where the other edges' frame lies across this one.
            for (int along = EdgeBand; along < edge.Length - EdgeBand; ++along) {
                int changed = 0;
                for (int depth = 0; depth < EdgeBand; ++depth) {
                    changed += int(Changed(unfocused, focused, edge.At(along, depth)));
                }
                QVERIFY2(changed >= FrameThickness,
                         qPrintable(QStringLiteral("%1: %2 pixels stand out")
                                        .arg(Where(edge, along))
                                        .arg(changed)));
            }

            // The middle of the edge, clear of the corners and of the caption.
            const int middle = edge.Length / 2;
            QList<int> frame;
            for (int depth = 0; depth < EdgeBand; ++depth) {
                if (Changed(unfocused, focused, edge.At(middle, depth))) {
                    frame << depth;
                }
            }
            QVERIFY2(StandsOut(focused, edge, middle, frame.front(), -1),
                     qPrintable(Where(edge, middle) + QStringLiteral(": blends with the window")));
            QVERIFY2(StandsOut(focused, edge, middle, frame.back(), +1),
                     qPrintable(Where(edge, middle) + QStringLiteral(": blends with the face")));
        }

        // The style's own mark is gone, and the caption is left as it was: within the frame
        // nothing changes but the result field's caret.
        if (Control(kind) != Control::Field) {
            const QRect within = QRect(QPoint(Margin, Margin), shown.control->size())
                                     .adjusted(EdgeBand, EdgeBand, -EdgeBand, -EdgeBand);
            QCOMPARE(focused.copy(within), unfocused.copy(within));
        }
    }

    // Without the focus a key and the result field look exactly as the style draws a push
    // button and a line edit: the frame is all the program adds to the style's look.
    void unfocusedLookIsTheStyles_data() {
        QTest::addColumn<bool>("key");
        QTest::addColumn<QString>("style");
        QTest::addColumn<bool>("dark");

        for (const bool key : {true, false}) {
            for (const char* style : {"Fusion", "Windows"}) {
                for (const bool dark : {false, true}) {
                    QTest::addRow("%s, %s, %s", key ? "keypad key" : "result field", style,
                                  dark ? "dark" : "light")
                        << key << style << dark;
                }
            }
        }
    }

    void unfocusedLookIsTheStyles() {
        QFETCH(bool, key);
        QFETCH(QString, style);
        QFETCH(bool, dark);
        const QRect place(8, 8, key ? 32 : 96, 32);
        const QString text = key ? QStringLiteral("5") : QStringLiteral("12");
        const auto picture = [&](QWidget* control) {
            if (auto* button = qobject_cast<QPushButton*>(control)) {
                button->setText(text);
                button->setAutoDefault(true);
            } else if (auto* field = qobject_cast<QLineEdit*>(control)) {
                field->setText(text);
                field->setTextMargins(0, 0, 0, 0);
            }
            return control;
        };

        QApplication::setStyle(style);
        ShownControl ours(dark);
        ours.Show(picture(key ? static_cast<QWidget*>(new KeypadButton(text, &ours.window))
                              : new ResultEdit(&ours.window)),
                  place);
        ShownControl plain(dark);
        plain.Show(picture(key ? static_cast<QWidget*>(new QPushButton(&plain.window))
                               : new QLineEdit(&plain.window)),
                   place);
        QVERIFY(!QTest::currentTestFailed());
        QCOMPARE(ours.Picture(), plain.Picture());
    }
};

QTEST_MAIN(FocusFrameTest)
#include "FocusFrameTest.moc"
