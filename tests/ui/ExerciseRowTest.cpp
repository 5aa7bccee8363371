#include "FormFixture.h"

#include <QAccessible>
#include <QPainter>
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

// Columns from the first to the last that hold ink, both included; 0 for none.
int InkWidth(const QImage& image) {
    const QList<int> ink = InkColumns(image);
    return ink.isEmpty() ? 0 : ink.last() - ink.first() + 1;
}

// The text in the font on a surface far wider than it, nothing cut.
QImage DrawnUnclipped(const QString& text, const QFont& font) {
    const QFontMetrics metrics(font);
    QImage image(metrics.horizontalAdvance(text) * 2 + 40, metrics.height() + 16,
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(20, 8 + metrics.ascent(), text);
    return image;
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

    // The widest answer the ranges allow, its minus and every digit, stands whole in the result
    // field: the field shows the same whether the caret is at its start or at its end, all of
    // the text's ink lies clear of the frame, and it is as wide as the text drawn uncut.
    void theWidestAnswerIsShownWhole() {
        FormFixture fixture;
        TFormMain& form = fixture.Create();
        ResultEdit* field = ResultEditOf(form);
        const QString widest = QString::number(WidestResult);
        QCOMPARE(widest.size(), WidestResultLength);
        field->setText(widest);
        // Without the focus the field draws no caret, which would count as ink.
        KeypadKeyOf(form, KeyEnter)->setFocus();
        QVERIFY(!field->hasFocus());

        field->home(false);
        const QImage atStart = field->grab().toImage();
        field->end(false);
        const QImage atEnd = field->grab().toImage();
        QCOMPARE(atEnd, atStart);

        const QList<int> ink = InkColumns(atStart);
        QVERIFY(!ink.isEmpty());
        constexpr int frame = 2;
        QVERIFY2(ink.first() >= frame && ink.last() < atStart.width() - frame,
                 qPrintable(QStringLiteral("ink from %1 to %2 in %3")
                                .arg(ink.first())
                                .arg(ink.last())
                                .arg(atStart.width())));
        QVERIFY(qAbs(InkWidth(atStart) - InkWidth(DrawnUnclipped(widest, field->font()))) <= 1);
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
