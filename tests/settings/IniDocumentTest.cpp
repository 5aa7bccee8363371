/*
 * Pins down IniDocument's behaviour on raw byte strings. Parse reads file text, Serialize writes
 * it back in one normal form, ReadString and its integer and flag variants look values up, and the
 * Write calls change or add lines. Test rows pass raw bytes through ToStd and compare results
 * after FromStd, so embedded NUL and high bytes reach the class unchanged. The expected output
 * shows the normal form: every line ends in CR LF, and each section ends with an empty line.
 */
#include "IniDocument.h"

#include <QTest>

namespace {

// Byte strings may hold a NUL, so the length comes from the literal, not from strlen.
template <size_t N> QByteArray Bytes(const char (&text)[N]) {
    // N counts the literal's closing NUL, so one byte is dropped. Example: a literal holding k, an
    // embedded NUL and the closing NUL has N = 3 and gives the two bytes k and NUL.
    return QByteArray(text, N - 1);
}

// Copies by explicit size, so NUL bytes survive in both directions.
std::string ToStd(const QByteArray& bytes) {
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

QByteArray FromStd(const std::string& text) {
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

class IniDocumentTest : public QObject {
    Q_OBJECT

private slots:
    // Each row is raw file text and the exact bytes Serialize must give after Parse.
    void parseKeepsWhatItShould_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("written");

        QTest::newRow("empty file") << Bytes("") << Bytes("");
        // The LF and then the CR after k3=3 make an empty line, which is dropped. A last line with
        // no ending is still read.
        QTest::newRow("CR LF, lone CR and lone LF end lines")
            << Bytes("[A]\r\nk1=1\rk2=2\nk3=3\n\rk4=4")
            << Bytes("[A]\r\nk1=1\r\nk2=2\r\nk3=3\r\nk4=4\r\n\r\n");
        // Everything from the NUL on is dropped, including the k3 line.
        QTest::newRow("a NUL ends the text")
            << Bytes("[A]\r\nk1=1\r\nk2=2\0\r\nk3=3\r\n") << Bytes("[A]\r\nk1=1\r\nk2=2\r\n\r\n");
        // Blanks and bytes below 0x20 are trimmed from both ends of lines, keys and values. 0x7F
        // stays, and so do blanks inside names.
        QTest::newRow("blanks and control characters trimmed")
            << Bytes("\t [ A b ] \x01\r\n \x1F key one \t=\t value one \x7F\r\n")
            << Bytes("[A b]\r\nkey one=value one \x7F\r\n\r\n");
        QTest::newRow("comments and blank lines dropped")
            << Bytes("; top\r\n[A]\r\n;k0=0\r\n\r\n  ; k1=1\r\nk2=2\r\n \t \r\n[B]\r\n")
            << Bytes("[A]\r\nk2=2\r\n\r\n[B]\r\n\r\n");
        QTest::newRow("lines before the first header dropped")
            << Bytes("k0=0\r\nplain\r\n[A]\r\nk1=1\r\n") << Bytes("[A]\r\nk1=1\r\n\r\n");
        // The mark's bytes sit in front of the first bracket, so that line is no header. It falls
        // before the first header and is dropped along with k1.
        QTest::newRow("a byte-order mark hides the header")
            << Bytes("\xEF\xBB\xBF[A]\r\nk1=1\r\n[B]\r\nk2=2\r\n") << Bytes("[B]\r\nk2=2\r\n\r\n");
        QTest::newRow("the first = splits")
            << Bytes("[A]\r\nk = a = b\r\n") << Bytes("[A]\r\nk=a = b\r\n\r\n");
        QTest::newRow("empty key and empty value")
            << Bytes("[A]\r\n=1\r\nk=\r\n") << Bytes("[A]\r\n=1\r\nk=\r\n\r\n");
        // A header needs both brackets on one line, so [ and x] stay as plain lines.
        QTest::newRow("a line without = stays in its section")
            << Bytes("[A]\r\n  just words  \r\n[\r\nx]\r\n")
            << Bytes("[A]\r\njust words\r\n[\r\nx]\r\n\r\n");
        // The name runs from the first bracket to the last, so [a]b] is named a]b, and [] is a
        // section with an empty name.
        QTest::newRow("brackets inside a header belong to the name")
            << Bytes("[a]b]\r\n[]\r\n") << Bytes("[a]b]\r\n\r\n[]\r\n\r\n");
        QTest::newRow("duplicate sections and keys all kept")
            << Bytes("[A]\r\nk=1\r\nk=2\r\n[a]\r\nk=3\r\n")
            << Bytes("[A]\r\nk=1\r\nk=2\r\n\r\n[a]\r\nk=3\r\n\r\n");
        QTest::newRow("high characters pass unchanged")
            << Bytes("[\xC4\x80]\r\n\xE4=\xB7\xFF\r\n")
            << Bytes("[\xC4\x80]\r\n\xE4=\xB7\xFF\r\n\r\n");
    }

    void parseKeepsWhatItShould() {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, written);

        QCOMPARE(FromStd(IniDocument::Parse(ToStd(file)).Serialize()), written);
    }

    // Rows give file text, the section and key asked for, and the expected result, with default as
    // the fallback. Per the rows, names match without regard to case, including the high letters
    // the row names mention. Only the last section of a name is searched: in that row the later
    // [a] lacks k, so k=1 in [A] is not found.
    void readsTheLastMatchIgnoringCase_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("section");
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QByteArray>("value");

        QTest::newRow("ASCII case") << Bytes("[general]\r\noperandrange=19\r\n") << Bytes("General")
                                    << Bytes("OperandRange") << Bytes("19");
        QTest::newRow("umlauts match across case") << Bytes("[\xC4rger]\r\n\xFC"
                                                            "ber=1\r\n")
                                                   << Bytes("\xE4RGER")
                                                   << Bytes("\xDC"
                                                            "BER")
                                                   << Bytes("1");
        QTest::newRow("S caron, OE ligature, Z caron, Y diaeresis")
            << Bytes("[\x9A\x9C\x9E\xFF]\r\nk=1\r\n") << Bytes("\x8A\x8C\x8E\x9F") << Bytes("K")
            << Bytes("1");
        // A single byte does not match the two-letter SS.
        QTest::newRow("sharp s is no double S")
            << Bytes("[A]\r\n\xDF=1\r\n") << Bytes("A") << Bytes("SS") << Bytes("default");
        QTest::newRow("multiplication sign is no letter")
            << Bytes("[A]\r\n\xD7=1\r\n") << Bytes("A") << Bytes("\xF7") << Bytes("default");
        QTest::newRow("last section of a name")
            << Bytes("[A]\r\nk=1\r\n[B]\r\nk=2\r\n[a]\r\nj=3\r\n") << Bytes("A") << Bytes("k")
            << Bytes("default");
        QTest::newRow("last key of a name")
            << Bytes("[A]\r\nk=1\r\nK=2\r\nj=3\r\n") << Bytes("A") << Bytes("k") << Bytes("2");
        QTest::newRow("a line without = is no key")
            << Bytes("[A]\r\nk=1\r\nk\r\n") << Bytes("A") << Bytes("k") << Bytes("1");
        // An empty value is found and returned empty, not replaced by the default.
        QTest::newRow("empty value is no default")
            << Bytes("[A]\r\nk=\r\n") << Bytes("A") << Bytes("k") << Bytes("");
        QTest::newRow("missing section")
            << Bytes("[A]\r\nk=1\r\n") << Bytes("B") << Bytes("k") << Bytes("default");
        QTest::newRow("missing key")
            << Bytes("[A]\r\nk=1\r\n") << Bytes("A") << Bytes("j") << Bytes("default");
        QTest::newRow("prefix is no match")
            << Bytes("[AB]\r\nkey=1\r\n") << Bytes("A") << Bytes("key") << Bytes("default");
    }

