#include "FormFixture.h"

#include <QAccessible>
#include <QAction>
#include <QContextMenuEvent>
#include <QKeySequence>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

namespace {

// The window with the focus in the result field, as the learner finds it.
struct KeyboardFixture : FormFixture {
    bool Open() {
        TFormMain& window = Create();
        window.activateWindow();
        return QTest::qWaitForWindowActive(&window) && ResultEditOf(window)->hasFocus();
    }

    // Keys as QKeySequence names them, separated by blanks ("F6 Down Shift+F10"), each sent to
    // whatever has the focus when it comes, or to the open pop-up menu, which takes every key.
    void Keys(const QString& keys) const {
        for (const QString& name : keys.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QKeyCombination key = QKeySequence::fromString(name)[0];
            QWidget* target = QApplication::activePopupWidget();
            if (target == nullptr) {
                target = QApplication::focusWidget();
            }
            QVERIFY2(target != nullptr,
                     qPrintable(QStringLiteral("nothing has the focus for ") + name));
            QTest::keyClick(target, key.key(), key.keyboardModifiers());
        }
    }

    QString Focused() const {
        QWidget* focused = QApplication::focusWidget();
        return focused == nullptr ? QStringLiteral("nothing") : focused->objectName();
    }

    // The keys, with a look at the pop-up menu that they open: what it is, where, and the keys
    // then typed in it. An empty name when none opened.
    QString KeysOpeningMenu(const QString& keys, const QString& inMenu, QPoint* at = nullptr) {
        QString opened;
        QTimer::singleShot(0, form.get(), [&] {
            QWidget* popup = QApplication::activePopupWidget();
            if (popup == nullptr) {
                return;
            }
            opened = popup->objectName();
            if (at != nullptr) {
                *at = popup->pos();
            }
            Keys(inMenu);
            if (popup->isVisible()) {
                popup->close();
            }
        });
        Keys(keys);
        QCoreApplication::processEvents();
        return opened;
    }

    PracticeState& State() const { return form->CurrentPractice().State(); }
};

const QByteArray WithoutSettings = "[General]\r\nShowSettings=0\r\n";

// The key pressed the given number of times, as Keys() takes it.
QString Repeated(const QString& key, size_t times) {
    QStringList keys;
    for (size_t time = 0; time < times; ++time) {
        keys << key;
    }
    return keys.join(QLatin1Char(' '));
}

// The name of the bottom button of a range column, however many values it holds.
QString LastRangeButton(const RangeColumn& column) {
    return QString::fromStdString(RangeButtonName(column, column.Values.size() - 1));
}

} // namespace

class SettingsKeyboardRoadTest : public QObject {
    Q_OBJECT

private slots:
    // F6 leads from the exercise to the settings and back; Escape leads back too. Back in the
    // settings, F6 finds the button it left.
    void f6MovesBetweenExerciseAndSettings_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("back");

