/*
 * Builds the quiz's main form through FormFixture and checks its layout, names, defaults, stored
 * settings, answer handling, the input lock after a sound, closing and saving. Each test makes a
 * fresh fixture. Sounds and settings are put in place before Create(), because Create() builds the
 * form from them. The test then drives the form through Type, Enter and Click. It inspects the
 * widgets, the practice state from CurrentPractice().State(), the fake player's played list and
 * the settings file the form writes. Data-driven tests pair a slot ending in _data, which adds
 * rows, with the slot of the same name, which Qt Test runs once per row.
 */
#include "FormFixture.h"
#include "ResultEdit.h"

#include <QAccessible>
#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QTimer>

#include <span>

namespace {

// Expected tooltip of every operand range button. It is shared by the four operand rows of the
// layout table.
const QString OperandRangeHint = QStringLiteral(
    "Wertebereich der beiden Operanden (Addition und Multiplikation) bzw.\n"
    "Wertebereich des zweiten Operanden und des Ergebnisses (Subtraktion und Division)");
// Expected tooltip of every result range button, shared by the four result rows.
const QString ResultRangeHint =
    QStringLiteral("Wertebereich des Ergebnisses (Addition und Multiplikation) bzw.\n"
                   "Wertebereich des ersten Operanden (Subtraktion und Division)");

// Returns the displayed text of a line edit, label or any QAbstractButton, tried in that order.
// Any other widget type yields an empty QString, so a table row for such a control must expect an
// empty caption.
QString TextOf(QWidget* control) {
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        return edit->text();
    }
    if (auto* label = qobject_cast<QLabel*>(control)) {
        return label->text();
    }
    if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        return button->text();
    }
    return {};
}

} // namespace

