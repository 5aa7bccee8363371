// The program's one character set: its bytes as Unicode and back, text of other character sets
// brought into it, and the case of its letters.
#include "Windows1252.h"

#include <QTest>

#include <string>

namespace {

// N counts the literal's closing null, so N - 1 keeps exactly the written bytes. Bytes("") gives
// an empty array, and an embedded zero would not cut the text short.
template <size_t N> QByteArray Bytes(const char (&text)[N]) {
    return QByteArray(text, N - 1);
}

// Wraps the std::string results of the functions under test so QCOMPARE can print them as
// QByteArray.
QByteArray Bytes(const std::string& text) {
    return QByteArray::fromStdString(text);
}

std::string Text(const QByteArray& bytes) {
    return bytes.toStdString();
}

// Turns a code 0..255 into the char with that bit pattern; on platforms where char is signed, 0xFF
// becomes -1.
char Byte(int code) {
    return static_cast<char>(code);
}

} // namespace

class Windows1252Test : public QObject {
    Q_OBJECT

private slots:
    void bytesReadAsUnicode_data() {
        QTest::addColumn<int>("byte");
        QTest::addColumn<int>("character");

        // The rows pin each region: ASCII and controls unchanged, 0x80-0x9F where Windows-1252
        // departs from Latin-1, its open codes kept as the C1 control of the same value, and
        // 0xA0-0xFF equal to Latin-1.
        QTest::newRow("ASCII") << 0x41 << 0x41;
        QTest::newRow("control") << 0x0D << 0x0D;
        QTest::newRow("euro sign opens the range that differs from Latin-1") << 0x80 << 0x20AC;
        QTest::newRow("left double quotation mark") << 0x93 << 0x201C;
        QTest::newRow("S with caron") << 0x8A << 0x0160;
        QTest::newRow("Y with diaeresis closes that range") << 0x9F << 0x0178;
        QTest::newRow("open code as the C1 control of its value") << 0x81 << 0x81;
        QTest::newRow("last open code") << 0x9D << 0x9D;
        QTest::newRow("no-break space as in Latin-1") << 0xA0 << 0xA0;
        QTest::newRow("multiplication sign") << 0xD7 << 0xD7;
        QTest::newRow("y with diaeresis") << 0xFF << 0xFF;
    }

    void bytesReadAsUnicode() {
        QFETCH(int, byte);
        QFETCH(int, character);

        // Each row checks both ways: the byte gives exactly one UTF-16 unit, and that unit gives
        // back the same byte.
        const std::u16string text = Windows1252ToUtf16(std::string(1, Byte(byte)));
        QCOMPARE(text, std::u16string(1, char16_t(character)));
        QCOMPARE(Utf16ToWindows1252(text), std::string(1, Byte(byte)));
    }

    // Every byte survives the way to the window and back, so no stored text changes by being
    // shown and edited.
    void everyByteComesBackFromUnicode() {
        std::string all;
        for (int code = 0; code < 256; ++code) {
            all.push_back(Byte(code));
        }
        const std::u16string shown = Windows1252ToUtf16(all);
        // Equal sizes mean each byte became exactly one UTF-16 unit, none dropped or merged.
        QCOMPARE(shown.size(), all.size());
        QCOMPARE(Utf16ToWindows1252(shown), all);
    }

    void unicodeWithoutAByteBecomesAQuestionMark_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");