        QTest::newRow("result field, F6") << "EditResult"
                                          << "F6";
        QTest::newRow("keypad, F6") << "ButtonCipher5"
                                    << "F6";
        QTest::newRow("result field, Escape") << "EditResult"
                                              << "Esc";
        QTest::newRow("keypad, Shift+F6") << "ButtonEnter"
                                          << "Shift+F6";
    }
    void f6MovesBetweenExerciseAndSettings() {
        QFETCH(QString, from);
        QFETCH(QString, back);
        KeyboardFixture fixture;
        QVERIFY(fixture.Open());
        fixture.Type(QStringLiteral("12"));
        fixture.Named(from)->setFocus();

        fixture.Keys(QStringLiteral("F6"));
        QCOMPARE(fixture.Focused(), QStringLiteral("SpeedButtonOperandRange0009"));
        fixture.Keys(QStringLiteral("Down Right"));
        QCOMPARE(fixture.Focused(), QStringLiteral("SpeedButtonOperatorSub"));
        fixture.Keys(back);
        QCOMPARE(fixture.Focused(), QStringLiteral("EditResult"));
        // Back with the answer as it was, the next digit goes after it.
        fixture.Type(QStringLiteral("3"));
        QCOMPARE(ResultEditOf(*fixture.form)->text(), QStringLiteral("123"));
        fixture.Keys(QStringLiteral("F6"));
        QCOMPARE(fixture.Focused(), QStringLiteral("SpeedButtonOperatorSub"));
    }

    // The arrows move in the grid of the four columns (operand range, operation, switches,
    // result range), Tab and Shift+Tab down each column and on to the next, round at the ends;
    // hidden buttons are passed over.
    void keysMoveThroughTheShownButtons_data() {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<bool>("sound");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("focused");

        const QByteArray fresh;
        QTest::newRow("down the column") << fresh << true << "Down Down"
                                         << "SpeedButtonOperandRange0099";
        QTest::newRow("up at the top stays") << fresh << true << "Up"
                                             << "SpeedButtonOperandRange0009";
        QTest::newRow("down at the bottom stays")
            << fresh << true << Repeated("Down", OperandRangeValues.size())
            << LastRangeButton(OperandRangeColumn);
        QTest::newRow("right through the columns") << fresh << true << "Down Right Right"
                                                   << "SpeedButtonSoundEnabled";
        QTest::newRow("right at the edge stays") << fresh << true << "Right Right Right Right"
                                                 << "SpeedButtonResultRange0010";
        QTest::newRow("left back") << fresh << true << "Right Right Right Down Left Left"
                                   << "SpeedButtonOperatorSub";
        QTest::newRow("hidden sound button passed over, down")
            << fresh << false << "Right Right Down"
            << "SpeedButtonScoresEnabled";
        QTest::newRow("hidden sound button: the upper of two as near")
            << fresh << false << "Down Right Right"
            << "SpeedButtonNegEnabled";
        QTest::newRow("hidden sound button: the upper of two, from the right")
            << fresh << false << "Right Right Right Down Left"
            << "SpeedButtonNegEnabled";
        QTest::newRow("tab into the next column")
            << fresh << true << Repeated("Tab", OperandRangeValues.size())
            << "SpeedButtonOperatorAdd";
        QTest::newRow("shift+tab round to the last")
            << fresh << true << "Backtab" << LastRangeButton(ResultRangeColumn);
        QTest::newRow("tab round to the first") << fresh << true << "Backtab Tab"
                                                << "SpeedButtonOperandRange0009";
        QTest::newRow("tab passes the hidden sound button") << fresh << false << "Right Right Tab"
                                                            << "SpeedButtonScoresEnabled";
        QTest::newRow("settings hidden: only the settings button") << WithoutSettings << true << ""
                                                                   << "SpeedButtonSettings";
        QTest::newRow("settings hidden: arrows stay")
            << WithoutSettings << true << "Up Left Right Down"
            << "SpeedButtonSettings";
        QTest::newRow("settings hidden: tab stays") << WithoutSettings << true << "Tab Backtab Tab"
                                                    << "SpeedButtonSettings";
    }
    void keysMoveThroughTheShownButtons() {
        QFETCH(QByteArray, settings);
        QFETCH(bool, sound);
        QFETCH(QString, keys);
        QFETCH(QString, focused);
        KeyboardFixture fixture;
        if (!settings.isEmpty()) {
            fixture.WriteSettings(settings);
        }
        if (sound) {
            fixture.AddCorrectAndIncorrectSounds();
        }
        QVERIFY(fixture.Open());

        fixture.Keys(QStringLiteral("F6 ") + keys);
        QCOMPARE(fixture.Focused(), focused);
        QVERIFY(fixture.Named(fixture.Focused())->isVisible());
    }

    // Space and Enter press the focused button as a left click does, and the focus stays there.
    void keysPressAsAClickDoes_data() {
        QTest::addColumn<QString>("press");
        for (const char* key : {"Space", "Return", "Enter"}) {
            QTest::newRow(key) << key;
        }
    }
    void keysPressAsAClickDoes() {
        QFETCH(QString, press);
        KeyboardFixture fixture;
        QVERIFY(fixture.Open());
        PracticeState& state = fixture.State();

        QString exercise = fixture.Exercise();
        fixture.Keys(QStringLiteral("F6 Right Right ") + press);
        QVERIFY(state.Settings.NegEnabled);
        QVERIFY(SwitchButtonOf(*fixture.form, SwitchNegEnabled)->Down());
        QVERIFY(fixture.Exercise() != exercise);
        QCOMPARE(fixture.Focused(), QStringLiteral("SpeedButtonNegEnabled"));
        fixture.Keys(press);
        QVERIFY(!state.Settings.NegEnabled);

        // The range columns move each other along, as for the mouse.
        fixture.Keys(QStringLiteral("Left Left Down Down Down ") + press);
        QCOMPARE(state.Settings.OperandRange, 999);
        QCOMPARE(state.Settings.ResultRange, 1000);
        QVERIFY(fixture.Named<SpeedButton>("SpeedButtonResultRange1000")->Down());

        // The last operation on stays on.
        exercise = fixture.Exercise();
        fixture.Keys(QStringLiteral("Right Up Up Up ") + press);
        QCOMPARE(fixture.Focused(), QStringLiteral("SpeedButtonOperatorAdd"));
        QVERIFY(state.Settings.AddEnabled);
        QVERIFY(fixture.Named<SpeedButton>("SpeedButtonOperatorAdd")->Down());
        QCOMPARE(fixture.Exercise(), exercise);

        fixture.Keys(QStringLiteral("Down Down Down ") + press);
        QVERIFY(state.Settings.DivEnabled);
        fixture.Keys(QStringLiteral("Right Up ") + press);
        QVERIFY(!state.Settings.ScoresEnabled);
        QVERIFY(SeparatorOf(*fixture.form)->isHidden());
    }

    // The settings button hides the other settings and shows them again; the focus stays on it
    // and only it can be reached while the others are hidden.
    void settingsButtonKeepsTheFocus() {
        KeyboardFixture fixture;
        fixture.AddCorrectAndIncorrectSounds();
        QVERIFY(fixture.Open());
        TFormMain& form = *fixture.form;

        fixture.Keys(QStringLiteral("F6 Right Right Down Down Down Space"));
        QVERIFY(!fixture.State().Settings.ShowSettings);
        QCOMPARE(fixture.Focused(), QStringLiteral("SpeedButtonSettings"));
        for (SpeedButton* button : RangeButtonsOf(form, OperandRangeColumn)) {
            QVERIFY(button->isHidden());
        }
        fixture.Keys(QStringLiteral("Up Left Tab Tab Esc F6"));
        QCOMPARE(fixture.Focused(), QStringLiteral("SpeedButtonSettings"));

        fixture.Keys(QStringLiteral("Return"));
        QVERIFY(fixture.State().Settings.ShowSettings);
        QVERIFY(SwitchButtonOf(form, SwitchSoundEnabled)->isVisible());
        QCOMPARE(fixture.Focused(), QStringLiteral("SpeedButtonSettings"));
        fixture.Keys(QStringLiteral("Tab"));
        QCOMPARE(fixture.Focused(), QStringLiteral("SpeedButtonResultRange0010"));
    }

    // The mouse hides the settings while the keyboard is in them: the focus stays in the
    // settings, on the button that stays, rather than wandering off to the keypad.
    void settingsHiddenByTheMouseKeepTheFocusInTheSettings() {
        KeyboardFixture fixture;
        QVERIFY(fixture.Open());
        fixture.Keys(QStringLiteral("F6 Down"));
        fixture.Click(SwitchButtonOf(*fixture.form, SwitchSettings));
        QVERIFY(!fixture.State().Settings.ShowSettings);
        QTRY_COMPARE(fixture.Focused(), QStringLiteral("SpeedButtonSettings"));
    }

    // A click gives a speed button no focus, and Tab from the result field goes through the
    // keypad only, round to the result field.
    void mouseAndTabStayAsTheyWere_data() {
        QTest::addColumn<QString>("clicked");
        QTest::newRow("range") << "SpeedButtonOperandRange0019";
        QTest::newRow("operation") << "SpeedButtonOperatorMul";
        QTest::newRow("switch") << "SpeedButtonNegEnabled";
        QTest::newRow("settings") << "SpeedButtonSettings";
    }
    void mouseAndTabStayAsTheyWere() {
        QFETCH(QString, clicked);
        KeyboardFixture fixture;
        QVERIFY(fixture.Open());
        fixture.Click(fixture.Named(clicked));
        QCOMPARE(fixture.Focused(), QStringLiteral("EditResult"));

        for (const char* key : {"Tab", "Backtab"}) {
            QStringList chain;
            for (size_t step = 0; step <= KeypadKeys.size(); ++step) {
                fixture.Keys(QLatin1String(key));
                chain << fixture.Focused();
            }
            QStringList expected;
            for (const KeypadKey& keypadKey : KeypadKeys) {
                expected << QString::fromLatin1(keypadKey.Name.data(),
                                                qsizetype(keypadKey.Name.size()));
            }
            if (QLatin1String(key) == QLatin1String("Backtab")) {
                std::reverse(expected.begin(), expected.end());
            }
            expected << QStringLiteral("EditResult");
            QCOMPARE(chain, expected);
        }
    }

    // The Menu key and Shift+F10 open the focused operation's sign menu below the button; the
    // menu is worked by keys and the chosen sign takes effect as a click on it does.
    void menuKeysOpenTheSignMenu_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("reach");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("menu");
        QTest::addColumn<char>("chosen");

        for (const char* key : {"Menu", "Shift+F10"}) {
            QTest::addRow("%s, multiplication", key) << key << "Right Down Down"
                                                     << "SpeedButtonOperatorMul"
                                                     << "PopupMenuOperatorCharMul" << '*';
            QTest::addRow("%s, division", key) << key << "Right Down Down Down"
                                               << "SpeedButtonOperatorDiv"
                                               << "PopupMenuOperatorCharDiv" << '\xF7';
        }
    }
    void menuKeysOpenTheSignMenu() {
        QFETCH(QString, key);
        QFETCH(QString, reach);
        QFETCH(QString, button);
        QFETCH(QString, menu);
        QFETCH(char, chosen);
        KeyboardFixture fixture;
        QVERIFY(fixture.Open());
        fixture.Keys(QStringLiteral("F6 ") + reach);

        QPoint at;
        // The current sign is marked first; Down steps from the menu's top to it and beyond.
        QCOMPARE(fixture.KeysOpeningMenu(key, QStringLiteral("Down Down Return"), &at), menu);
        auto* operatorButton = fixture.Named<SpeedButton>(button);
        QCOMPARE(at, operatorButton->mapToGlobal(QPoint(0, operatorButton->height())));
        const int32_t operation = operatorButton == OperatorButtonOf(*fixture.form, OperationMul)
                                      ? OperationMul
                                      : OperationDiv;
        QCOMPARE(OperationSign(fixture.State().Settings, operation), chosen);
        QCOMPARE(operatorButton->text(), QString(QChar(uchar(chosen))));
        // The window keeps the button as its focus for when it is active again (the offscreen
        // platform leaves the closed menu the active window).
        QCOMPARE(fixture.form->focusWidget(), operatorButton);
    }

    void menuKeysOpenNothingElsewhere_data() {
        QTest::addColumn<QString>("reach");
        QTest::newRow("addition") << "Right";
        QTest::newRow("range") << "";
        QTest::newRow("switch") << "Right Right";
    }
    void menuKeysOpenNothingElsewhere() {
        QFETCH(QString, reach);
        KeyboardFixture fixture;
        QVERIFY(fixture.Open());
        fixture.Keys(QStringLiteral("F6 ") + reach);
        QCOMPARE(fixture.KeysOpeningMenu(QStringLiteral("Menu"), QString()), QString());
        QCOMPARE(fixture.KeysOpeningMenu(QStringLiteral("Shift+F10"), QString()), QString());
    }

    // On X the platform sends a context menu event of its own before the Menu key: it must
    // open no menu of its own, past the lock and a second time besides the key's.
    void platformsKeyboardMenuEventOpensNothing() {
        KeyboardFixture fixture;
        QVERIFY(fixture.Open());
        fixture.Keys(QStringLiteral("F6 Right Down Down"));
        auto* button = fixture.Named<SpeedButton>("SpeedButtonOperatorMul");
        QCOMPARE(fixture.Focused(), button->objectName());
        QString opened;
        QTimer::singleShot(0, button, [&] {
            if (QWidget* popup = QApplication::activePopupWidget()) {
                opened = popup->objectName();
                popup->close();
            }
        });
        const QPoint centre = button->rect().center();
        QContextMenuEvent request(QContextMenuEvent::Keyboard, centre, button->mapToGlobal(centre));
        QApplication::sendEvent(button, &request);
        QCoreApplication::processEvents();
        QCOMPARE(opened, QString());
    }

    // While the input lock holds after a sound, a key presses no button and opens no menu, as
    // a left click does nothing then.
    void lockRefusesKeys_data() {
        QTest::addColumn<QString>("key");
        for (const char* key : {"Space", "Return", "Enter", "Menu", "Shift+F10"}) {
            QTest::newRow(key) << key;
        }
    }
    void lockRefusesKeys() {
        QFETCH(QString, key);
        KeyboardFixture fixture;
        QVERIFY(fixture.Open());
        fixture.Keys(QStringLiteral("F6 Right Down Down"));
        const QString exercise = fixture.Exercise();
        fixture.State().InputLocked = true;

        QCOMPARE(fixture.KeysOpeningMenu(key, QString()), QString());
        QVERIFY(!fixture.State().Settings.MulEnabled);
        QVERIFY(!fixture.Named<SpeedButton>("SpeedButtonOperatorMul")->Down());
        QCOMPARE(fixture.Exercise(), exercise);

        fixture.State().InputLocked = false;
        fixture.Keys(QStringLiteral("Space"));
        QVERIFY(fixture.State().Settings.MulEnabled);
    }

    // A screen reader asking a speed button that the keys reached finds it focused (that the
    // bus hears of the move is the end-to-end test's).
    void focusedButtonIsToldFocused() {
        KeyboardFixture fixture;
        QVERIFY(fixture.Open());
        auto* button = fixture.Named<SpeedButton>("SpeedButtonOperatorAdd");
        QVERIFY(!QAccessible::queryAccessibleInterface(button)->state().focused);
        fixture.Keys(QStringLiteral("F6 Right"));
        QVERIFY(QAccessible::queryAccessibleInterface(button)->state().focused);
    }
};

QTEST_MAIN(SettingsKeyboardRoadTest)
#include "SettingsKeyboardRoadTest.moc"
