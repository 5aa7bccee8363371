#include "FormFixture.h"
#include "SpokenNotice.h"

#include <QAccessible>
#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <QTimer>

namespace {

SpeedButton* RangeButton(const QWidget& form, bool operand, int value) {
    const RangeColumn& column = operand ? OperandRangeColumn : ResultRangeColumn;
    const auto row = std::ranges::find(column.Values, value) - column.Values.begin();
    return RangeButtonsOf(form, column).at(row);
}

SpokenNotice* NoticeOf(const QWidget& form) {
    return ChildNamed<SpokenNotice>(form, QStringLiteral("NoticeSpoken"));
}

// Addition only, sound off: nothing of a sound's timing comes between what is told.
QByteArray Settings(int operandRange, int resultRange) {
    return QStringLiteral("[General]\r\nOperandRange=%1\r\nResultRange=%2\r\nAddEnabled=1\r\n"
                          "SubEnabled=0\r\nMulEnabled=0\r\nDivEnabled=0\r\nSoundEnabled=0\r\n")
        .arg(operandRange)
        .arg(resultRange)
        .toLatin1();
}

} // namespace

// What a screen reader is told without being asked, and how the settings buttons present
// themselves to it.
class SpokenWordsTest : public QObject {
    Q_OBJECT

private slots:
    // Each Enter is told once, as one sentence; a right answer's sentence ends with the next
    // exercise.
    void answerIsToldWithWhatFollows_data() {
        QTest::addColumn<int>("offset"); // from the right result; -1 for an empty Enter
        QTest::addColumn<QString>("verdict");
        QTest::addColumn<bool>("nextExercise");

        QTest::newRow("right") << 0 << "richtig" << true;
        QTest::newRow("wrong") << 1 << "falsch" << false;
        QTest::newRow("empty") << -1 << "ERROR: keine Antwort" << false;
    }
    void answerIsToldWithWhatFollows() {
        QFETCH(int, offset);
        QFETCH(QString, verdict);
        QFETCH(bool, nextExercise);

        FormFixture fixture;
        fixture.WriteSettings(Settings(9, 10));
        TFormMain& form = fixture.Create();
        QSignalSpy told(NoticeOf(form), &SpokenNotice::Announced);
        if (offset >= 0) {
            fixture.Type(QString::number(Operand1Of(form)->text().toInt() +
                                         Operand2Of(form)->text().toInt() + offset));
        }
        fixture.Enter();

        QTRY_COMPARE(told.size(), 1);
        const QString exercise =
            Operand1Of(form)->text() + QStringLiteral(" plus ") + Operand2Of(form)->text();
        QCOMPARE(told.front().front().toString(),
                 nextExercise ? verdict + QStringLiteral(". ") + exercise : verdict);
        QTest::qWait(50);
        QCOMPARE(told.size(), 1);
    }

    // The score board's line tells the series it shows, renewed with each verdict.
    void boardTellsTheSeries() {
        FormFixture fixture;
        fixture.WriteSettings(Settings(9, 10));
        TFormMain& form = fixture.Create();
        QCOMPARE(SeparatorOf(form)->accessibleName(),
                 QStringLiteral("Punktetafel: 0 richtig, 0 falsch"));
        const QStringList told{QStringLiteral("Punktetafel: 1 richtig, 0 falsch"),
                               QStringLiteral("Punktetafel: 1 richtig, 1 falsch"),
                               QStringLiteral("Punktetafel: 2 richtig, 1 falsch")};
        for (int answer = 0; answer < told.size(); ++answer) {
            const int sum = Operand1Of(form)->text().toInt() + Operand2Of(form)->text().toInt();
            fixture.Type(QString::number(answer == 1 ? sum + 1 : sum));
            fixture.Enter();
            QCOMPARE(SeparatorOf(form)->accessibleName(), told[answer]);
        }
    }

    // A range choice is told with the other range it moved, then the new exercise.
    void rangeChoiceIsToldWithTheMovedRange_data() {
        QTest::addColumn<int>("operandBefore");
        QTest::addColumn<int>("resultBefore");
        QTest::addColumn<bool>("operandClicked");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("moved");

        QTest::newRow("operand 99 moves the result")
            << 9 << 10 << true << 99 << "Ergebnisbereich bis 100. ";
        QTest::newRow("result 10 moves the operand")
            << 99 << 100 << false << 10 << "Operandenbereich bis 9. ";
        QTest::newRow("nothing moves") << 9 << 10 << true << 9 << "";
    }
    void rangeChoiceIsToldWithTheMovedRange() {
        QFETCH(int, operandBefore);
        QFETCH(int, resultBefore);
        QFETCH(bool, operandClicked);
        QFETCH(int, value);
        QFETCH(QString, moved);

        FormFixture fixture;
        fixture.WriteSettings(Settings(operandBefore, resultBefore));
        TFormMain& form = fixture.Create();
        QSignalSpy told(NoticeOf(form), &SpokenNotice::Announced);
        fixture.Click(RangeButton(form, operandClicked, value));

        QTRY_COMPARE(told.size(), 1);
        QCOMPARE(told.front().front().toString(), moved + Operand1Of(form)->text() +
                                                      QStringLiteral(" plus ") +
                                                      Operand2Of(form)->text());
    }

