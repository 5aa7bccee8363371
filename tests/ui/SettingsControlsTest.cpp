/*
 * Drives the main form through its settings controls: the range buttons, operation buttons,
 * switches and operator sign menus. It checks the resulting settings, which buttons are down and
 * whether a new exercise was drawn. Each test may write settings text before FormFixture::Create
 * builds the form. It then clicks buttons, triggers menu actions or opens menus, and reads the
 * state back through CurrentPractice().State().
 */
#include "FormFixture.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTimer>

namespace {

// The value is padded to four digits, so (true, 19) names SpeedButtonOperandRange0019.
SpeedButton* RangeButton(const FormFixture& fixture, bool operand, int value) {
    return fixture.Named<SpeedButton>(
        QStringLiteral("SpeedButton%1Range%2")
            .arg(operand ? QLatin1String("Operand") : QLatin1String("Result"))
            .arg(value, 4, 10, QLatin1Char('0')));
}

// Produces INI text with CRLF line ends, meant for WriteSettings before the form is created.
QByteArray RangeSettings(int operandRange, int resultRange) {
    return QStringLiteral("[General]\r\nOperandRange=%1\r\nResultRange=%2\r\n")
        .arg(operandRange)
        .arg(resultRange)
        .toLatin1();
}

// Returns the first checked action, or null when none is checked.
QAction* CheckedItem(QMenu* menu) {
    for (QAction* item : menu->actions()) {
        if (item->isChecked()) {
            return item;
        }
    }
    return nullptr;
}

// The item marked in the operation's sign menu as the menu opens on its button's right click.
QAction* MarkedOnOpening(const QWidget& window, int32_t operation) {
    QMenu* menu = SignMenuOf(window, operation);
    // QPointer turns null if the action is destroyed before it is returned.
    QPointer<QAction> marked;
    bool opened = false;
    // The timer is queued before the request is emitted, so it fires from the next event loop that
    // runs. If the menu is showing by then, it records the checked item and closes the menu. If it
    // never saw the menu open, qFatal stops the test process.
    QTimer::singleShot(0, menu, [&] {
        opened = menu->isVisible();
        marked = CheckedItem(menu);
        menu->close();
    });
    emit OperatorButtonOf(window, operation)->customContextMenuRequested(QPoint(4, 4));
    if (!opened) {
        qFatal("the sign menu did not open");
    }
    return marked;
}

} // namespace

class SettingsControlsTest : public QObject {
    Q_OBJECT

private slots:
    void rangeColumnsMoveEachOtherAlong_data() {
        QTest::addColumn<int>("operandBefore");
        QTest::addColumn<int>("resultBefore");
        QTest::addColumn<bool>("clickOperand");
        QTest::addColumn<int>("clicked");
        QTest::addColumn<int>("operandAfter");
        QTest::addColumn<int>("resultAfter");

        // The rule itself is checked case by case without a window; here the buttons follow it.
        QTest::newRow("operand 99 over result 20") << 19 << 20 << true << 99 << 99 << 100;
        QTest::newRow("result 10 under operand 999") << 999 << 1000 << false << 10 << 9 << 10;
        QTest::newRow("operand 19 under result 100") << 9 << 100 << true << 19 << 19 << 100;
        QTest::newRow("stored result 5, operand 9") << 9 << 5 << true << 9 << 9 << 20;
    }

    void rangeColumnsMoveEachOtherAlong() {
        QFETCH(int, operandBefore);
        QFETCH(int, resultBefore);
        QFETCH(bool, clickOperand);
        QFETCH(int, clicked);
        QFETCH(int, operandAfter);
        QFETCH(int, resultAfter);

        FormFixture fixture;
        fixture.WriteSettings(RangeSettings(operandBefore, resultBefore));
        TFormMain& form = fixture.Create();
        // This is the pair before the click; every range click in these rows must draw a different
        // one.
        const auto previous = std::pair(form.CurrentPractice().State().Current.Operand1,
                                        form.CurrentPractice().State().Current.Operand2);
        fixture.Click(RangeButton(fixture, clickOperand, clicked));

        QCOMPARE(form.CurrentPractice().State().Settings.OperandRange, operandAfter);
        QCOMPARE(form.CurrentPractice().State().Settings.ResultRange, resultAfter);
        QVERIFY(RangeButton(fixture, true, operandAfter)->Down());
        QVERIFY(RangeButton(fixture, false, resultAfter)->Down());
        // Exactly one button of each column is pressed, however many the column holds.
        for (SpeedButton* button : RangeButtonsOf(form, OperandRangeColumn)) {
            QCOMPARE(button->Down(), button->Tag() == operandAfter);
        }
        for (SpeedButton* button : RangeButtonsOf(form, ResultRangeColumn)) {
            QCOMPARE(button->Down(), button->Tag() == resultAfter);
        }
        QVERIFY(std::pair(form.CurrentPractice().State().Current.Operand1,
                          form.CurrentPractice().State().Current.Operand2) != previous);
    }

