#include "SpeedButton.h"

#include <QAccessible>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

namespace {

// The button's action, as a screen reader runs it.
void RunAction(SpeedButton* button, const QString& action) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
    QVERIFY(accessible != nullptr);
    QVERIFY(accessible->actionInterface() != nullptr);
    QVERIFY(accessible->actionInterface()->actionNames().contains(action));
    accessible->actionInterface()->doAction(action);
}

} // namespace

class SpeedButtonAccessibleTest : public QObject {
    Q_OBJECT

private slots:
    // Every action clicks, as the mouse does: the handler runs, an exclusive group keeps one
    // button pressed, a toggle flips.
    void actionClicksTheButton_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("exclusive");
        QTest::addColumn<bool>("firstDownBefore");
        QTest::addColumn<bool>("firstDownAfter");
        QTest::addColumn<bool>("secondDownAfter");

        for (const QString& action : {QAccessibleActionInterface::pressAction(),
                                      QAccessibleActionInterface::toggleAction()}) {
            const QByteArray name = action.toLatin1();
            QTest::newRow(name + ": toggle on") << action << false << false << true << false;
            QTest::newRow(name + ": toggle off") << action << false << true << false << false;
            QTest::newRow(name + ": exclusive, released")
                << action << true << false << true << false;
            QTest::newRow(name + ": exclusive, pressed stays")
                << action << true << true << true << false;
        }
    }
    void actionClicksTheButton() {
        QFETCH(QString, action);
        QFETCH(bool, exclusive);
        QFETCH(bool, firstDownBefore);
        QFETCH(bool, firstDownAfter);
        QFETCH(bool, secondDownAfter);

        QWidget parent;
        // Alone in its group when it toggles; sharing the group with the second otherwise.
        auto* first = new SpeedButton(&parent, 1, !exclusive, 1);
        auto* second = new SpeedButton(&parent, exclusive ? 1 : 2, !exclusive, 2);
        if (exclusive && !firstDownBefore) {
            second->SetDown(true);
        }
        first->SetDown(firstDownBefore);
        parent.show();
        QSignalSpy clicks(first, &SpeedButton::clicked);

        RunAction(first, action);

        QCOMPARE(clicks.size(), 1);
        QCOMPARE(first->Down(), firstDownAfter);
        QCOMPARE(second->Down(), secondDownAfter);
    }

    // A disabled window takes no click from the reader either, and neither does a hidden
    // button, as the settings are when put away: the mouse cannot reach them then.
    void unreachableButtonIgnoresTheAction_data() {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("hidden");
        QTest::newRow("window disabled") << false << false;
        QTest::newRow("button hidden") << true << true;
    }
    void unreachableButtonIgnoresTheAction() {
        QFETCH(bool, enabled);
        QFETCH(bool, hidden);
        QWidget parent;
        auto* button = new SpeedButton(&parent, 1, true, 1);
        parent.setEnabled(enabled);
        button->setHidden(hidden);
        parent.show();
        QSignalSpy clicks(button, &SpeedButton::clicked);

        RunAction(button, QAccessibleActionInterface::toggleAction());

        QCOMPARE(clicks.size(), 0);
        QVERIFY(!button->Down());
    }

    // The reader is told a toggle that the keyboard can reach and whether it is pressed, in
    // step with the button.
    void stateFollowsTheButton() {
        QWidget parent;
        auto* button = new SpeedButton(&parent, 1, true, 1);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
        QCOMPARE(accessible->role(), QAccessible::CheckBox);
        QVERIFY(accessible->state().checkable);
        QVERIFY(accessible->state().focusable);
        QVERIFY(!accessible->state().checked);
        button->SetDown(true);
        QVERIFY(accessible->state().checked);
    }
};

QTEST_MAIN(SpeedButtonAccessibleTest)
#include "SpeedButtonAccessibleTest.moc"
