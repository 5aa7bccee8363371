/*
 * Drives the form's on-screen keypad through FormFixture and checks what reaches the result field.
 * Digits always land at the end, a selection is removed before the key acts, the minus key starts
 * a new entry, and the field holds no more than the widest answer. ENTER judges the entry,
 * including an empty field; Return on a focused button acts like a click; the lock stops keypad
 * input; and a whole answer given by clicks alone is judged. Press pairs each click with
 * processEvents, because the key a click posts arrives only through the event loop.
 */
#include "FormFixture.h"
#include "ResultEdit.h"

#include <QLineEdit>
#include <QPushButton>

class KeypadTest : public QObject {
    Q_OBJECT

private:
    // A click and the delivery of the key it posts.
    static void Press(FormFixture& fixture, QPushButton* button) {
        fixture.Click(button);
        // Without this pass the posted key has not reached the field when the test checks its
        // text.
        QCoreApplication::processEvents();
    }

private slots:
    void digitsGoToTheEnd() {
        FormFixture fixture;
        TFormMain& form = fixture.Create();
        ResultEditOf(form)->setText(QStringLiteral("12"));
        // With the cursor at the start, pressing 3 still gives "123" with the cursor at 3, not
        // "312".
        ResultEditOf(form)->setCursorPosition(0);
        Press(fixture, fixture.Named<QPushButton>("ButtonCipher3"));
        QCOMPARE(ResultEditOf(form)->text(), QStringLiteral("123"));
        QCOMPARE(ResultEditOf(form)->cursorPosition(), 3);
        // Clicking a keypad button leaves the focus in the result field.
        QVERIFY(ResultEditOf(form)->hasFocus());
    }

    void selectionIsDeletedBeforeTheKey_data() {
        QTest::addColumn<bool>("backspace");
        QTest::addColumn<QString>("result");
        QTest::newRow("digit") << false << "135";
        QTest::newRow("backspace") << true << "1";
    }

    void selectionIsDeletedBeforeTheKey() {
        QFETCH(bool, backspace);
        QFETCH(QString, result);
        FormFixture fixture;
        TFormMain& form = fixture.Create();
        ResultEditOf(form)->setText(QStringLiteral("123"));
        // This selects the "2" of "123". The digit row deletes it to "13" and then appends 5,
        // giving "135"; the backspace row deletes it to "13" and then removes the last digit,
        // giving "1".
        ResultEditOf(form)->setSelection(1, 1);
        Press(fixture, backspace ? KeypadKeyOf(form, KeyBackspace)
                                 : fixture.Named<QPushButton>("ButtonCipher5"));
        QCOMPARE(ResultEditOf(form)->text(), result);
    }

    void minusStartsAfresh() {
        FormFixture fixture;
        TFormMain& form = fixture.Create();
        ResultEditOf(form)->setText(QStringLiteral("42"));
        // The minus key replaces the whole entry, so "42" becomes "-", and the 7 that follows
        // gives "-7".
        Press(fixture, fixture.Named<QPushButton>("ButtonNegative"));
        QCOMPARE(ResultEditOf(form)->text(), QStringLiteral("-"));
        Press(fixture, fixture.Named<QPushButton>("ButtonCipher7"));
        QCOMPARE(ResultEditOf(form)->text(), QStringLiteral("-7"));
    }

    // The field holds the longest answer the ranges allow, and not a digit more.
    void aDigitPastTheWidestAnswerIsRefused() {
        FormFixture fixture;
        TFormMain& form = fixture.Create();
        // The first WidestResultLength characters of the digit string fill the field to its limit,
        // so the 6 pressed next must leave the text unchanged.
        const QString full = QStringLiteral("12345678901").left(WidestResultLength);
        ResultEditOf(form)->setText(full);
        Press(fixture, fixture.Named<QPushButton>("ButtonCipher6"));
        QCOMPARE(ResultEditOf(form)->text(), full);
    }

