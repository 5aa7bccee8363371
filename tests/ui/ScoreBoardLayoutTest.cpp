/*
 * Checks ScoreBoxPosition, which places the nine score boxes of the correct and the wrong field in
 * a three-by-three grid tied to a separator given by its left, top and height. The first table
 * checks every box against a separator at 124/123/2. The second checks a few boxes against another
 * separator to show that the grid moves with it.
 */
#include "ScoreBoardLayout.h"

#include <QTest>

// Where the smileys land around the separator line, as worked out by hand.
class ScoreBoardLayoutTest : public QObject {
    Q_OBJECT

private slots:
    void boxPositions_data() {
        QTest::addColumn<bool>("correctField");
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("top");

        // The window's separator: Left 124, Top 123, Height 2.
        const int lefts[] = {124, 148, 172};
        // Rows are 24 apart. Correct boxes stack upward from 26 above the top (123 − 26 = 97, then
        // 73 and 49). Wrong boxes stack downward from 7 below the bottom (123 + 2 + 7 = 132, then
        // 156 and 180). Columns step 24 from the left.
        const int correctTops[] = {97, 73, 49};
        const int wrongTops[] = {132, 156, 180};
        for (int number = 1; number <= 9; ++number) {
            // For example, number 5 gives column 1 and row 1.
            const int column = (number - 1) % 3;
            const int row = (number - 1) / 3;
            QTest::addRow("CorrectSmileys[%d]", number)
                << true << number << lefts[column] << correctTops[row];
            QTest::addRow("WrongSmileys[%d]", number)
                << false << number << lefts[column] << wrongTops[row];
        }
    }

    void boxPositions() {
        QFETCH(bool, correctField);
        QFETCH(int, number);
        QFETCH(int, left);
        QFETCH(int, top);

        const BoxPosition position = ScoreBoxPosition(correctField, number, 124, 123, 2);

        QCOMPARE(position.Left, left);
        QCOMPARE(position.Top, top);
    }

    void boxPositionsFollowTheSeparator_data() {
        QTest::addColumn<bool>("correctField");
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("top");

        // A separator at Left 10, Top 200, Height 5.
        QTest::newRow("correct 1") << true << 1 << 10 << 174;
        // Box 9 is row 2, column 2: left 10 + 48 = 58 and top 200 − 26 − 48 = 126. Wrong box 6 is
        // row 1, column 2: top 200 + 5 + 7 + 24 = 236.
        QTest::newRow("correct 9") << true << 9 << 58 << 126;
        QTest::newRow("wrong 1") << false << 1 << 10 << 212;
        QTest::newRow("wrong 6") << false << 6 << 58 << 236;
    }

    void boxPositionsFollowTheSeparator() {
        QFETCH(bool, correctField);
        QFETCH(int, number);
        QFETCH(int, left);
        QFETCH(int, top);

        const BoxPosition position = ScoreBoxPosition(correctField, number, 10, 200, 5);

        QCOMPARE(position.Left, left);
        QCOMPARE(position.Top, top);
    }
};

QTEST_APPLESS_MAIN(ScoreBoardLayoutTest)
#include "ScoreBoardLayoutTest.moc"