    // The chosen sign is confirmed, the button's name carries it, and the exercise on screen,
    // which keeps its numbers, is not told again.
    void chosenSignIsConfirmed() {
        FormFixture fixture;
        fixture.WriteSettings(Settings(9, 10));
        TFormMain& form = fixture.Create();
        QSignalSpy told(NoticeOf(form), &SpokenNotice::Announced);
        for (QAction* item : SignMenuOf(form, OperationMul)->actions()) {
            if (item->text() == QStringLiteral("\u00D7")) {
                item->trigger();
            }
        }

        QTRY_COMPARE(told.size(), 1);
        QCOMPARE(told.front().front().toString(),
                 QStringLiteral("Zeichen f\u00FCr Multiplikation: \u00D7"));
        QCOMPARE(OperatorButtonOf(form, OperationMul)->accessibleName(),
                 QStringLiteral("Multiplikation, Zeichen \u00D7"));
        QCOMPARE(OperatorButtonOf(form, OperationDiv)->accessibleName(),
                 QStringLiteral("Division, Zeichen :"));
    }

    // A sign menu is named for its operation, opens on the current sign, highlighted, and its
    // name is told as it opens, before that sign is heard. While it is open the window does not
    // count as active, so that its losing the keyboard is not taken for its activation.
    void signMenuOpensOnTheCurrentSign_data() {
        QTest::addColumn<int>("menu");
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("current");

        QTest::newRow("multiplication, default")
            << 0 << QByteArray() << "Zeichen f\u00FCr Multiplikation"
            << "\u00B7";
        QTest::newRow("division, chosen")
            << 1 << QByteArray("OperatorCharDiv=\xF7\r\n") << "Zeichen f\u00FCr Division"
            << "\u00F7";
    }
    void signMenuOpensOnTheCurrentSign() {
        QFETCH(int, menu);
        QFETCH(QByteArray, stored);
        QFETCH(QString, name);
        QFETCH(QString, current);

        FormFixture fixture;
        fixture.WriteSettings(Settings(9, 10) + stored);
        TFormMain& form = fixture.Create();
        QMenu* control = SignMenuOf(form, SignMenus.at(size_t(menu)).Operation);
        QCOMPARE(control->accessibleName(), name);

        // The window is the active one for a screen reader until the menu takes the keyboard,
        // and again once it is closed.
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&form);
        QVERIFY(window->state().active);

        QSignalSpy told(NoticeOf(form), &SpokenNotice::Announced);
        QString active;
        qsizetype toldBeforeActive = -1;
        bool windowActiveInMenu = true;
        QTimer::singleShot(0, &form, [&] {
            // The menu's own loop runs the highlighting it was asked for, then this look.
            QTimer::singleShot(0, &form, [&] {
                active = control->activeAction() != nullptr ? control->activeAction()->text()
                                                            : QStringLiteral("none");
                toldBeforeActive = told.size();
                windowActiveInMenu = window->state().active;
                control->close();
            });
        });
        SpeedButton* button = OperatorButtonOf(form, SignMenus.at(size_t(menu)).Operation);
        emit button->customContextMenuRequested(QPoint(1, 1));
        QCOMPARE(active, current);
        QCOMPARE(toldBeforeActive, 1);
        QCOMPARE(told.front().front().toString(), name);
        QVERIFY(!windowActiveInMenu);
        QVERIFY(window->state().active);
    }

    // The range buttons are radio buttons, gathered four to a group that stands once among the
    // window's children; the switches stay check boxes.
    void rangeButtonsAreRadioButtonsOfAGroup_data() {
        QTest::addColumn<bool>("operand");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("group");

        QTest::newRow("first operand range")
            << true << int(OperandRangeValues[0]) << 0 << "Operandenbereich bis";
        QTest::newRow("second operand range")
            << true << int(OperandRangeValues[1]) << 1 << "Operandenbereich bis";
        QTest::newRow("last result range")
            << false << int(ResultRangeValues.back()) << int(ResultRangeValues.size() - 1)
            << "Ergebnisbereich bis";
    }
    void rangeButtonsAreRadioButtonsOfAGroup() {
        QFETCH(bool, operand);
        QFETCH(int, value);
        QFETCH(int, index);
        QFETCH(QString, group);

        FormFixture fixture;
        TFormMain& form = fixture.Create();
        QAccessibleInterface* button =
            QAccessible::queryAccessibleInterface(RangeButton(form, operand, value));
        QCOMPARE(button->role(), QAccessible::RadioButton);
        QAccessibleInterface* parent = button->parent();
        QCOMPARE(parent->role(), QAccessible::Client);
        QCOMPARE(parent->text(QAccessible::Name), group);
        const RangeColumn& column = operand ? OperandRangeColumn : ResultRangeColumn;
        QCOMPARE(parent->childCount(), int(column.Values.size()));
        QCOMPARE(parent->indexOfChild(button), index);
        QCOMPARE(parent->child(index), button);

        QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&form);
        QCOMPARE(parent->parent(), window);
        int groupSeen = 0;
        for (int child = 0; child < window->childCount(); ++child) {
            QVERIFY(window->child(child) != button);
            groupSeen += window->child(child) == parent ? 1 : 0;
            QCOMPARE(window->indexOfChild(window->child(child)), child);
        }
        QCOMPARE(groupSeen, 1);

        QCOMPARE(
            QAccessible::queryAccessibleInterface(SwitchButtonOf(form, SwitchNegEnabled))->role(),
            QAccessible::CheckBox);
        QCOMPARE(
            QAccessible::queryAccessibleInterface(SwitchButtonOf(form, SwitchNegEnabled))->parent(),
            window);
    }
};

QTEST_MAIN(SpokenWordsTest)
#include "SpokenWordsTest.moc"