    // The answer of the largest magnitude the ranges allow, negative, typed key by key on the
    // keypad, is taken whole and judged right.
    void theWidestAnswerIsTypedAndJudgedRight() {
        FormFixture fixture;
        TFormMain& form = fixture.Create();
        // The exercise -(widest - 1) - 1 has -widest as its answer; if widest were 1000, it would
        // be -999 - 1 = -1000, typed as "-1000".
        const int32_t widest = ResultRangeValues.back();
        fixture.PutExercise(OperationSub, -(widest - 1), 1);
        const QString answer = QString::number(-widest);
        // With its minus sign, the negative of the widest value is exactly as long as the field
        // allows.
        QCOMPARE(answer.size(), WidestResultLength);
        for (const QChar key : answer) {
            // The minus sign maps to ButtonNegative and each digit to "ButtonCipher" followed by
            // that digit.
            Press(fixture, fixture.Named<QPushButton>(key == QLatin1Char('-')
                                                          ? QStringLiteral("ButtonNegative")
                                                          : QStringLiteral("ButtonCipher") + key));
        }
        QCOMPARE(ResultEditOf(form)->text(), answer);
        Press(fixture, KeypadKeyOf(form, KeyEnter));
        // A right answer lights the first correct box and no wrong box.
        QCOMPARE(form.CurrentPractice().State().Current.EnteredResult, -widest);
        QCOMPARE(VisibleBoxesOf(form, true), QList<int>{1});
        QCOMPARE(VisibleBoxesOf(form, false), QList<int>{});
    }

    void enterOnAnEmptyFieldIsTheErrorCase() {
        FormFixture fixture;
        // A file in the Error folder gives ENTER on an empty field a sound to play; onPlay records
        // the field's text at the moment it plays.
        fixture.AddSound(QStringLiteral("Error"), QStringLiteral("oops.wav"));
        TFormMain& form = fixture.Create();
        QString shownDuringSound;
        fixture.player.onPlay = [&] {
            shownDuringSound = ResultEditOf(form)->text();
        };
        Press(fixture, KeypadKeyOf(form, KeyEnter));
        // While the sound plays the field shows ERROR, and afterwards it is empty with input
        // locked.
        QCOMPARE(shownDuringSound, QStringLiteral("ERROR"));
        QVERIFY(ResultEditOf(form)->text().isEmpty());
        QVERIFY(form.CurrentPractice().State().InputLocked);
    }

    void returnOnAFocusedButtonActsLikeAClick_data() {
        QTest::addColumn<bool>("enterButton");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("result");
        QTest::newRow("digit, Return") << false << int(Qt::Key_Return) << "7";
        QTest::newRow("digit, keypad Enter") << false << int(Qt::Key_Enter) << "7";
        QTest::newRow("ENTER, Return") << true << int(Qt::Key_Return) << "";
    }

    void returnOnAFocusedButtonActsLikeAClick() {
        QFETCH(bool, enterButton);
        QFETCH(int, key);
        QFETCH(QString, result);
        FormFixture fixture;
        fixture.AddSound(QStringLiteral("Error"), QStringLiteral("oops.wav"));
        TFormMain& form = fixture.Create();
        QPushButton* button =
            enterButton ? KeypadKeyOf(form, KeyEnter) : fixture.Named<QPushButton>("ButtonCipher7");
        // The key click goes to the focused button: Return or keypad Enter on a digit button types
        // that digit, and on ENTER it judges the empty field.
        button->setFocus(Qt::TabFocusReason);
        QTest::keyClick(button, Qt::Key(key));
        QCoreApplication::processEvents();

        QCOMPARE(ResultEditOf(form)->text(), result);
        // Only ENTER judges the empty field, with the error sound.
        QCOMPARE(fixture.player.played.size(), size_t(enterButton ? 1 : 0));
    }

    void clickDuringTheLockProducesNothing() {
        FormFixture fixture;
        TFormMain& form = fixture.Create();
        ResultEditOf(form)->setText(QStringLiteral("4"));
        // The lock is set directly in the practice state rather than by a sound.
        form.CurrentPractice().State().InputLocked = true;
        // Left presses are dropped while locked, so call the handler as a keyboard activation
        // would.
        fixture.Named<QPushButton>("ButtonCipher2")->click();
        QCoreApplication::processEvents();
        QCOMPARE(ResultEditOf(form)->text(), QStringLiteral("4"));
    }

    void wholeAnswerByClicksAlone() {
        FormFixture fixture;
        TFormMain& form = fixture.Create();
        // The exercise 5 - 8 has -3 as its answer; once it is judged right, box 1 lights, the
        // field is cleared and a different exercise is shown.
        fixture.PutExercise(OperationSub, 5, 8);
        Press(fixture, fixture.Named<QPushButton>("ButtonNegative"));
        Press(fixture, fixture.Named<QPushButton>("ButtonCipher3"));
        QCOMPARE(ResultEditOf(form)->text(), QStringLiteral("-3"));
        Press(fixture, KeypadKeyOf(form, KeyEnter));
        QCOMPARE(VisibleBoxesOf(form, true), QList<int>{1});
        QVERIFY(fixture.Exercise() != QStringLiteral("5 - 8"));
        QVERIFY(ResultEditOf(form)->text().isEmpty());
    }
};

QTEST_MAIN(KeypadTest)
#include "KeypadTest.moc"