    void clickOnThePressedRangeGivesANewPair() {
        FormFixture fixture;
        fixture.WriteSettings(RangeSettings(19, 20));
        TFormMain& form = fixture.Create();
        // Clicking the pressed button twenty times leaves both ranges as they were, yet each click
        // must give an exercise different from the one before.
        for (int i = 0; i < 20; ++i) {
            const QString before = fixture.Exercise();
            fixture.Click(fixture.Named<SpeedButton>("SpeedButtonOperandRange0019"));
            QVERIFY(fixture.Named<SpeedButton>("SpeedButtonOperandRange0019")->Down());
            QCOMPARE(form.CurrentPractice().State().Settings.OperandRange, 19);
            QCOMPARE(form.CurrentPractice().State().Settings.ResultRange, 20);
            QVERIFY(fixture.Exercise() != before);
        }
    }

    void rangeClickLeavesTheTypedAnswer() {
        FormFixture fixture;
        TFormMain& form = fixture.Create();
        fixture.Type(QStringLiteral("42"));
        // The range click must not clear the typed 42.
        fixture.Click(fixture.Named<SpeedButton>("SpeedButtonOperandRange0099"));
        QCOMPARE(ResultEditOf(form)->text(), QStringLiteral("42"));
    }

    void theLastOperatorCannotBeReleased() {
        FormFixture fixture;
        TFormMain& form = fixture.Create();
        const QString exercise = fixture.Exercise();
        // On a fresh form Add stays down and enabled and the exercise is unchanged, so this click
        // is refused without drawing a new pair.
        fixture.Click(fixture.Named<SpeedButton>("SpeedButtonOperatorAdd"));
        QVERIFY(fixture.Named<SpeedButton>("SpeedButtonOperatorAdd")->Down());
        QVERIFY(form.CurrentPractice().State().Settings.AddEnabled);
        QCOMPARE(fixture.Exercise(), exercise);
    }

    void operatorClicksTakeAllFourFlags() {
        FormFixture fixture;
        TFormMain& form = fixture.Create();
        // Enabling Sub first leaves two operations on, so releasing Add is allowed. That release
        // draws a new exercise whose label is "-".
        fixture.Click(fixture.Named<SpeedButton>("SpeedButtonOperatorSub"));
        QVERIFY(form.CurrentPractice().State().Settings.AddEnabled &&
                form.CurrentPractice().State().Settings.SubEnabled);
        const QString exercise = fixture.Exercise();
        fixture.Click(fixture.Named<SpeedButton>("SpeedButtonOperatorAdd"));
        QVERIFY(!form.CurrentPractice().State().Settings.AddEnabled &&
                form.CurrentPractice().State().Settings.SubEnabled);
        QVERIFY(!fixture.Named<SpeedButton>("SpeedButtonOperatorAdd")->Down());
        QVERIFY(fixture.Exercise() != exercise);
        QCOMPARE(OperatorLabelOf(form)->text(), QStringLiteral("-"));
    }

    void negativeNumbersButtonGivesANewExerciseAndSoundButtonDoesNot() {
        FormFixture fixture;
        fixture.AddCorrectAndIncorrectSounds();
        TFormMain& form = fixture.Create();
        QString exercise = fixture.Exercise();
        fixture.Click(SwitchButtonOf(form, SwitchNegEnabled));
        QVERIFY(form.CurrentPractice().State().Settings.NegEnabled);
        QVERIFY(fixture.Exercise() != exercise);

        exercise = fixture.Exercise();
        // The lock drops left presses, so it is cleared by hand before the sound click. The sound
        // switch must change its setting without drawing a new exercise.
        form.CurrentPractice().State().InputLocked = false;
        fixture.Click(SwitchButtonOf(form, SwitchSoundEnabled));
        QVERIFY(!form.CurrentPractice().State().Settings.SoundEnabled);
        QCOMPARE(fixture.Exercise(), exercise);
    }

