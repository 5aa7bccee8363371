#include "FormFixture.h"

#include <QAccessible>
#include <QPushButton>
#include <QStyleOptionButton>

namespace {

QByteArray Settings(bool negative, const char* operations) {
    return QByteArray("[General]\r\nOperandRange=999\r\nResultRange=1000\r\nNegEnabled=") +
           (negative ? "1" : "0") + "\r\n" + operations;
}

// The columns of the image that hold ink: pixels clearly darker than the field's background.
QList<int> InkColumns(const QImage& image) {
    const QRgb background = image.pixel(image.width() / 2, 3);
    QList<int> columns;
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 4; y < image.height() - 4; ++y) {
            if (qGray(image.pixel(x, y)) + 96 < qGray(background)) {
                columns << x;
                break;
            }
        }
    }
    return columns;
}

} // namespace

class ExerciseRowTest : public QObject {
    Q_OBJECT

private slots:
    // A difference of two negative numbers can have a first operand of five characters; it is
    // drawn whole, with room to spare at the field's end, not cut after four.
    void aFiveCharacterOperandIsShownWhole() {
        FormFixture fixture;
        fixture.WriteSettings(Settings(true, "AddEnabled=0\r\nSubEnabled=1\r\n"));
        TFormMain& form = fixture.Create();
        for (int draw = 0; draw < 500 && Operand1Of(form)->text().size() < 5; ++draw) {
            fixture.Click(fixture.Named<SpeedButton>("SpeedButtonOperandRange0999"));
        }
        QCOMPARE(Operand1Of(form)->text().size(), 5);
        QVERIFY(Operand1Of(form)->text().startsWith(QLatin1Char('-')));

        const QImage shown = Operand1Of(form)->grab().toImage();
        const QList<int> ink = InkColumns(shown);
        QVERIFY(!ink.isEmpty());
        // The text starts at the field's left and its last digit ends clear of the frame.
        QVERIFY2(ink.last() < shown.width() - 4, qPrintable(QString::number(ink.last())));
        QVERIFY(
            QFontMetrics(Operand1Of(form)->font()).horizontalAdvance(Operand1Of(form)->text()) <=
            Operand1Of(form)->width());

        // A short operand afterwards gets the window's font back: at ranges 9 and 10 no operand
        // has more than three characters.
        fixture.Click(fixture.Named<SpeedButton>("SpeedButtonResultRange0010"));
        QVERIFY(Operand1Of(form)->text().size() <= 3);
        QCOMPARE(Operand1Of(form)->font(), form.font());
    }

    // Clicking an operand leaves the focus in the result field, so what the learner types next
    // lands there and Enter judges it.
    void keysAfterAClickOnAnOperandReachTheResult() {
        FormFixture fixture;
        TFormMain& form = fixture.Create();
        for (QLineEdit* operand : {Operand1Of(form), Operand2Of(form)}) {
            fixture.Click(operand);
            QCOMPARE(QApplication::focusWidget(), ResultEditOf(form));
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("7"));
        }
        QCOMPARE(ResultEditOf(form)->text(), QStringLiteral("77"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(VisibleBoxesOf(form, false) + VisibleBoxesOf(form, true), QList<int>{1});
    }

    // The result field, which has the focus, reads the whole exercise, renewed with each one
    // and with a changed sign.
    void theResultFieldDescribesTheExercise() {
        FormFixture fixture;
        fixture.WriteSettings(Settings(false, "AddEnabled=0\r\nMulEnabled=1\r\n"));
        TFormMain& form = fixture.Create();
        const auto expected = [&form] {
            return Operand1Of(form)->text() + QStringLiteral(" mal ") + Operand2Of(form)->text() +
                   QStringLiteral(" gleich");
        };
        QCOMPARE(ResultEditOf(form)->accessibleDescription(), expected());
        const QString first = expected();
        for (int draw = 0; draw < 50 && expected() == first; ++draw) {
            fixture.Click(fixture.Named<SpeedButton>("SpeedButtonOperandRange0099"));
        }
        QVERIFY(expected() != first);
        QCOMPARE(ResultEditOf(form)->accessibleDescription(), expected());

        fixture.Named<SpeedButton>("SpeedButtonOperatorDiv")->click();
        fixture.Named<SpeedButton>("SpeedButtonOperatorMul")->click();
        QVERIFY(ResultEditOf(form)->accessibleDescription().contains(
            QStringLiteral(" geteilt durch ")));
    }

    void theWindowIsAFrameNamedAfterTheProgram() {
        FormFixture fixture;
        TFormMain& form = fixture.Create();
        QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&form);
        QVERIFY(window != nullptr);
        QCOMPARE(window->role(), QAccessible::Window);
        QCOMPARE(window->text(QAccessible::Name), QStringLiteral("Kopfquiz"));
    }

    // Every key's caption fits inside the key.
    void keypadCaptionsFitTheirKeys() {
        FormFixture fixture;
        TFormMain& form = fixture.Create();
        for (QPushButton* key : KeypadKeysOf(form)) {
            QStyleOptionButton option;
            option.initFrom(key);
            const QRect room =
                key->style()->subElementRect(QStyle::SE_PushButtonContents, &option, key);
            QVERIFY2(QFontMetrics(key->font()).horizontalAdvance(key->text()) <= room.width(),
                     qPrintable(key->objectName()));
        }
        QCOMPARE(KeypadKeyOf(form, KeyBackspace)->text(), QStringLiteral("<-"));
    }
};

QTEST_MAIN(ExerciseRowTest)
#include "ExerciseRowTest.moc"