    void readsTheLastMatchIgnoringCase() {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, section);
        QFETCH(QByteArray, key);
        QFETCH(QByteArray, value);

        const IniDocument document = IniDocument::Parse(ToStd(file));
        QCOMPARE(FromStd(document.ReadString(ToStd(section), ToStd(key), "default")), value);
    }

    // Per the rows, integers may be decimal, hex with a 0x or $ prefix, or negative. Hex wraps to
    // 32 bits, so all ones reads as -1. Anything that is not wholly a number in range gives the
    // default -7. ReadBool gives true for any nonzero number, false for zero, and its default
    // wherever the integer read fails, so the word true is not a flag.
    void readsIntegersAndFlags_data() {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<int>("integer");
        QTest::addColumn<bool>("flagDefaultFalse");
        QTest::addColumn<bool>("flagDefaultTrue");

        QTest::newRow("decimal") << Bytes("19") << 19 << true << true;
        QTest::newRow("0x") << Bytes("0x13") << 19 << true << true;
        QTest::newRow("dollar") << Bytes("$13") << 19 << true << true;
        QTest::newRow("all ones") << Bytes("0xFFFFFFFF") << -1 << true << true;
        QTest::newRow("zero") << Bytes("0") << 0 << false << false;
        QTest::newRow("two") << Bytes("2") << 2 << true << true;
        QTest::newRow("minus one") << Bytes("-1") << -1 << true << true;
        QTest::newRow("word") << Bytes("true") << -7 << false << true;
        QTest::newRow("trailing letter") << Bytes("19a") << -7 << false << true;
        QTest::newRow("empty") << Bytes("") << -7 << false << true;
        QTest::newRow("out of range") << Bytes("2147483648") << -7 << false << true;
    }

    void readsIntegersAndFlags() {
        QFETCH(QByteArray, value);
        QFETCH(int, integer);
        QFETCH(bool, flagDefaultFalse);
        QFETCH(bool, flagDefaultTrue);

        // The value goes into a one-key section, e.g. k=0x13 under [A].
        const IniDocument document = IniDocument::Parse(ToStd("[A]\r\nk=" + value + "\r\n"));
        QCOMPARE(document.ReadInteger("A", "k", -7), integer);
        QCOMPARE(document.ReadBool("A", "k", false), flagDefaultFalse);
        QCOMPARE(document.ReadBool("A", "k", true), flagDefaultTrue);
    }

    // A missing key and a missing section both give the caller's default, for integers and flags
    // alike.
    void missingValuesGiveTheDefault() {
        const IniDocument document = IniDocument::Parse(ToStd(Bytes("[A]\r\nk=1\r\n")));
        QCOMPARE(document.ReadInteger("A", "j", 24), 24);
        QCOMPARE(document.ReadInteger("B", "k", -3), -3);
        QCOMPARE(document.ReadBool("A", "j", true), true);
        QCOMPARE(document.ReadBool("B", "k", false), false);
    }

    // Rows give the file, the write and the exact serialized result; the test also reads the value
    // back.
    void writesInPlaceOrAppends_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("section");
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QByteArray>("written");

        QTest::newRow("into an empty document")
            << Bytes("") << Bytes("General") << Bytes("Key") << Bytes("v")
            << Bytes("[General]\r\nKey=v\r\n\r\n");
        // The section matches across case, but only the key takes the given spelling; the header
        // keeps its own.
        QTest::newRow("replaces in place with the given spelling")
            << Bytes("[A]\r\n x = 1\r\n key = old \r\ny=2\r\n") << Bytes("a") << Bytes("KEY")
            << Bytes("new") << Bytes("[A]\r\nx=1\r\nKEY=new\r\ny=2\r\n\r\n");
        QTest::newRow("replaces only the last duplicate")
            << Bytes("[A]\r\nk=1\r\nk=2\r\nj=3\r\n") << Bytes("A") << Bytes("k") << Bytes("9")
            << Bytes("[A]\r\nk=1\r\nk=9\r\nj=3\r\n\r\n");
        // The target is the last section of the name, [a], and the new line goes after all its
        // lines, even one without =.
        QTest::newRow("appends to the last section of the name")
            << Bytes("[A]\r\nk=1\r\n[B]\r\n[a]\r\nj=2\r\nwords\r\n") << Bytes("A") << Bytes("k")
            << Bytes("9")
            << Bytes("[A]\r\nk=1\r\n\r\n[B]\r\n\r\n[a]\r\nj=2\r\nwords\r\nk=9\r\n\r\n");
        // Only key lines can be replaced, so the bare k stays and a new k=1 is appended.
        QTest::newRow("a line without = is not replaced")
            << Bytes("[A]\r\nk\r\n") << Bytes("A") << Bytes("k") << Bytes("1")
            << Bytes("[A]\r\nk\r\nk=1\r\n\r\n");
        // A new section goes after all the others, and an empty line follows every section.
        QTest::newRow("new section after all others")
            << Bytes("[A]\r\nk=1\r\n[B]\r\n") << Bytes("C") << Bytes("k") << Bytes("1")
            << Bytes("[A]\r\nk=1\r\n\r\n[B]\r\n\r\n[C]\r\nk=1\r\n\r\n");
        QTest::newRow("umlaut key matched across case")
            << Bytes("[A]\r\n\xE4=1\r\n") << Bytes("A") << Bytes("\xC4") << Bytes("2")
            << Bytes("[A]\r\n\xC4=2\r\n\r\n");
    }

    void writesInPlaceOrAppends() {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, section);
        QFETCH(QByteArray, key);
        QFETCH(QByteArray, value);
        QFETCH(QByteArray, written);

        IniDocument document = IniDocument::Parse(ToStd(file));
        document.WriteString(ToStd(section), ToStd(key), ToStd(value));
        QCOMPARE(FromStd(document.Serialize()), written);
        QCOMPARE(FromStd(document.ReadString(ToStd(section), ToStd(key), "default")), value);
    }

    // Writes replace, append and add in several sections at once; each lands where a single
    // write would put it, and reads see every write.
    void manyWritesLandInTheirPlaces() {
        // The last line, m=4, has no line ending and is still read.
        IniDocument document = IniDocument::Parse(
            ToStd(Bytes("[A]\r\nk=1\r\nwords\r\n[B]\r\nj=2\r\nk=3\r\n[a]\r\nm=4")));
        // Trace: K replaces k=3 in [B]. k for A goes to [a], the last section of that name, after
        // m=4. C makes a new section, and b appends new=6 to [B]. M replaces m=4 in place, so it
        // stays before k=10. The later writes to C and B replace their earlier values, and c
        // appends o to [C], which keeps its first spelling.
        document.WriteString("B", "K", "30");
        document.WriteString("A", "k", "10");
        document.WriteString("C", "n", "5");
        document.WriteString("b", "new", "6");
        document.WriteString("A", "M", "40");
        document.WriteString("C", "n", "50");
        document.WriteString("B", "new", "60");
        document.WriteString("c", "o", "7");

        QCOMPARE(FromStd(document.Serialize()), Bytes("[A]\r\nk=1\r\nwords\r\n\r\n"
                                                      "[B]\r\nj=2\r\nK=30\r\nnew=60\r\n\r\n"
                                                      "[a]\r\nM=40\r\nk=10\r\n\r\n"
                                                      "[C]\r\nn=50\r\no=7\r\n\r\n"));
        // Reads find the same places, matching across case.
        QCOMPARE(FromStd(document.ReadString("a", "K", "default")), Bytes("10"));
        QCOMPARE(FromStd(document.ReadString("B", "k", "default")), Bytes("30"));
        QCOMPARE(FromStd(document.ReadString("B", "j", "default")), Bytes("2"));
        QCOMPARE(FromStd(document.ReadString("B", "NEW", "default")), Bytes("60"));
        QCOMPARE(FromStd(document.ReadString("C", "n", "default")), Bytes("50"));
        QCOMPARE(FromStd(document.ReadString("C", "o", "default")), Bytes("7"));
    }

    // A fresh document starts empty, and keys are appended in the order they are written.
    void writesNumbersAndFlags() {
        IniDocument document;
        // The minimum int is spelled this way because 2147483648 alone is no int literal; it must
        // come out in full decimal.
        document.WriteInteger("A", "negative", -2147483647 - 1);
        document.WriteInteger("A", "positive", 2147483647);
        document.WriteInteger("A", "zero", 0);
        document.WriteBool("A", "on", true);
        // Flags are written as 1 and 0.
        document.WriteBool("A", "off", false);
        QCOMPARE(FromStd(document.Serialize()),
                 Bytes("[A]\r\nnegative=-2147483648\r\npositive=2147483647\r\nzero=0\r\non=1\r\n"
                       "off=0\r\n\r\n"));
    }
};

// Runs the slots without creating an application object.
QTEST_APPLESS_MAIN(IniDocumentTest)
#include "IniDocumentTest.moc"
