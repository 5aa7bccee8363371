/*
 * Checks that while a GermanQtTexts object lives, the context menus of the form's line edits show
 * German item texts and name only the shortcuts that work in each field, and that English texts
 * return once the object is gone. ContextMenuItems opens a field's menu with a synthetic right
 * click, reads the texts of its non-separator actions and closes it. The two helpers below it
 * split each text at its tab into the caption and the shortcut. Each test creates the form through
 * FormFixture and compares the lists.
 */
#include "GermanQtTexts.h"
#include "FormFixture.h"

#include <QContextMenuEvent>
#include <QMenu>

namespace {

// The texts of the menu that a right click on the field opens, each with its shortcut after a
// tab where it names one.
QStringList ContextMenuItems(QLineEdit* field) {
    // The click lands at the field's centre, and the event carries that point both in field and in
    // screen coordinates.
    const QPoint at = field->rect().center();
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, field->mapToGlobal(at));
    // sendEvent delivers the click synchronously, so the field has opened its menu as the active
    // popup when the next line looks for it; if there is none, the empty list makes the
    // comparisons fail.
    QApplication::sendEvent(field, &click);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QStringList texts;
    if (menu == nullptr) {
        return texts;
    }
    for (const QAction* action : menu->actions()) {
        if (!action->isSeparator()) {
            texts << action->text();
        }
    }
    // Closed here so that the next call finds the popup of its own click.
    menu->close();
    return texts;
}

QStringList ContextMenuTexts(QLineEdit* field) {
    QStringList texts;
    for (const QString& item : ContextMenuItems(field)) {
        // section(tab, 0, 0) keeps the text before the first tab, so "&Kopieren\tStrg+C" gives
        // "&Kopieren"; an item without a tab stays whole.
        texts << item.section(QLatin1Char('\t'), 0, 0);
    }
    return texts;
}

QStringList ContextMenuShortcuts(QLineEdit* field) {
    QStringList shortcuts;
    for (const QString& item : ContextMenuItems(field)) {
        if (item.contains(QLatin1Char('\t'))) {
            // Items without a tab are skipped, so the list holds only the shortcuts that are
            // named; section(tab, 1) gives everything after the first tab.
            shortcuts << item.section(QLatin1Char('\t'), 1);
        }
    }
    return shortcuts;
}

} // namespace

class GermanQtTextsTest : public QObject {
    Q_OBJECT

private slots:
    void fieldMenusAreGerman() {
        // The object lives for the whole test, so every menu opened below is built while it is in
        // effect.
        const GermanQtTexts german;
        FormFixture fixture;
        TFormMain& form = fixture.Create();

        QCOMPARE(
            ContextMenuTexts(ResultEditOf(form)),
            QStringList({QStringLiteral("&R\u00FCckg\u00E4ngig"),
                         QStringLiteral("Wieder&herstellen"), QStringLiteral("&Ausschneiden"),
                         QStringLiteral("&Kopieren"), QStringLiteral("Einf&\u00FCgen"),
                         QStringLiteral("L\u00F6schen"), QStringLiteral("Alles ausw\u00E4hlen")}));
        // The operand fields are read-only, so their menus offer only copying and selecting all.
        const QStringList readOnly = {QStringLiteral("&Kopieren"),
                                      QStringLiteral("Alles ausw\u00E4hlen")};
        QCOMPARE(ContextMenuTexts(Operand1Of(form)), readOnly);
        QCOMPARE(ContextMenuTexts(Operand2Of(form)), readOnly);
    }

    // Ctrl+letter types a control character into the result field, which refuses it with a
    // beep; in the read-only operand fields copying and selecting by key work.
    void menusNameOnlyShortcutsThatWork() {
        const GermanQtTexts german;
        FormFixture fixture;
        TFormMain& form = fixture.Create();

        QCOMPARE(ContextMenuShortcuts(ResultEditOf(form)), QStringList());
        const QStringList readOnly = {QStringLiteral("Strg+C"), QStringLiteral("Strg+A")};
        QCOMPARE(ContextMenuShortcuts(Operand1Of(form)), readOnly);
        QCOMPARE(ContextMenuShortcuts(Operand2Of(form)), readOnly);
    }

    // The inner braces destroy the object before the form exists, so the menu must show the
    // English "&Copy".
    void textsTurnEnglishAgainWhenItEnds() {
        { const GermanQtTexts german; }
        FormFixture fixture;
        TFormMain& form = fixture.Create();
        QVERIFY(ContextMenuTexts(Operand1Of(form)).contains(QStringLiteral("&Copy")));
    }
};

QTEST_MAIN(GermanQtTextsTest)
#include "GermanQtTextsTest.moc"
