/*
 * Checks which events InputLockFilter drops while the practice is locked after a sound. Each row
 * installs the filter on the application over a stub gate and a recording result field, sends one
 * synthetic event to the field or to another widget, and reads the recorder's count to see whether
 * the event got through. Gate turns its flag into the AfterSound or Ready phase and lets
 * AnswerInput decide. The rows expect locked left presses anywhere and keys aimed at the result
 * field to be dropped, and locked right presses, releases, double clicks and keys for other
 * widgets to pass. Nothing is dropped while unlocked.
 */
#include "InputLockFilter.h"

#include "InputGate.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

namespace {

// Counts what reaches it.
class Recorder final : public QWidget {
public:
    using QWidget::QWidget;
    // Goes up by one for each press, release, double click or key press that reaches the widget;
    // the test expects 0 or 1.
    int received = 0;

protected:
    void mousePressEvent(QMouseEvent*) override { ++received; }
    void mouseReleaseEvent(QMouseEvent*) override { ++received; }
    void mouseDoubleClickEvent(QMouseEvent*) override { ++received; }
    void keyPressEvent(QKeyEvent*) override { ++received; }
};

std::unique_ptr<QEvent> MakeEvent(const QString& kind) {
    // One point serves as both the local and the scene position; the recorders ignore where the
    // event lands.
    const QPointF at(2, 2);
    if (kind == QLatin1String("key")) {
        return std::make_unique<QKeyEvent>(QEvent::KeyPress, Qt::Key_5, Qt::NoModifier,
                                           QStringLiteral("5"));
    }
    // A kind that is neither a release nor a double click becomes a press, so "left press" and
    // "right press" differ only in the button.
    const QEvent::Type type = kind == QLatin1String("left release")   ? QEvent::MouseButtonRelease
                              : kind == QLatin1String("double click") ? QEvent::MouseButtonDblClick
                                                                      : QEvent::MouseButtonPress;
    const Qt::MouseButton button =
        kind == QLatin1String("right press") ? Qt::RightButton : Qt::LeftButton;
    // After a release no button is held; for a press or a double click the same button is reported
    // as held.
    return std::make_unique<QMouseEvent>(type, at, at, button,
                                         type == QEvent::MouseButtonRelease ? Qt::NoButton : button,
                                         Qt::NoModifier);
}

// The practice in the lock after a sound, or ready.
struct Gate final : InputGate {
    InputAnswer Answer(LearnerInput input) const override {
        // With locked false the phase is Ready, which is why the unlocked rows expect every event
        // to be delivered.
        return AnswerInput(locked ? PracticePhase::AfterSound : PracticePhase::Ready, input);
    }
    bool locked = false;
};

} // namespace

class InputLockFilterTest : public QObject {
    Q_OBJECT

private slots:
    void dropsOnlyWhatTheLockCovers_data() {
        QTest::addColumn<bool>("locked");
        QTest::addColumn<bool>("toResultField");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("delivered");

        QTest::newRow("locked left press on a button") << true << false << "left press" << false;
        QTest::newRow("locked left press on the field") << true << true << "left press" << false;
        QTest::newRow("locked key for the field") << true << true << "key" << false;
        QTest::newRow("locked key for a keypad button") << true << false << "key" << true;
        QTest::newRow("locked right press") << true << false << "right press" << true;
        QTest::newRow("locked release") << true << false << "left release" << true;
        QTest::newRow("locked double click") << true << false << "double click" << true;
        QTest::newRow("unlocked left press") << false << false << "left press" << true;
        QTest::newRow("unlocked key for the field") << false << true << "key" << true;
    }

    void dropsOnlyWhatTheLockCovers() {
        QFETCH(bool, locked);
        QFETCH(bool, toResultField);
        QFETCH(QString, kind);
        QFETCH(bool, delivered);

        Gate gate;
        gate.locked = locked;
        QWidget window;
        Recorder resultField(&window);
        Recorder button(&window);
        // The filter is given the result field, so it can tell keys aimed at the field from keys
        // aimed at other widgets.
        InputLockFilter filter(nullptr, gate, resultField);
        // Installed on the application, the filter sees the event before the target's own handler
        // does, whichever widget is the target.
        qApp->installEventFilter(&filter);

        Recorder& target = toResultField ? resultField : button;
        const auto event = MakeEvent(kind);
        // sendEvent runs the application filters and then the handler synchronously, so the count
        // is final when the filter is removed on the next line.
        QApplication::sendEvent(&target, event.get());
        qApp->removeEventFilter(&filter);

        QCOMPARE(target.received, delivered ? 1 : 0);
    }
};

QTEST_MAIN(InputLockFilterTest)
#include "InputLockFilterTest.moc"