// Qt Test runs each private slot below as one test function. The form and fixture are rebuilt
// inside every slot, so no state carries over between tests or data rows.
class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    // One row per control: object name, expected geometry in form pixels, caption and tooltip. An
    // empty hint means the control must carry no tooltip at all. Range captions are written with
    // their padding, but the test trims them, so only the digits are compared here.
    void controlsStandWhereTheLayoutPutsThem_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("hint");

        QTest::newRow("EditOperand1") << "EditOperand1" << QRect(8, 8, 68, 32) << ""
                                      << "Erster Operand";
        QTest::newRow("LabelOperator") << "LabelOperator" << QRect(89, 10, 24, 28) << ""
                                       << "Operator";
        QTest::newRow("EditOperand2") << "EditOperand2" << QRect(124, 8, 68, 32) << ""
                                      << "Zweiter Operand";
        QTest::newRow("LabelEqual") << "LabelEqual" << QRect(204, 12, 24, 28) << "="
                                    << "";
        QTest::newRow("EditResult") << "EditResult" << QRect(240, 8, 96, 32) << ""
                                    << "Ergebnis";
        QTest::newRow("Operand 9")
            << "SpeedButtonOperandRange0009" << QRect(8, 48, 68, 32) << "  9" << OperandRangeHint;
        QTest::newRow("Operand 19")
            << "SpeedButtonOperandRange0019" << QRect(8, 88, 68, 32) << " 19" << OperandRangeHint;
        QTest::newRow("Operand 99")
            << "SpeedButtonOperandRange0099" << QRect(8, 128, 68, 32) << " 99" << OperandRangeHint;
        QTest::newRow("Operand 999")
            << "SpeedButtonOperandRange0999" << QRect(8, 168, 68, 32) << "999" << OperandRangeHint;
        QTest::newRow("Add") << "SpeedButtonOperatorAdd" << QRect(84, 48, 32, 32) << "+"
                             << "Addition";
        QTest::newRow("Sub") << "SpeedButtonOperatorSub" << QRect(84, 88, 32, 32) << "-"
                             << "Subtraktion";
        QTest::newRow("Mul")
            << "SpeedButtonOperatorMul" << QRect(84, 128, 32, 32) << QString(QChar(0xB7))
            << QString(
                   "Multiplikation\n\nRechtsklick zum \u00C4ndern\ndes Multiplikations-Zeichens");
        QTest::newRow("Div")
            << "SpeedButtonOperatorDiv" << QRect(84, 168, 32, 32) << ":"
            << QString("Division\n\nRechtsklick zum \u00C4ndern\ndes Divisions-Zeichens");
        QTest::newRow("Neg") << "SpeedButtonNegEnabled" << QRect(200, 48, 32, 32)
                             << QString(QChar(0xB1)) << "auch negative Zahlen zulassen";
        QTest::newRow("Sound") << "SpeedButtonSoundEnabled" << QRect(200, 88, 32, 32) << ""
                               << "Sound aktivieren";
        QTest::newRow("Scores") << "SpeedButtonScoresEnabled" << QRect(200, 128, 32, 32) << ""
                                << "Scores anzeigen";
        QTest::newRow("Settings") << "SpeedButtonSettings" << QRect(200, 168, 32, 32) << ""
                                  << "Einstellungen";
        QTest::newRow("Result 10")
            << "SpeedButtonResultRange0010" << QRect(240, 48, 96, 32) << "  10" << ResultRangeHint;
        QTest::newRow("Result 20")
            << "SpeedButtonResultRange0020" << QRect(240, 88, 96, 32) << "  20" << ResultRangeHint;
        QTest::newRow("Result 100")
            << "SpeedButtonResultRange0100" << QRect(240, 128, 96, 32) << " 100" << ResultRangeHint;
        QTest::newRow("Result 1000")
            << "SpeedButtonResultRange1000" << QRect(240, 168, 96, 32) << "1000" << ResultRangeHint;
        // Indexed by digit. Digits 1 to 3 sit in the row at y 8, 4 to 6 at y 48 and 7 to 9 at y
        // 88, in columns at x 348, 388 and 428. Digit 0 sits at (388, 128), between the minus and
        // backspace keys of the fourth row.
        const QList<QPoint> places = {{388, 128}, {348, 8},  {388, 8},  {428, 8},  {348, 48},
                                      {388, 48},  {428, 48}, {348, 88}, {388, 88}, {428, 88}};
        for (int digit = 0; digit <= 9; ++digit) {
            const QString name = QStringLiteral("ButtonCipher%1").arg(digit);
            // The row name is the object name, e.g. "ButtonCipher0". The caption is the digit
            // itself, and digit keys expect no tooltip.
            QTest::newRow(qPrintable(name))
                << name << QRect(places[digit], QSize(32, 32)) << QString::number(digit) << "";
        }
        QTest::newRow("Negative") << "ButtonNegative" << QRect(348, 128, 32, 32) << "-"
                                  << "Negatives Vorzeichen";
        QTest::newRow("Backspace") << "ButtonBackspace" << QRect(428, 128, 32, 32) << "<-"
                                   << QString("Backspace\n(letztes Zeichen l\u00F6schen)");
        QTest::newRow("Enter") << "ButtonEnter" << QRect(348, 168, 111, 32) << "ENTER"
                               << QString("Eingabe abschlie\u00DFen");
        // The separator is a 2-pixel strip with the same x and width as EditOperand2.
        QTest::newRow("Separator") << "BevelSeparator" << QRect(124, 123, 68, 2) << ""
                                   << "";
    }

    void controlsStandWhereTheLayoutPutsThem() {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        QFETCH(QString, text);
        QFETCH(QString, hint);

        FormFixture fixture;
        // Sounds are added before Create so the form is built as in a run with sound available.
        fixture.AddCorrectAndIncorrectSounds();
        fixture.Create();
        // Named looks the control up by object name, so a renamed control fails here before any
        // geometry is compared.
        QWidget* control = fixture.Named(name);
        QCOMPARE(control->geometry(), geometry);
        // How far a range caption is indented depends on the widest value of its column, which
        // the next test checks for every column.
        if (!name.startsWith(QLatin1String("EditOperand")) &&
            name != QLatin1String("LabelOperator")) {
            // Both sides are trimmed, so a caption padded to the width of its column still matches
            // the table's padded text. The operand fields and the operator label are skipped
            // because their content is not fixed by the layout.
            QCOMPARE(TextOf(control).trimmed(), text.trimmed());
        }
        // Compared exactly, line breaks included, so a tooltip must match its multi-line table
        // text character for character.
        QCOMPARE(control->toolTip(), hint);
    }

    // The numbers of a range column end flush in the monospaced font: every caption is as
    // long as the widest, right-aligned.
    void rangeCaptionsEndFlush() {
        FormFixture fixture;
        TFormMain& form = fixture.Create();
        // The last button of each column is taken as the widest. For the result column 10, 20,
        // 100, 1000 that gives width 4, so 10 must read "  10" and 100 must read " 100".
        for (const RangeColumn& table : RangeColumns) {
            const QList<SpeedButton*> column = RangeButtonsOf(form, table);
            const qsizetype widest = TextOf(column.back()).size();
            for (SpeedButton* button : column) {
                QCOMPARE(button->text(), QString::number(button->Tag()).rightJustified(widest));
            }
            // The last caption must equal its tag without padding, which confirms it really is the
            // widest of its column.
            QCOMPARE(column.back()->text(), QString::number(column.back()->Tag()));
        }
    }

    // The tables of the families and the window's fixed size must agree: a row added to a
    // family, or a larger score board, has to find room in the layout.
    void everyControlLiesInsideTheWindowAndClearOfTheOthers() {
        FormFixture fixture;
        TFormMain& form = fixture.Create();
        // Only direct children are checked. Widgets nested inside a control are placed by that
        // control, not by the window layout.
        const QList<QWidget*> controls = form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        const QRect client(0, 0, ClientWidth, ClientHeight);
        QList<QWidget*> placed;
        for (QWidget* control : controls) {
            // Top-level children such as popup menus have their own window and no place inside the
            // client area.
            if (control->isWindow()) {
                continue;
            }
            // Unnamed controls are reported by their tooltip, so a failure message still says
            // which control went wrong.
            const QString name =
                control->objectName().isEmpty() ? control->toolTip() : control->objectName();
            QVERIFY2(client.contains(control->geometry()), qPrintable(name));
            // Each new control is checked against every control already placed, so every pair is
            // tested once.
            for (QWidget* other : placed) {
                QVERIFY2(!control->geometry().intersects(other->geometry()),
                         qPrintable(name + QStringLiteral(" overlaps ") + other->objectName() +
                                    other->toolTip()));
            }
            placed << control;
        }
        // Counts smiley boxes among all descendants, not only direct children: two per score
        // place.
        QCOMPARE(form.findChildren<SmileyBox*>().size(), 2 * ScoreBoxCount);
    }

    // The window's size follows its controls: the same margin right of the rightmost and below
    // the lowest of them, so a row added to a family makes the window grow.
    void theWindowEndsAMarginPastItsControls() {
        FormFixture fixture;
        TFormMain& form = fixture.Create();
        // A default QRect is null, and uniting a null rectangle with another gives the other one,
        // so the first control starts the bounding box.
        QRect controls;
        for (QWidget* control : form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (!control->isWindow()) {
                controls |= control->geometry();
            }
        }
        // right() is x + width − 1, hence the +1. For example, the Enter key at x 348, width 111,
        // has right() 458 and ends at 459; if it were the rightmost control, the window would have
        // to be 466 wide.
        QCOMPARE(form.width() - (controls.right() + 1), 7);
        QCOMPARE(form.height() - (controls.bottom() + 1), 7);
    }

    // Every control of the layout carries its name, found by it, and no two share one. The
    // smiley boxes are the board's places, numbered, not named.
    void everyControlCarriesItsOwnName() {
        FormFixture fixture;
        TFormMain& form = fixture.Create();
        QList<QObject*> controls;
        // Smiley boxes are left out of the name check. Menus are direct children and are not
        // smiley boxes, so each menu must be named too, and its actions are collected with it.
        for (QWidget* widget : form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (!qobject_cast<SmileyBox*>(widget)) {
                controls << widget;
            }
            if (auto* menu = qobject_cast<QMenu*>(widget)) {
                for (QAction* item : menu->actions()) {
                    controls << item;
                }
            }
        }
        // Timers are QObjects, not widgets, so they are gathered separately from the widget list.
        for (QTimer* timer : form.findChildren<QTimer*>(Qt::FindDirectChildrenOnly)) {
            controls << timer;
        }
        QSet<QString> names;
        for (QObject* control : controls) {
            const QString name = control->objectName();
            // An unnamed object is reported by its class name, since it has no name to print.
            QVERIFY2(!name.isEmpty(), control->metaObject()->className());
            QVERIFY2(!names.contains(name), qPrintable(name));
            // findChild searches the whole tree and returns the first match. Equality proves that
            // looking up this name leads to this very object and not to an earlier namesake.
            QCOMPARE(form.findChild<QObject*>(name), control);
            names << name;
        }
        // A control for every row of every table: the exercise row, the speed buttons, the
        // keypad, the separator, the verdict notice, the timer, the sign menus and their items.
        qsizetype rows = qsizetype(ExerciseRow.size() + OperandRangeValues.size() +
                                   ResultRangeValues.size() + OperatorButtonRows.size() +
                                   SwitchButtonRows.size() + KeypadKeys.size() + 1 + 1 + 1);
        // Each sign menu counts once for itself and once for each of its item names.
        for (const SignMenu& menu : SignMenus) {
            rows += qsizetype(1 + menu.ItemNames.size());
        }
        // Duplicates already fail above, so the size of the set is the number of named objects,
        // which must match the table total exactly.
        QCOMPARE(names.size(), rows);
        // Menu items must also carry a caption; the divide-by item is checked by its expected
        // character.
        QCOMPARE(fixture.Named<QAction>(QStringLiteral("PopupMenuOperatorCharDivDivideBy"))->text(),
                 QString(QChar(0xF7)));
    }

    void windowIsFixedAndTitledAfterTheProgram() {
        FormFixture fixture;
        TFormMain& form = fixture.Create();
        // The form must have exactly the client size. Equal minimum and maximum sizes mean the
        // user cannot resize it.
        QCOMPARE(form.size(), QSize(ClientWidth, ClientHeight));
        QCOMPARE(form.minimumSize(), form.maximumSize());
        // Compared exactly, so the leading space of the title is part of the expectation.
        QCOMPARE(form.windowTitle(), QStringLiteral(" kopfquiz"));
        QVERIFY(!(form.windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(form.windowFlags() & Qt::WindowMinimizeButtonHint);
        // The result field accepts no more characters than the widest possible result.
        QCOMPARE(ResultEditOf(form)->maxLength(), WidestResultLength);
        // The largest whole pixel size whose character cell still fits 32 pixels.
        QFont font = form.font();
        QVERIFY(QFontMetrics(font).height() <= 32);
        font.setPixelSize(font.pixelSize() + 1);
        QVERIFY(QFontMetrics(font).height() > 32);
        // The operand fields are read-only and outside the tab chain, so keyboard input can only
        // land in the result field and the keypad.
        QVERIFY(Operand1Of(form)->isReadOnly() && Operand2Of(form)->isReadOnly());
        QVERIFY(!(Operand1Of(form)->focusPolicy() & Qt::TabFocus));
    }

    // The two drawn for small sizes and every size of the menu icon set.
    void windowCarriesEveryIconSize_data() {
        QTest::addColumn<int>("side");
        // addRow formats the row name from the side, e.g. "48".
        for (int side : {16, 32, 48, 64, 128, 256}) {
            QTest::addRow("%d", side) << side;
        }
    }

    void windowCarriesEveryIconSize() {
        QFETCH(int, side);
        FormFixture fixture;
        TFormMain& form = fixture.Create();
        // The icon follows the first frame, from the event loop.
        QTRY_VERIFY2(form.windowIcon().availableSizes().contains(QSize(side, side)),
                     qPrintable(QString::number(form.windowIcon().availableSizes().size())));
        // Having the size listed is not enough: a pixmap of that exact side must actually be
        // produced.
        QVERIFY(!form.windowIcon().pixmap(side).isNull());
    }

    // The expected chain starts at the result field and runs through the digit keys 1 to 9, then
    // 0, minus, backspace and Enter.
    void tabOrderRunsFromTheResultThroughTheKeypad() {
        FormFixture fixture;
        TFormMain& form = fixture.Create();
        QList<QWidget*> expected = {ResultEditOf(form)};
        for (const char* name :
             {"ButtonCipher1", "ButtonCipher2", "ButtonCipher3", "ButtonCipher4", "ButtonCipher5",
              "ButtonCipher6", "ButtonCipher7", "ButtonCipher8", "ButtonCipher9", "ButtonCipher0",
              "ButtonNegative", "ButtonBackspace", "ButtonEnter"}) {
            expected << fixture.Named(QLatin1String(name));
        }
        // nextInFocusChain also yields widgets that Tab skips, such as labels and the operand
        // fields. They are passed over, so each step lands on the next widget reachable with Tab.
        QWidget* current = ResultEditOf(form);
        for (int i = 1; i < expected.size(); ++i) {
            current = current->nextInFocusChain();
            while (!(current->focusPolicy() & Qt::TabFocus)) {
                current = current->nextInFocusChain();
            }
            QCOMPARE(current, expected[i]);
        }
    }

    // No settings file is written, so every value comes from the program's defaults.
    void freshStartUsesTheDefaults() {
        FormFixture fixture;
        fixture.AddCorrectAndIncorrectSounds();
        TFormMain& form = fixture.Create();

        // Default position, the same one written back when no file was loaded.
        QCOMPARE(form.pos(), QPoint(24, 24));
        QVERIFY(fixture.Named<SpeedButton>("SpeedButtonOperandRange0009")->Down());
        QVERIFY(fixture.Named<SpeedButton>("SpeedButtonResultRange0010")->Down());
        QVERIFY(fixture.Named<SpeedButton>("SpeedButtonOperatorAdd")->Down());
        QVERIFY(!fixture.Named<SpeedButton>("SpeedButtonOperatorSub")->Down() &&
                !fixture.Named<SpeedButton>("SpeedButtonOperatorMul")->Down() &&
                !fixture.Named<SpeedButton>("SpeedButtonOperatorDiv")->Down());
        QVERIFY(!SwitchButtonOf(form, SwitchNegEnabled)->Down());
        QVERIFY(SwitchButtonOf(form, SwitchScoresEnabled)->Down() &&
                SeparatorOf(form)->isVisible());
        QVERIFY(SwitchButtonOf(form, SwitchSoundEnabled)->Down() &&
                SwitchButtonOf(form, SwitchSoundEnabled)->isVisible());
        QVERIFY(SwitchButtonOf(form, SwitchSettings)->Down() &&
                fixture.Named<SpeedButton>("SpeedButtonOperandRange0999")->isVisible());
        QCOMPARE(fixture.Named<SpeedButton>("SpeedButtonOperatorMul")->text(),
                 QString(QChar(0xB7)));
        QCOMPARE(fixture.Named<SpeedButton>("SpeedButtonOperatorDiv")->text(), QStringLiteral(":"));
        // No answer has been given yet, so neither happy nor sad boxes show.
        QCOMPARE(VisibleBoxesOf(form, true), QList<int>{});
        QCOMPARE(VisibleBoxesOf(form, false), QList<int>{});
        QCOMPARE(OperatorLabelOf(form)->text(), QStringLiteral("+"));
        // A first exercise is drawn at start with a first operand of at least 1, and input is
        // open.
        QVERIFY(Operand1Of(form)->text().toInt() >= 1);
        QVERIFY(ResultEditOf(form)->text().isEmpty());
        QVERIFY(!form.CurrentPractice().State().InputLocked);
    }

    void storedSettingsShapeTheWindow() {
        FormFixture fixture;
        // Written before Create, because the form reads the file while it is built.
        fixture.WriteSettings("[General]\r\nOperandRange=50\r\nMulEnabled=1\r\nShowSettings=0\r\n"
                              "ScoresEnabled=0\r\nOperatorCharMul=*\r\nOperatorCharDiv=/\r\n"
                              "[FormMain]\r\nLeft=-30\r\nTop=5000\r\n");
        TFormMain& form = fixture.Create();

        // The stored position is applied as it stands, even off-screen values such as -30 and
        // 5000.
        QCOMPARE(form.pos(), QPoint(-30, 5000));
        // 50 is not the value of any operand button. The state keeps 50 while the 9 button shows
        // as down and 19 does not.
        QCOMPARE(form.CurrentPractice().State().Settings.OperandRange, 50);
        QVERIFY(fixture.Named<SpeedButton>("SpeedButtonOperandRange0009")->Down());
        QVERIFY(!fixture.Named<SpeedButton>("SpeedButtonOperandRange0019")->Down());
        // AddEnabled is absent from the file, so addition keeps its default and stays on beside
        // multiplication.
        QVERIFY(fixture.Named<SpeedButton>("SpeedButtonOperatorAdd")->Down() &&
                fixture.Named<SpeedButton>("SpeedButtonOperatorMul")->Down());
        QCOMPARE(fixture.Named<SpeedButton>("SpeedButtonOperatorMul")->text(), QStringLiteral("*"));
        QCOMPARE(fixture.Named<SpeedButton>("SpeedButtonOperatorDiv")->text(), QStringLiteral("/"));
        QVERIFY(!SeparatorOf(form)->isVisible());
        QVERIFY(!SwitchButtonOf(form, SwitchScoresEnabled)->Down());
        QVERIFY(!SwitchButtonOf(form, SwitchSettings)->Down() &&
                SwitchButtonOf(form, SwitchSettings)->isVisible());
        // With ShowSettings=0 these settings buttons are hidden, while the settings switch itself
        // stays visible so the user can show them again.
        for (SpeedButton* hidden :
             {fixture.Named<SpeedButton>("SpeedButtonOperandRange0009"),
              fixture.Named<SpeedButton>("SpeedButtonResultRange1000"),
              fixture.Named<SpeedButton>("SpeedButtonOperatorAdd"),
              SwitchButtonOf(form, SwitchNegEnabled), SwitchButtonOf(form, SwitchScoresEnabled),
              SwitchButtonOf(form, SwitchSoundEnabled)}) {
            QVERIFY(!hidden->isVisible());
        }
        // The exercise row and the keypad stay visible whatever the settings.
        QVERIFY(ResultEditOf(form)->isVisible() && KeypadKeyOf(form, KeyEnter)->isVisible());
        // No sounds beside the program: sound is off for the run.
        QVERIFY(!form.CurrentPractice().State().SoundAvailable &&
                !form.CurrentPractice().State().Settings.SoundEnabled);
    }

    void correctAnswerMovesOnWithAHappyBox() {
        FormFixture fixture;
        TFormMain& form = fixture.Create();
        // PutExercise fixes the exercise to 7 + 5, so 12 is the correct answer.
        fixture.PutExercise(OperationAdd, 7, 5);
        fixture.Type(QStringLiteral("12"));
        fixture.Enter();

        // The first correct answer shows happy box 1. A new exercise replaces 7 + 5, the field is
        // cleared and the series counts one answer.
        QCOMPARE(VisibleBoxesOf(form, true), QList<int>{1});
        QCOMPARE(VisibleBoxesOf(form, false), QList<int>{});
        QVERIFY(fixture.Exercise() != QStringLiteral("7 + 5"));
        QVERIFY(ResultEditOf(form)->text().isEmpty());
        QCOMPARE(form.CurrentPractice().State().Series.Answers, 1);
    }

    void wrongAnswerKeepsTheExerciseWithASadBox() {
        FormFixture fixture;
        TFormMain& form = fixture.Create();
        // 13 is wrong for 7 + 5. A sad box shows, the same exercise stays and the field is cleared
        // for another try.
        fixture.PutExercise(OperationAdd, 7, 5);
        fixture.Type(QStringLiteral("13"));
        fixture.Enter();

        QCOMPARE(VisibleBoxesOf(form, false), QList<int>{1});
        QCOMPARE(VisibleBoxesOf(form, true), QList<int>{});
        QCOMPARE(fixture.Exercise(), QStringLiteral("7 + 5"));
        QVERIFY(ResultEditOf(form)->text().isEmpty());
    }

    void emptyEnterShowsErrorWhileTheErrorSoundPlays() {
        FormFixture fixture;
        // Only the Error sound exists. Its path must end in SoundFiles/Error/oops.wav, i.e. a
        // folder named after the event.
        fixture.AddSound(QStringLiteral("Error"), QStringLiteral("oops.wav"));
        TFormMain& form = fixture.Create();
        fixture.PutExercise(OperationAdd, 7, 5);
        QString shownDuringSound;
        // onPlay runs while the player is playing, so it captures what the field shows during the
        // sound.
        fixture.player.onPlay = [&] {
            shownDuringSound = ResultEditOf(form)->text();
        };
        // Enter with an empty field: "ERROR" shows only for the length of the sound. No sad box is
        // added, and the lock is still set after Enter returns.
        fixture.Enter();

        QCOMPARE(fixture.player.played.size(), size_t(1));
        QVERIFY(
            QString::fromStdString(fixture.player.played[0]).endsWith("SoundFiles/Error/oops.wav"));
        QCOMPARE(shownDuringSound, QStringLiteral("ERROR"));
        QVERIFY(ResultEditOf(form)->text().isEmpty());
        QCOMPARE(fixture.Exercise(), QStringLiteral("7 + 5"));
        QCOMPARE(VisibleBoxesOf(form, false), QList<int>{});
        QVERIFY(form.CurrentPractice().State().InputLocked);
    }

    void keysDuringTheLockAreDroppedAndFocusReturns() {
        FormFixture fixture;
        fixture.AddCorrectAndIncorrectSounds();
        TFormMain& form = fixture.Create();
        // The window must be active so that focus can go back to the result field once the lock
        // lifts.
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        fixture.PutExercise(OperationAdd, 7, 5);
        fixture.Type(QStringLiteral("13"));
        fixture.Enter();
        QCOMPARE(fixture.player.played.size(), size_t(1));
        QVERIFY(form.CurrentPractice().State().InputLocked);
        QVERIFY(AfterSoundTimerOf(form)->isActive());
        // The lock drops input while the window stays enabled; it does not work by disabling the
        // form.
        QVERIFY(form.isEnabled());

        // Typing and a speed button click during the lock must change nothing.
        fixture.Type(QStringLiteral("99"));
        fixture.Click(fixture.Named<SpeedButton>("SpeedButtonOperatorSub"));
        QVERIFY(ResultEditOf(form)->text().isEmpty());
        QVERIFY(!fixture.Named<SpeedButton>("SpeedButtonOperatorSub")->Down());

        // The after-sound timer lifts the lock, so this waits in the event loop until it fires.
        // Focus is then back on the result field and typing works again.
        QTRY_VERIFY(!form.CurrentPractice().State().InputLocked);
        QVERIFY(!AfterSoundTimerOf(form)->isActive());
        QCOMPARE(QApplication::focusWidget(), ResultEditOf(form));
        fixture.Type(QStringLiteral("12"));
        QCOMPARE(ResultEditOf(form)->text(), QStringLiteral("12"));
    }

    // A screen reader's press is a click: the lock after a sound holds it back like the
    // mouse's, and once the lock is lifted it acts.
    void accessibilityPressWaitsForTheLock_data() {
        QTest::addColumn<QString>("control");
        QTest::newRow("keypad key") << "ButtonCipher7";
        QTest::newRow("speed button") << "SpeedButtonOperatorSub";
    }
    // Either press leaves a trace: the digit key fills the field, the speed button turns
    // subtraction on.
    void accessibilityPressWaitsForTheLock() {
        QFETCH(QString, control);
        FormFixture fixture;
        fixture.AddCorrectAndIncorrectSounds();
        TFormMain& form = fixture.Create();
        fixture.PutExercise(OperationAdd, 7, 5);
        fixture.Type(QStringLiteral("13"));
        fixture.Enter();
        QVERIFY(form.CurrentPractice().State().InputLocked);
        // A press counts when either trace is present.
        const auto pressed = [&] {
            return !ResultEditOf(form)->text().isEmpty() ||
                   fixture.Named<SpeedButton>("SpeedButtonOperatorSub")->Down();
        };

        QAccessibleInterface* accessible =
            QAccessible::queryAccessibleInterface(fixture.Named(control));
        QVERIFY(accessible != nullptr && accessible->actionInterface() != nullptr);
        accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        // Processes any queued event so a press that would act late still has its chance before
        // the check.
        QCoreApplication::processEvents();
        QVERIFY(!pressed());

        // The lock is gone, so the same accessible press must now act; QTRY_VERIFY waits because
        // it may act through the event loop.
        QTRY_VERIFY(!form.CurrentPractice().State().InputLocked);
        accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QTRY_VERIFY(pressed());
    }

    // The window manager's close button while a sound plays: the close waits for the answer's
    // handling, asks for the sound to stop, and then happens once, with the settings saved.
    void closeDuringTheSoundStopsItAndClosesAfterwards() {
        FormFixture fixture;
        fixture.AddCorrectAndIncorrectSounds();
        TFormMain& form = fixture.Create();
        fixture.PutExercise(OperationAdd, 7, 5);
        // Starts true, so the check below also fails if onPlay never runs.
        bool closedDuringSound = true;
        fixture.player.onPlay = [&] {
            // Only the first sound, the answer's, tries to close the window.
            if (fixture.player.played.size() == 1) {
                closedDuringSound = form.close();
            }
        };
        fixture.Type(QStringLiteral("12"));
        fixture.Enter();
        // close() from inside the sound is refused. One request to stop the sound is made, and the
        // answer is still handled with its happy box.
        QVERIFY(!closedDuringSound);
        QCOMPARE(fixture.soundStopsForClose, 1);
        QCOMPARE(VisibleBoxesOf(form, true), QList<int>{1});

        // The deferred close happens later from the event loop. The settings are written, and no
        // second stop request is made.
        QTRY_VERIFY(!form.isVisible());
        QVERIFY(!fixture.ReadSettings().isEmpty());
        QCOMPARE(fixture.soundStopsForClose, 1);
    }

    void operandFieldsShowTheSign_data() {
        QTest::addColumn<bool>("first");
        QTest::addColumn<int>("length");
        // Subtraction draws the first operand up to 1998, the second up to 999.
        QTest::newRow("first operand") << true << 5;
        QTest::newRow("second operand") << false << 4;
    }

    // A negative number wider than its field is cut at its end, never at its sign: the first
    // character place shows the minus exactly as a field holding the minus alone does.
    void operandFieldsShowTheSign() {
        QFETCH(bool, first);
        QFETCH(int, length);
        FormFixture fixture;
        // Only subtraction, with negative numbers and the largest ranges, so negative operands of
        // full width appear.
        fixture.WriteSettings("[General]\r\nOperandRange=999\r\nResultRange=1000\r\n"
                              "AddEnabled=0\r\nSubEnabled=1\r\nNegEnabled=1\r\n");
        TFormMain& form = fixture.Create();
        QLineEdit* field = first ? Operand1Of(form) : Operand2Of(form);
        // Each click shows a new exercise; about one in four has the number looked for.
        for (int click = 0; click < 200 && !(field->text().startsWith(QLatin1Char('-')) &&
                                             field->text().size() == length);
             ++click) {
            fixture.Click(fixture.Named<SpeedButton>("SpeedButtonOperandRange0999"));
        }
        QCOMPARE(field->text().size(), length);

        // The field is grabbed first with the long number and then with the minus alone. Their
        // leftmost strip, one minus wide, must be identical, which fails if the text was scrolled
        // so its start is cut.
        const QImage shown = field->grab().toImage();
        field->setText(QStringLiteral("-"));
        const QImage minusAlone = field->grab().toImage();
        const int firstPlace = field->fontMetrics().horizontalAdvance(QLatin1Char('-'));
        QCOMPARE(shown.copy(0, 0, firstPlace, shown.height()),
                 minusAlone.copy(0, 0, firstPlace, minusAlone.height()));
    }

    void settingsButtonHidesAndShowsTheSettings() {
        FormFixture fixture;
        TFormMain& form = fixture.Create();
        const QString exercise = fixture.Exercise();
        // Every speed button but the settings button itself and the sound button, which
        // shows only with sound available.
        QList<SpeedButton*> settings = form.findChildren<SpeedButton*>();
        QVERIFY(settings.removeOne(SwitchButtonOf(form, SwitchSettings)));
        QVERIFY(settings.removeOne(SwitchButtonOf(form, SwitchSoundEnabled)));
        // The remaining count must equal the rows of all speed-button tables minus those two
        // switches.
        QCOMPARE(settings.size(),
                 qsizetype(OperandRangeValues.size() + ResultRangeValues.size() +
                           OperatorButtonRows.size() + SwitchButtonRows.size() - 2));

        // Hiding the settings clears ShowSettings and hides every listed button, while the
        // selected operator stays down.
        fixture.Click(SwitchButtonOf(form, SwitchSettings));
        QVERIFY(!form.CurrentPractice().State().Settings.ShowSettings);
        for (SpeedButton* button : settings) {
            QVERIFY(!button->isVisible());
        }
        QVERIFY(SwitchButtonOf(form, SwitchSettings)->isVisible());
        QVERIFY(fixture.Named<SpeedButton>("SpeedButtonOperatorAdd")->Down());

        // Showing them again restores every button, and toggling does not draw a new exercise.
        fixture.Click(SwitchButtonOf(form, SwitchSettings));
        QVERIFY(form.CurrentPractice().State().Settings.ShowSettings);
        for (SpeedButton* button : settings) {
            QVERIFY(button->isVisible());
        }
        // No sounds beside the program, so the sound button stays away.
        QVERIFY(!SwitchButtonOf(form, SwitchSoundEnabled)->isVisible());
        QCOMPARE(fixture.Exercise(), exercise);
    }

    void settingsButtonShowsTheSoundButtonWhenSoundIsAvailable() {
        FormFixture fixture;
        // With sounds available, the sound switch hides and shows together with the other settings
        // buttons.
        fixture.AddCorrectAndIncorrectSounds();
        TFormMain& form = fixture.Create();
        fixture.Click(SwitchButtonOf(form, SwitchSettings));
        QVERIFY(!SwitchButtonOf(form, SwitchSoundEnabled)->isVisible());
        fixture.Click(SwitchButtonOf(form, SwitchSettings));
        QVERIFY(SwitchButtonOf(form, SwitchSoundEnabled)->isVisible());
    }

    void closingSavesTheSettingsAndThePosition() {
        FormFixture fixture;
        TFormMain& form = fixture.Create();
        // The click turns subtraction on beside addition, so both are saved as 1.
        fixture.Click(fixture.Named<SpeedButton>("SpeedButtonOperatorSub"));
        form.move(100, 60);
        form.close();

        // The file is compared byte for byte: CRLF line ends, fixed key order and an empty line
        // after each section. The position written is the one given by move.
        QCOMPARE(fixture.ReadSettings(),
                 QByteArray("[General]\r\nOperandRange=9\r\nResultRange=10\r\nAddEnabled=1\r\n"
                            "SubEnabled=1\r\nMulEnabled=0\r\nDivEnabled=0\r\nNegEnabled=0\r\n"
                            "SoundEnabled=0\r\nScoresEnabled=1\r\nShowSettings=1\r\n"
                            "OperatorCharMul=\xB7\r\nOperatorCharDiv=:\r\n\r\n"
                            "[FormMain]\r\nLeft=100\r\nTop=60\r\n\r\n"));
        // A successful save shows no error box.
        QVERIFY(fixture.errorBoxes.isEmpty());
    }

    void closingKeepsTheLoadedPositionWhereThePlatformCannotTellIt_data() {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QByteArray>("saved");
        // A stored position is written back unchanged.
        QTest::newRow("stored position") << QByteArray("[FormMain]\r\nLeft=300\r\nTop=200\r\n")
                                         << QByteArray("[FormMain]\r\nLeft=300\r\nTop=200\r\n\r\n");
        // Without a file the default 24, 24 is written.
        QTest::newRow("no file") << QByteArray()
                                 << QByteArray("[FormMain]\r\nLeft=24\r\nTop=24\r\n\r\n");
        // A hexadecimal value is read as a number (0x12C as 300) and written back in decimal; the
        // negative value is kept.
        QTest::newRow("hexadecimal and negative")
            << QByteArray("[FormMain]\r\nLeft=0x12C\r\nTop=-40\r\n")
            << QByteArray("[FormMain]\r\nLeft=300\r\nTop=-40\r\n\r\n");
        // Unreadable or empty values fall back to the default 24.
        QTest::newRow("unreadable values") << QByteArray("[FormMain]\r\nLeft=abc\r\nTop=\r\n")
                                           << QByteArray("[FormMain]\r\nLeft=24\r\nTop=24\r\n\r\n");
    }

    // On a Wayland session Qt reports a position the window does not have; the file keeps what
    // was loaded, written as a session that never moved the window writes it.
    void closingKeepsTheLoadedPositionWhereThePlatformCannotTellIt() {
        QFETCH(QByteArray, stored);
        QFETCH(QByteArray, saved);
        FormFixture fixture;
        if (!stored.isEmpty()) {
            fixture.WriteSettings(stored);
        }
        // Simulates a platform that cannot report the window position, so the move below must not
        // reach the file.
        fixture.windowPositionKnown = false;
        TFormMain& form = fixture.Create();
        form.move(-3, -30);
        form.close();

        const QByteArray file = fixture.ReadSettings();
        // contains is used because the General section is written as well; the file is printed on
        // failure.
        QVERIFY2(file.contains(saved), file.constData());
        QVERIFY(fixture.errorBoxes.isEmpty());
    }

    void closingPlaysTheExitSoundAfterSaving() {
        FormFixture fixture;
        fixture.AddCorrectAndIncorrectSounds();
        fixture.AddSound(QStringLiteral("Exit"), QStringLiteral("bye.wav"));
        TFormMain& form = fixture.Create();
        bool savedBeforeSound = false;
        // The file is read at the moment the sound plays. Content there means the settings were
        // saved before the exit sound started.
        fixture.player.onPlay = [&] {
            savedBeforeSound = !fixture.ReadSettings().isEmpty();
        };
        form.close();
        // The correct and incorrect sounds exist but only the exit sound plays when closing.
        QCOMPARE(fixture.player.played.size(), size_t(1));
        QVERIFY(
            QString::fromStdString(fixture.player.played[0]).endsWith("SoundFiles/Exit/bye.wav"));
        QVERIFY(savedBeforeSound);
    }

    void failedSaveShowsTheErrorBoxAndStillCloses() {
        FormFixture fixture;
        TFormMain& form = fixture.Create();
        // A folder where the settings file should be: it cannot be created.
        QVERIFY(QDir().mkpath(fixture.IniFileName()));
        // close() still succeeds despite the failed save.
        QVERIFY(form.close());

        // Exactly one error box is shown. Its title is "kopfquiz" without the title's leading
        // space, and its message names the file and ends with a period.
        QCOMPARE(fixture.errorBoxes.size(), 1);
        QCOMPARE(fixture.errorBoxes[0].first, QStringLiteral("kopfquiz"));
        QVERIFY2(fixture.errorBoxes[0].second.startsWith(
                     QStringLiteral("Datei \"%1\" kann nicht erstellt werden. ")
                         .arg(fixture.IniFileName())),
                 qPrintable(fixture.errorBoxes[0].second));
        QVERIFY(fixture.errorBoxes[0].second.endsWith(QLatin1Char('.')));
        QVERIFY(!form.isVisible());
    }
};

// QTEST_MAIN creates the application object and runs every test slot. The moc include is needed
// because this Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