    void soundButtonLiftsTheLock() {
        FormFixture fixture;
        fixture.AddCorrectAndIncorrectSounds();
        TFormMain& form = fixture.Create();
        // The lock is set before a direct click(), so the handler runs even though the lock is on.
        form.CurrentPractice().State().InputLocked = true;
        // The lock drops left presses; the handler itself must still clear it.
        SwitchButtonOf(form, SwitchSoundEnabled)->click();
        QVERIFY(!form.CurrentPractice().State().InputLocked);
    }

    void menusMarkTheCurrentSign() {
        FormFixture fixture;
        // Only the division sign is stored, so multiplication opens with its dot item marked and
        // division with the slash.
        fixture.WriteSettings("[General]\r\nOperatorCharDiv=/\r\n");
        TFormMain& form = fixture.Create();
        QCOMPARE(MarkedOnOpening(form, OperationMul),
                 fixture.Named<QAction>("PopupMenuOperatorCharMulDot"));
        QCOMPARE(MarkedOnOpening(form, OperationDiv),
                 fixture.Named<QAction>("PopupMenuOperatorCharDivSlash"));

        // Triggering an action moves the mark; the menu is opened again to see it.
        fixture.Named<QAction>("PopupMenuOperatorCharMulCross")->trigger();
        QCOMPARE(MarkedOnOpening(form, OperationMul),
                 fixture.Named<QAction>("PopupMenuOperatorCharMulCross"));
        fixture.Named<QAction>("PopupMenuOperatorCharDivDivideBy")->trigger();
        QCOMPARE(MarkedOnOpening(form, OperationDiv),
                 fixture.Named<QAction>("PopupMenuOperatorCharDivDivideBy"));
    }

    void signChangeRelabelsTheExerciseOnScreen() {
        FormFixture fixture;
        TFormMain& form = fixture.Create();
        // The exercise is put on screen with another sign in its label, so the trigger has a shown
        // sign to replace.
        fixture.PutExercise(OperationMul, 6, 7);
        OperatorLabelOf(form)->setText(QString(QChar(0xB7)));

        fixture.Named<QAction>("PopupMenuOperatorCharMulCross")->trigger();
        // The setting keeps the sign as one char, and the button shows it as the code point of the
        // same value.
        QCOMPARE(form.CurrentPractice().State().Settings.OperatorCharMul, '\xD7');
        QCOMPARE(fixture.Named<SpeedButton>("SpeedButtonOperatorMul")->text(),
                 QString(QChar(0xD7)));
        QCOMPARE(fixture.Exercise(), QString("6 \u00D7 7"));

        // Changing the division sign updates its button and setting but leaves the multiplication
        // on screen as it was.
        fixture.Named<QAction>("PopupMenuOperatorCharDivSlash")->trigger();
        QCOMPARE(form.CurrentPractice().State().Settings.OperatorCharDiv, '/');
        QCOMPARE(fixture.Named<SpeedButton>("SpeedButtonOperatorDiv")->text(), QStringLiteral("/"));
        QCOMPARE(fixture.Exercise(), QString("6 \u00D7 7"));
    }

    void nextExerciseUsesTheNewSign() {
        FormFixture fixture;
        // With Add off and Mul on, the asterisk is chosen first. The negative-numbers switch then
        // draws a new exercise, whose label must show the new sign.
        fixture.WriteSettings("[General]\r\nAddEnabled=0\r\nMulEnabled=1\r\n");
        TFormMain& form = fixture.Create();
        fixture.Named<QAction>("PopupMenuOperatorCharMulAsterisk")->trigger();
        fixture.Click(SwitchButtonOf(form, SwitchNegEnabled));
        QCOMPARE(OperatorLabelOf(form)->text(), QStringLiteral("*"));
    }
};

QTEST_MAIN(SettingsControlsTest)
#include "SettingsControlsTest.moc"
