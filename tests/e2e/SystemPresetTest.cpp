#include "FreshSettings.h"
#include "ProgramCopy.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTest>

#include <utility>

namespace {

// The window's size, and its settings panel below the exercise row, in window pixels: the
// range, operation and switch buttons, the empty score board and the keypad. The exercise row
// above holds random numbers and a blinking caret.
constexpr QSize WindowSize(467, 207);
constexpr int PanelTop = 44;

// A class's preset: subtraction beside addition, up to 100, negative numbers, the window at
// 100, 60, and an entry of the school's own.
const QByteArray Preset = "[General]\r\nOperandRange=99\r\nResultRange=100\r\nSubEnabled=1\r\n"
                          "NegEnabled=1\r\n[FormMain]\r\nLeft=100\r\nTop=60\r\n"
                          "[School]\r\nRoom=12\r\n";
const QByteArray FixedPreset = Preset + "[Preset]\r\nFixed=1\r\n";

// The fresh file with the preset's values.
QByteArray WithPresetValues(const QByteArray& left, const QByteArray& top) {
    QByteArray file = FreshSettings;
    file.replace("OperandRange=9\r\n", "OperandRange=99\r\n");
    file.replace("ResultRange=10\r\n", "ResultRange=100\r\n");
    file.replace("SubEnabled=0", "SubEnabled=1");
    file.replace("NegEnabled=0", "NegEnabled=1");
    file.replace("Left=24\r\nTop=24", "Left=" + left + "\r\nTop=" + top);
    return file;
}

bool WriteFile(const QString& path, const QByteArray& content) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// An administrator's preset below a private XDG_CONFIG_DIRS, met by the real program: the
// learner sees its buttons pressed, and the first close saves its values.
class SystemPresetTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QString error;
        QVERIFY2(x_.Start(error), qPrintable(error));

        // What the preset's buttons look like pressed: its values in the learner's own file.
        Installation own(x_);
        own.WriteSettings(WithPresetValues("24", "24"));
        QVERIFY(own.Start());
        pressed_ = SettledPanel(own);
        QCOMPARE(own.Terminate(), 0);
        // And the built-in start, from which they must differ for the test to see anything.
        Installation fresh(x_);
        QVERIFY(fresh.Start());
        const QImage builtIn = SettledPanel(fresh);
        QCOMPARE(fresh.Terminate(), 0);
        QVERIFY(!pressed_.isNull() && !builtIn.isNull());
        QVERIFY(pressed_ != builtIn);
    }

    // The first start of a learner who has no settings file. Of the folders in XDG_CONFIG_DIRS
    // a relative one, which leads to a preset of the built-in values in the folder the program
    // starts in, and one without a preset are passed by.
    void firstStartShowsThePreset() {
        Installation app(x_);
        const QString presetFile =
            app.SystemConfigFolder() + QStringLiteral("/Quorvane/kopfquiz/kopfquiz.ini");
        QVERIFY(WriteFile(presetFile, Preset));
        QVERIFY(WriteFile(app.AppFolder() + QStringLiteral("/Quorvane/kopfquiz/kopfquiz.ini"),
                          FreshSettings));
        app.StartIn(app.AppFolder());
        app.Set(QStringLiteral("XDG_CONFIG_DIRS"), QStringLiteral(".:") + app.AppFolder() +
                                                       QStringLiteral("/none:") +
                                                       app.SystemConfigFolder());
        QVERIFY(app.Start());

        QCOMPARE(SettledPanel(app), pressed_);
        QCOMPARE(x_.Geometry(app.MainWindow()).topLeft(), QPoint(100, 60));
        QCOMPARE(app.Terminate(), 0);
        QCOMPARE(app.ReadSettings(), WithPresetValues("100", "60"));
        QCOMPARE(ReadFile(presetFile), Preset);
    }

    // A shared class account: the fixed preset holds over what the last child left, the window
    // stays where that file puts it, and the file keeps what else it holds.
    void fixedPresetHoldsOverTheLearnersFile() {
        Installation app(x_);
        const QString presetFile =
            app.SystemConfigFolder() + QStringLiteral("/Quorvane/kopfquiz/kopfquiz.ini");
        QVERIFY(WriteFile(presetFile, FixedPreset));
        QByteArray left = FreshSettings;
        left.replace("MulEnabled=0", "MulEnabled=1");
        left.replace("Left=24\r\nTop=24", "Left=200\r\nTop=120");
        left += "[Other]\r\nKept=yes\r\n\r\n";
        app.WriteSettings(left);
        QVERIFY(app.Start());

        QCOMPARE(SettledPanel(app), pressed_);
        QCOMPARE(x_.Geometry(app.MainWindow()).topLeft(), QPoint(200, 120));
        QCOMPARE(app.Terminate(), 0);
        QCOMPARE(app.ReadSettings(),
                 WithPresetValues("200", "120") + "[Other]\r\nKept=yes\r\n\r\n");
        QCOMPARE(ReadFile(presetFile), FixedPreset);
    }

private:
    // The settings panel once the window has been drawn and stays as it is; null when the
    // window did not appear or did not settle.
    QImage SettledPanel(const Installation& app) const {
        const QString window = app.MainWindow();
        if (window.isEmpty()) {
            return {};
        }
        const QRect geometry = x_.Geometry(window);
        if (geometry.size() != WindowSize) {
            return {};
        }
        const QRect panel(geometry.left(), geometry.top() + PanelTop, WindowSize.width(),
                          WindowSize.height() - PanelTop);
        // The pointer in the screen's corner, left of and above every window of this test: a
        // button under it would be drawn hovered.
        x_.Xdotool({QStringLiteral("mousemove"), QStringLiteral("0"), QStringLiteral("0")});
        QImage previous;
        for (int look = 0; look < 50; ++look) {
            QImage now = x_.Screenshot().copy(panel);
            if (!now.isNull() && now == previous) {
                return now;
            }
            previous = std::move(now);
            QTest::qWait(100);
        }
        return {};
    }

    PrivateXServer x_;
    QImage pressed_;
};

QTEST_GUILESS_MAIN(SystemPresetTest)
#include "SystemPresetTest.moc"