        // Latin-1 characters such as the middle dot and the division sign map to their own bytes,
        // not to '?'.
        QTest::newRow("Latin-1 beside the signs")
            << QStringLiteral("6 \u00B7 7 \u00F7 2") << Bytes("6 \xB7 7 \xF7 2");
        QTest::newRow("euro sign") << QStringLiteral("5 \u20AC") << Bytes("5 \x80");
        QTest::newRow("letter of Latin Extended-A without a byte")
            << QStringLiteral("\u0101b") << Bytes("?b");
        QTest::newRow("arrow") << QStringLiteral("a\u2192b") << Bytes("a?b");
        // U+1F600 takes two UTF-16 units, and each becomes its own '?', so the result is two
        // bytes, not one.
        QTest::newRow("character beyond 16 bits: each half")
            << QStringLiteral("\U0001F600") << Bytes("??");
    }

    void unicodeWithoutAByteBecomesAQuestionMark() {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);

        QCOMPARE(Bytes(Utf16ToWindows1252(text.toStdU16String())), bytes);
    }

    void textOfOtherCharacterSets_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("codeset");
        QTest::addColumn<QByteArray>("converted");

        // For pure ASCII the named character set plays no part, even one that does not exist.
        QTest::newRow("ASCII as it is, whatever the set's name")
            << Bytes("Permission denied") << Bytes("NO-SUCH-SET") << Bytes("Permission denied");
        QTest::newRow("UTF-8 umlauts")
            << Bytes("Ger\xC3\xA4t \xC3\x9C") << Bytes("UTF-8") << Bytes("Ger\xE4t \xDC");
        QTest::newRow("UTF-8 euro sign")
            << Bytes("5 \xE2\x82\xAC") << Bytes("UTF-8") << Bytes("5 \x80");
        QTest::newRow("Latin-9 euro sign")
            << Bytes("5 \xA4") << Bytes("ISO-8859-15") << Bytes("5 \x80");
        // The arrow U+2192 has no Windows-1252 byte; here it becomes "->", while
        // Utf16ToWindows1252 turns it into '?'.
        QTest::newRow("character outside Windows-1252 approximated")
            << Bytes("a \xE2\x86\x92 b") << Bytes("UTF-8") << Bytes("a -> b");
        // "\xC3" followed by 't' is an incomplete UTF-8 sequence; the text comes back byte for
        // byte instead of losing or marking the byte.
        QTest::newRow("broken UTF-8 kept")
            << Bytes("Ger\xC3t") << Bytes("UTF-8") << Bytes("Ger\xC3t");
        QTest::newRow("unknown character set kept")
            << Bytes("Ger\xE4t") << Bytes("NO-SUCH-SET") << Bytes("Ger\xE4t");
    }

    void textOfOtherCharacterSets() {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, codeset);
        QFETCH(QByteArray, converted);

        QCOMPARE(Bytes(TextToWindows1252(Text(text), codeset.constData())), converted);
    }

    void fileNamesFromTheFileSystem_data() {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("converted");

        QTest::newRow("UTF-8") << Bytes("j\xC3\xBCrgen \xE2\x82\xAC") << Bytes("j\xFCrgen \x80");
        // When a name is not valid UTF-8 throughout, all of it is kept byte for byte, even the
        // valid parts, so "\xC3\xA4" stays two bytes here.
        QTest::newRow("no UTF-8 kept whole")
            << Bytes("\xC3\xA4_\xFF_\xC3\xB6") << Bytes("\xC3\xA4_\xFF_\xC3\xB6");
        QTest::newRow("Latin-1 kept whole") << Bytes("j\xFCrgen") << Bytes("j\xFCrgen");
    }

    void fileNamesFromTheFileSystem() {
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, converted);

        QCOMPARE(Bytes(FileNameToWindows1252(Text(name))), converted);
    }

    // One stray byte in a path for a message shows as "?", and the rest of the path converts
    // as it would without it.
    void pathsForMessages_data() {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QByteArray>("converted");

        QTest::newRow("UTF-8") << Bytes("/home/j\xC3\xBCrgen/\xC3\x84rger")
                               << Bytes("/home/j\xFCrgen/\xC4rger");
        // Unlike file names, the valid sequences around the stray 0xFF still convert, giving 0xE4
        // and 0xF6.
        QTest::newRow("stray byte between umlauts")
            << Bytes("\xC3\xA4/\xFF/\xC3\xB6") << Bytes("\xE4/?/\xF6");
        QTest::newRow("Latin-1 folder")
            << Bytes("/home/j\xFCrgen/a\xC3\xA4") << Bytes("/home/j?rgen/a\xE4");
        // The cut sequence E2 82 at the end gives one '?' per leftover byte, so "\xC3\xA4\xE2\x82"
        // becomes 0xE4 and two '?'.
        QTest::newRow("sequence cut at the end") << Bytes("\xC3\xA4\xE2\x82") << Bytes("\xE4??");
        // C0 AF is an overlong form of '/'. Its two bytes become two '?', so it never turns into a
        // slash.
        QTest::newRow("overlong slash") << Bytes("a\xC0\xAF_") << Bytes("a??_");
        // ED A0 80 would encode the surrogate U+D800, which UTF-8 does not allow, so each of its
        // three bytes becomes '?'.
        QTest::newRow("surrogate") << Bytes("a\xED\xA0\x80") << Bytes("a???");
        // F4 90 80 80 lies above U+10FFFF and gives four '?'. The valid U+10FFFF in the next row
        // gives one '?', because it is a character without a byte.
        QTest::newRow("beyond U+10FFFF") << Bytes("a\xF4\x90\x80\x80") << Bytes("a????");
        QTest::newRow("last character there is") << Bytes("a\xF4\x8F\xBF\xBF") << Bytes("a?");
        QTest::newRow("empty") << Bytes("") << Bytes("");
    }

    void pathsForMessages() {
        QFETCH(QByteArray, path);
        QFETCH(QByteArray, converted);

        QCOMPARE(Bytes(PathToWindows1252(Text(path))), converted);
    }

    void letterCase_data() {
        QTest::addColumn<int>("byte");
        QTest::addColumn<int>("upper");
        QTest::addColumn<int>("lower");

        // Besides ASCII, the rows cover the Latin-1 letters 0xC0-0xFE (with the signs 0xD7 and
        // 0xF7 left out) and the letters without a capital here. They also cover the pairs inside
        // 0x80-0x9F: 8A/9A, 8C/9C, 8E/9E and 9F/FF.
        QTest::newRow("a") << int('a') << int('A') << int('a');
        QTest::newRow("Z") << int('Z') << int('Z') << int('z');
        QTest::newRow("digit") << int('7') << int('7') << int('7');
        QTest::newRow("a with grave opens the small letters") << 0xE0 << 0xC0 << 0xE0;
        QTest::newRow("A with diaeresis") << 0xC4 << 0xC4 << 0xE4;
        QTest::newRow("thorn closes them") << 0xFE << 0xDE << 0xFE;
        QTest::newRow("Thorn") << 0xDE << 0xDE << 0xFE;
        QTest::newRow("sharp s has no capital") << 0xDF << 0xDF << 0xDF;
        QTest::newRow("micro sign has no capital") << 0xB5 << 0xB5 << 0xB5;
        QTest::newRow("division sign is no letter") << 0xF7 << 0xF7 << 0xF7;
        QTest::newRow("multiplication sign is no letter") << 0xD7 << 0xD7 << 0xD7;
        QTest::newRow("s with caron") << 0x9A << 0x8A << 0x9A;
        QTest::newRow("OE ligature") << 0x8C << 0x8C << 0x9C;
        QTest::newRow("z with caron") << 0x9E << 0x8E << 0x9E;
        // 0xFF upper-cases to 0x9F, not to 0xDF as subtracting 0x20 would give.
        QTest::newRow("y with diaeresis") << 0xFF << 0x9F << 0xFF;
        QTest::newRow("Y with diaeresis") << 0x9F << 0x9F << 0xFF;
        QTest::newRow("euro sign") << 0x80 << 0x80 << 0x80;
    }

    void letterCase() {
        QFETCH(int, byte);
        QFETCH(int, upper);
        QFETCH(int, lower);

        QCOMPARE(int(static_cast<unsigned char>(UpperCase1252(Byte(byte)))), upper);
        QCOMPARE(int(static_cast<unsigned char>(LowerCase1252(Byte(byte)))), lower);
    }

    // Every letter and its partner point at each other, so a match across case never depends
    // on which side was typed.
    void casePartnersAreMutual() {
        // Each of the 256 bytes must keep its own case when mapped to it again. Where a mapping
        // changes the byte, mapping back must return the original.
        for (int code = 0; code < 256; ++code) {
            const char c = Byte(code);
            const char upper = UpperCase1252(c);
            const char lower = LowerCase1252(c);
            QCOMPARE(UpperCase1252(upper), upper);
            QCOMPARE(LowerCase1252(lower), lower);
            if (upper != c) {
                QCOMPARE(LowerCase1252(upper), c);
            }
            if (lower != c) {
                QCOMPARE(UpperCase1252(lower), c);
            }
        }
    }

    void sameTextAcrossCase_data() {
        QTest::addColumn<QByteArray>("a");
        QTest::addColumn<QByteArray>("b");
        QTest::addColumn<bool>("same");

        QTest::newRow("ASCII") << Bytes("OperandRange") << Bytes("operandrange") << true;
        QTest::newRow("umlauts") << Bytes("\xC4rger") << Bytes("\xE4RGER") << true;
        QTest::newRow("letters of 0x80-0x9F")
            << Bytes("\x8A\x8C\x8E\x9F") << Bytes("\x9A\x9C\x9E\xFF") << true;
        // The sharp s keeps its case, so "Ma\xDF" (3 bytes) never equals "MASS" (4 bytes).
        QTest::newRow("sharp s is not SS") << Bytes("Ma\xDF") << Bytes("MASS") << false;
        QTest::newRow("division sign is not multiplication sign")
            << Bytes("\xF7") << Bytes("\xD7") << false;
        // A shared prefix is not enough: a longer text is never the same as a shorter one.
        QTest::newRow("prefix") << Bytes("General") << Bytes("GeneralX") << false;
        QTest::newRow("both empty") << Bytes("") << Bytes("") << true;
    }

    void sameTextAcrossCase() {
        QFETCH(QByteArray, a);
        QFETCH(QByteArray, b);
        QFETCH(bool, same);

        // Both argument orders are checked, so the result cannot depend on which text comes first.
        QCOMPARE(SameText1252(Text(a), Text(b)), same);
        QCOMPARE(SameText1252(Text(b), Text(a)), same);
    }

    void asciiCaseLeavesOtherLettersAlone_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("lower");
        QTest::addColumn<QByteArray>("upper");

        QTest::newRow("locale name")
            << Bytes("de_DE.UTF-8") << Bytes("de_de.utf-8") << Bytes("DE_DE.UTF-8");
        QTest::newRow("extension") << Bytes(".WaV") << Bytes(".wav") << Bytes(".WAV");
        // Only A-Z and a-z change; 0xC4, 0xE4, 0x8A and 0x9A stay as they are in both directions.
        QTest::newRow("letters above 0x7F")
            << Bytes("\xC4r\xE4\x8A\x9A") << Bytes("\xC4r\xE4\x8A\x9A")
            << Bytes("\xC4R\xE4\x8A\x9A");
        // '@' (0x40) and '[' (0x5B) sit just outside A-Z, and '`' (0x60) and '{' (0x7B) just
        // outside a-z. A range off by one would change them.
        QTest::newRow("around the letters") << Bytes("@[`{") << Bytes("@[`{") << Bytes("@[`{");
    }

    void asciiCaseLeavesOtherLettersAlone() {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, lower);
        QFETCH(QByteArray, upper);

        QCOMPARE(Bytes(AsciiLower(Text(text))), lower);
        QCOMPARE(Bytes(AsciiUpper(Text(text))), upper);
    }
};

// The tests need no QApplication, since they only call functions on byte strings.
QTEST_APPLESS_MAIN(Windows1252Test)
#include "Windows1252Test.moc"
