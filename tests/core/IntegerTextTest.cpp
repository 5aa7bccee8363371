/*
 * Tests TextToInteger, which reads a 32-bit integer from text or returns no value. One table lists
 * each accepted and refused form. The slot checks whether a value came back and, if so, what it
 * is.
 */
#include "IntegerText.h"

#include <QTest>

class IntegerTextTest : public QObject {
    Q_OBJECT

private slots:
    // Leading blanks and one sign are skipped, and then $, X, 0x or 0X starts hexadecimal;
    // anything after the digits, a blank included, refuses the text. Decimal values must fit the
    // int32 range, while hexadecimal takes any 32-bit pattern as its two's-complement value, so
    // 0xFFFFFFFF is -1 and its negation is 1.
    void convertsOrFails_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("converts");
        QTest::addColumn<int>("value");

        QTest::newRow("leading zeros") << QByteArray("007") << true << 7;
        QTest::newRow("negative") << QByteArray("-7") << true << -7;
        QTest::newRow("double minus") << QByteArray("--5") << false << 0;
        QTest::newRow("trailing minus") << QByteArray("5-") << false << 0;
        QTest::newRow("minus inside") << QByteArray("3-5") << false << 0;
        QTest::newRow("leading blank") << QByteArray(" 5") << true << 5;
        QTest::newRow("trailing blank") << QByteArray("5 ") << false << 0;
        QTest::newRow("plus sign") << QByteArray("+5") << true << 5;
        QTest::newRow("dollar hex") << QByteArray("$1F") << true << 31;
        QTest::newRow("0x hex") << QByteArray("0x1f") << true << 31;
        QTest::newRow("X hex") << QByteArray("X1f") << true << 31;
        QTest::newRow("0X hex") << QByteArray("0X13") << true << 19;
        QTest::newRow("negative hex") << QByteArray("-$10") << true << -16;
        QTest::newRow("lowest") << QByteArray("-2147483648") << true << INT32_MIN;
        QTest::newRow("highest") << QByteArray("2147483647") << true << INT32_MAX;
        QTest::newRow("one past highest") << QByteArray("2147483648") << false << 0;
        QTest::newRow("one below lowest") << QByteArray("-2147483649") << false << 0;
        QTest::newRow("all ones pattern") << QByteArray("0xFFFFFFFF") << true << -1;
        QTest::newRow("negated all ones") << QByteArray("-0xFFFFFFFF") << true << 1;
        QTest::newRow("sign bit pattern") << QByteArray("$80000000") << true << INT32_MIN;
        QTest::newRow("hex too wide") << QByteArray("0x100000000") << false << 0;
        QTest::newRow("empty") << QByteArray("") << false << 0;
        QTest::newRow("blanks only") << QByteArray("   ") << false << 0;
        QTest::newRow("sign only") << QByteArray("-") << false << 0;
        QTest::newRow("prefix only") << QByteArray("$") << false << 0;
        QTest::newRow("hex digit in decimal") << QByteArray("19a") << false << 0;
        QTest::newRow("word") << QByteArray("nineteen") << false << 0;
        QTest::newRow("bad hex digit") << QByteArray("0x1g") << false << 0;
        // A blank is skipped only before the sign, not between the sign and the digits.
        QTest::newRow("sign after blank after sign") << QByteArray("- 5") << false << 0;
    }

    void convertsOrFails() {
        QFETCH(QByteArray, text);
        QFETCH(bool, converts);
        QFETCH(int, value);

        // The view is built from data and size, so it spans exactly the QByteArray's bytes.
        const auto result = TextToInteger(std::string_view(text.constData(), text.size()));
        QCOMPARE(result.has_value(), converts);
        if (converts) {
            QCOMPARE(*result, value);
        }
    }
};

QTEST_APPLESS_MAIN(IntegerTextTest)
#include "IntegerTextTest.moc"
