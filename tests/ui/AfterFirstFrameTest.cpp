#include "AfterFirstFrame.h"

#include <QPaintEvent>
#include <QPainter>
#include <QTest>
#include <QWidget>

namespace {

// A window with one control that notes how many times the action had run when each of them
// was painted.
class PaintLog final : public QWidget {
public:
    struct Child final : QWidget {
        explicit Child(PaintLog& log) : QWidget(&log), log_(log) { setGeometry(10, 10, 50, 20); }
        void paintEvent(QPaintEvent*) override { log_.childPaints.append(log_.actions); }
        PaintLog& log_;
    };

    PaintLog() : child(*this) { resize(200, 100); }
    void paintEvent(QPaintEvent*) override { windowPaints.append(actions); }

    int actions = 0;
    QList<int> windowPaints;
    QList<int> childPaints;
    Child child;
};

} // namespace

class AfterFirstFrameTest : public QObject {
    Q_OBJECT

private slots:
    // The action follows the whole first frame, the window's controls included, and runs once.
    void runsOnceAfterTheFirstFrame() {
        PaintLog window;
        RunAfterFirstFrame(window, [&window] { ++window.actions; });
        QCoreApplication::processEvents();
        QCOMPARE(window.actions, 0);

        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_COMPARE(window.actions, 1);
        QVERIFY(!window.windowPaints.isEmpty());
        QCOMPARE(window.windowPaints.first(), 0);
        QVERIFY(!window.childPaints.isEmpty());
        QCOMPARE(window.childPaints.first(), 0);

        window.repaint();
        window.hide();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::qWait(50);
        QCOMPARE(window.actions, 1);
    }
};

QTEST_MAIN(AfterFirstFrameTest)
#include "AfterFirstFrameTest.moc"
