/*
 * Checks PlatformTellsWindowPosition against platform plugin names: X11 and offscreen report a
 * window position, and every Wayland variant does not. QTEST_APPLESS_MAIN runs the test without an
 * application object, so the function gets only the name.
 */
#include "WindowPositionSource.h"

#include <QTest>

class WindowPositionSourceTest : public QObject {
    Q_OBJECT

private slots:
    // Each row pairs a platform name with the expected answer. The three Wayland rows show that
    // suffixed names count as Wayland too.
    void waylandPlatformsCannotTell_data() {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<bool>("tells");
        QTest::newRow("X11") << "xcb" << true;
        QTest::newRow("offscreen") << "offscreen" << true;
        QTest::newRow("Wayland") << "wayland" << false;
        QTest::newRow("Wayland through EGL") << "wayland-egl" << false;
        QTest::newRow("Wayland on Broadcom") << "wayland-brcm" << false;
    }

    void waylandPlatformsCannotTell() {
        QFETCH(QString, platform);
        QFETCH(bool, tells);
        QCOMPARE(PlatformTellsWindowPosition(platform), tells);
    }
};

QTEST_APPLESS_MAIN(WindowPositionSourceTest)
#include "WindowPositionSourceTest.moc"
