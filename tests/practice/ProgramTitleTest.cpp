// The window's title and the message boxes' caption, both made from the program file's name
// and cut at different dots.
#include "ProgramTitle.h"

#include <QTest>

namespace {

// Takes the length from the array type minus the terminating null, so every byte of the literal,
// high bytes included, lands in the array without scanning for the end.
template <size_t N> QByteArray Bytes(const char (&text)[N]) {
    return QByteArray(text, N - 1);
}

} // namespace

class ProgramTitleTest : public QObject {
    Q_OBJECT

private slots:
    // The window title is a space plus the file's name after its last folder, cut at that name's
    // last dot. The caption cuts the same name at its first dot and lowers every letter after the
    // first.
    void titlesOfAProgramFile_data() {
        QTest::addColumn<QByteArray>("exeFileName");
        QTest::addColumn<QByteArray>("windowTitle");
        QTest::addColumn<QByteArray>("applicationTitle");

        QTest::newRow("one extension") << Bytes("/opt/quiz.exe") << Bytes(" quiz") << Bytes("quiz");
        QTest::newRow("the window keeps all but the last extension, the caption none")
            << Bytes("/opt/apps/quiz.de.exe") << Bytes(" quiz.de") << Bytes("quiz");
        QTest::newRow("the caption lowers the rest, the window keeps it")
            << Bytes("/usr/bin/KopfQuiz") << Bytes(" KopfQuiz") << Bytes("Kopfquiz");
        QTest::newRow("Windows-1252 letters")
            << Bytes("/opt/\xC4RGER\xDE\x8A.x") << Bytes(" \xC4RGER\xDE\x8A")
            << Bytes("\xC4rger\xFE\x9A");
        QTest::newRow("UTF-8 file name: its bytes in the window, Windows-1252 in the caption")
            << Bytes("/opt/\xC3\x84RGER\xC3\x9C.x") << Bytes(" \xC3\x84RGER\xC3\x9C")
            << Bytes("\xC4rger\xFC");
        QTest::newRow("dot in a folder name")
            << Bytes("/opt/v1.2/quiz") << Bytes(" quiz") << Bytes("quiz");
        QTest::newRow("no folder") << Bytes("Quiz.EXE") << Bytes(" Quiz") << Bytes("Quiz");
        // With the name starting at a dot, the window title is only the space and the caption is
        // empty.
        QTest::newRow("nothing before the dot") << Bytes("/opt/.quiz") << Bytes(" ") << Bytes("");
    }

    void titlesOfAProgramFile() {
        QFETCH(QByteArray, exeFileName);
        QFETCH(QByteArray, windowTitle);
        QFETCH(QByteArray, applicationTitle);

        // Both results go through std::string and are compared as QByteArray, byte for byte, with
        // no text decoding in between.
        QCOMPARE(QByteArray::fromStdString(WindowTitle(exeFileName.toStdString())), windowTitle);
        QCOMPARE(QByteArray::fromStdString(ApplicationTitle(exeFileName.toStdString())),
                 applicationTitle);
    }
};

QTEST_APPLESS_MAIN(ProgramTitleTest)
#include "ProgramTitleTest.moc"
