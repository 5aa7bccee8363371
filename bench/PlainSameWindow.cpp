// The second yardstick for the program's start-up: the window kopfquiz shows first, as it looks
// with its default settings, built from stock Qt Widgets the plainest way. It is what this
// window costs the toolkit, the floor the program's own start is measured against.
//
// The same widgets in the same places with the same texts, fonts and pictures: the exercise
// row with an exercise, the two range columns, the operator and switch columns (the three
// pictures decoded from the program's bitmaps, their background made transparent), the keypad
// and the score board's line. Pressed buttons show the program's pressed face.
//
// Left out, because a window of these widgets needs none of it to show: the settings file, the
// practice and its exercise generator, the sound (no sound module, no sound server), the
// language gate, Qt's German texts, the accessibility names and objects, the keyboard road to
// the settings, the input filters, hints, the window icon and the pictures for denser screens
// (the program loads the last two after its first frame), and measuring fonts: the pixel sizes
// are the ones the program's measuring picks with Debian's Liberation and DejaVu fonts. The
// score board's smileys are hidden until the first answer, so there are none here either. All
// of that is what the program adds to the toolkit; none of it is seen in the first frame.

#include <QApplication>
#include <QBitmap>
#include <QFrame>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>

#include <array>

namespace {

struct Place {
    int Left;
    int Top;
    int Width;
    int Height;
};

constexpr int WindowWidth = 467;
constexpr int WindowHeight = 207;
constexpr int WindowFontPixels = 28;
constexpr int EqualSignFontPixels = 21;
constexpr int BackspaceFontPixels = 24;
constexpr int RowTop = 48;
constexpr int RowPitch = 40;
constexpr int ButtonHeight = 32;

QRect RowRect(int left, int width, int row) {
    return {left, RowTop + row * RowPitch, width, ButtonHeight};
}

QFont Font(const QString& family, QFont::StyleHint hint, int pixels) {
    QFont font(family);
    font.setStyleHint(hint);
    font.setBold(true);
    font.setPixelSize(pixels);
    return font;
}

// A bitmap whose lower left pixel's colour shows what lies behind. Told the format and not to
// guess, Qt reads it with its own decoder rather than asking every image plugin first.
QIcon Picture(const QString& path) {
    QImageReader reader(path, "bmp");
    reader.setAutoDetectImageFormat(false);
    const QImage image = reader.read();
    QPixmap pixmap = QPixmap::fromImage(image);
    pixmap.setMask(QBitmap::fromImage(
        image.createMaskFromColor(image.pixel(0, image.height() - 1), Qt::MaskInColor)));
    return QIcon(pixmap);
}

QToolButton* Button(QWidget* parent, const QRect& place, const QString& text, bool pressed,
                    const QPalette& pressedFace) {
    auto* button = new QToolButton(parent);
    button->setGeometry(place);
    button->setCheckable(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setText(text);
    button->setChecked(pressed);
    if (pressed) {
        button->setPalette(pressedFace);
    }
    return button;
}

QToolButton* PictureButton(QWidget* parent, const QRect& place, const QString& path, int size,
                           const QPalette& pressedFace) {
    auto* button = Button(parent, place, QString(), true, pressedFace);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setIcon(Picture(path));
    button->setIconSize(QSize(size, size));
    return button;
}

QLineEdit* Field(QWidget* parent, const QRect& place, const QString& text) {
    auto* field = new QLineEdit(text, parent);
    field->setGeometry(place);
    field->setTextMargins(0, 0, 0, 0);
    return field;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QWidget window(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                                Qt::WindowCloseButtonHint);
    window.setWindowTitle(QStringLiteral(" kq-same-window"));
    window.setFixedSize(WindowWidth, WindowHeight);
    window.setFont(Font(QStringLiteral("Courier New"), QFont::TypeWriter, WindowFontPixels));
    window.setBackgroundRole(QPalette::Button);
    window.setAutoFillBackground(true);

    QPalette pressedFace = window.palette();
    const QColor face(75, 135, 173);
    pressedFace.setColor(QPalette::Button, face);
    pressedFace.setColor(QPalette::Light, face);
    pressedFace.setColor(QPalette::ButtonText, Qt::white);

    for (auto* operand : {Field(&window, {8, 8, 68, 32}, QStringLiteral("4")),
                          Field(&window, {124, 8, 68, 32}, QStringLiteral("3"))}) {
        operand->setReadOnly(true);
        operand->setFocusPolicy(Qt::NoFocus);
    }
    auto* sign = new QLabel(QStringLiteral("+"), &window);
    sign->setGeometry(89, 10, 24, 28);
    sign->setAlignment(Qt::AlignCenter);
    auto* equal = new QLabel(QStringLiteral("="), &window);
    equal->setGeometry(204, 12, 24, 28);
    equal->setAlignment(Qt::AlignCenter);
    equal->setFont(Font(QStringLiteral("MS Sans Serif"), QFont::SansSerif, EqualSignFontPixels));
    QLineEdit* result = Field(&window, {240, 8, 96, 32}, QString());
    result->setMaxLength(5);

    constexpr std::array<const char*, 4> operandRanges = {"  9", " 19", " 99", "999"};
    constexpr std::array<const char*, 4> resultRanges = {"  10", "  20", " 100", "1000"};
    constexpr std::array<const char*, 4> signs = {"+", "-", "\u00B7", ":"};
    for (int row = 0; row < 4; ++row) {
        Button(&window, RowRect(8, 68, row), QString::fromLatin1(operandRanges[row]), row == 0,
               pressedFace);
        Button(&window, RowRect(240, 96, row), QString::fromLatin1(resultRanges[row]), row == 0,
               pressedFace);
        Button(&window, RowRect(84, 32, row), QString::fromUtf8(signs[row]), row == 0, pressedFace);
    }
    Button(&window, RowRect(200, 32, 0), QStringLiteral("\u00B1"), false, pressedFace);
    PictureButton(&window, RowRect(200, 32, 1), QStringLiteral(":/GlyphSoundEnabled"), 28,
                  pressedFace);
    PictureButton(&window, RowRect(200, 32, 2), QStringLiteral(":/GlyphScoresEnabled"), 19,
                  pressedFace);
    PictureButton(&window, RowRect(200, 32, 3), QStringLiteral(":/GlyphSettings"), 28, pressedFace);

    constexpr std::array<std::pair<const char*, Place>, 13> keys = {{
        {"1", {348, 8, 32, 32}},
        {"2", {388, 8, 32, 32}},
        {"3", {428, 8, 32, 32}},
        {"4", {348, 48, 32, 32}},
        {"5", {388, 48, 32, 32}},
        {"6", {428, 48, 32, 32}},
        {"7", {348, 88, 32, 32}},
        {"8", {388, 88, 32, 32}},
        {"9", {428, 88, 32, 32}},
        {"0", {388, 128, 32, 32}},
        {"-", {348, 128, 32, 32}},
        {"<-", {428, 128, 32, 32}},
        {"ENTER", {348, 168, 111, 32}},
    }};
    for (const auto& [caption, place] : keys) {
        auto* key = new QPushButton(QString::fromLatin1(caption), &window);
        key->setGeometry(place.Left, place.Top, place.Width, place.Height);
        if (key->text() == QLatin1String("<-")) {
            key->setFont(
                Font(QStringLiteral("Courier New"), QFont::TypeWriter, BackspaceFontPixels));
        }
    }

    auto* line = new QFrame(&window);
    line->setGeometry(124, 123, 68, 2);
    line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    line->setLineWidth(1);

    result->setFocus();
    window.show();
    return QApplication::exec();
}
