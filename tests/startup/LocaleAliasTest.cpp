/*
 * Checks FindLocaleAlias, which reads an alias file from a stream. It returns the locale on the
 * first usable line whose first word matches the name, or nothing. AliasFile gathers the line
 * forms the lookup must handle: comments, blank and indented lines, tab or blank separators, a
 * name with no locale, CR LF, a repeated alias and a last line with no line end.
 */
#include "LocaleAlias.h"

#include <QTest>

#include <fstream>
#include <sstream>
#include <string>

namespace {

// Lines as the C library's alias file writes them, with the irregularities it allows.
const std::string AliasFile = "# Locale name alias data base.\n"
                              "#\n"
                              "# french\tfr_FR.ISO-8859-1\n"
                              "\n"
                              "bokmal\t\tnb_NO.ISO-8859-1\n"
                              "deutsch\t\tde_DE.ISO-8859-1\n"
                              "russian         ru_RU.ISO-8859-5\n"
                              "  polish\tpl_PL.ISO-8859-2   # after the name\n"
                              "japanese.sjis\tja_JP.SJIS\n"
                              "korean\n"
                              "korean\t\tko_KR.eucKR\n"
                              "swedish sv_SE.ISO-8859-1\r\n"
                              "deutsch\t\tde_AT.ISO-8859-1\n"
                              "turkish tr_TR.ISO-8859-9";

} // namespace

class LocaleAliasTest : public QObject {
    Q_OBJECT

private slots:
    void findsTheLocaleOfAnAlias_data() {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("locale"); // null when the name is no alias

        QTest::newRow("separated by blanks")
            << QByteArray("russian") << QByteArray("ru_RU.ISO-8859-5");
        QTest::newRow("separated by tabs")
            << QByteArray("bokmal") << QByteArray("nb_NO.ISO-8859-1");
        // The name matches regardless of case, so Russian and RUSSIAN both find the lowercase
        // line.
        QTest::newRow("alias in other case")
            << QByteArray("Russian") << QByteArray("ru_RU.ISO-8859-5");
        QTest::newRow("alias in upper case")
            << QByteArray("RUSSIAN") << QByteArray("ru_RU.ISO-8859-5");
        // Leading blanks are skipped, and only the second word becomes the locale; the comment
        // after it is dropped.
        QTest::newRow("indented, words behind the name")
            << QByteArray("polish") << QByteArray("pl_PL.ISO-8859-2");
        QTest::newRow("alias with a codeset")
            << QByteArray("japanese.sjis") << QByteArray("ja_JP.SJIS");
        // The first korean line has no locale and is passed over, so the search goes on to the
        // next korean line.
        QTest::newRow("line without a name is skipped")
            << QByteArray("korean") << QByteArray("ko_KR.eucKR");
        // The carriage return before the line end is not part of the locale returned.
        QTest::newRow("line ending in CR LF")
            << QByteArray("swedish") << QByteArray("sv_SE.ISO-8859-1");
        // deutsch appears twice, and the first line wins.
        QTest::newRow("first of two lines")
            << QByteArray("deutsch") << QByteArray("de_DE.ISO-8859-1");
        QTest::newRow("last line without line end")
            << QByteArray("turkish") << QByteArray("tr_TR.ISO-8859-9");

        // A name counts only as the whole first word of a line. A commented line, the comment
        // sign, part of an alias, an alias with a codeset added and a line's own locale all find
        // nothing, as do an empty or blank name.
        QTest::newRow("commented out") << QByteArray("french") << QByteArray();
        QTest::newRow("comment sign") << QByteArray("#") << QByteArray();
        QTest::newRow("start of an alias") << QByteArray("russ") << QByteArray();
        QTest::newRow("alias with a codeset added") << QByteArray("russian.UTF-8") << QByteArray();
        QTest::newRow("the locale a line names") << QByteArray("ru_RU.ISO-8859-5") << QByteArray();
        QTest::newRow("empty name") << QByteArray("") << QByteArray();
        QTest::newRow("blank") << QByteArray(" ") << QByteArray();
    }

    void findsTheLocaleOfAnAlias() {
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, locale);

        // Each row gets a new stream, so every lookup starts at the top of the file.
        std::istringstream file(AliasFile);
        const std::optional<std::string> found = FindLocaleAlias(file, name.toStdString());
        QCOMPARE(found.has_value(), !locale.isNull());
        if (found) {
            QCOMPARE(QByteArray::fromStdString(*found), locale);
        }
    }

    void missingFileHasNoAliases() {
        // An ifstream on a path that does not exist is in a failed state; the lookup must then
        // return nothing.
        std::ifstream missing("/nonexistent/locale.alias");
        QVERIFY(!FindLocaleAlias(missing, "russian"));
    }
};

QTEST_APPLESS_MAIN(LocaleAliasTest)
#include "LocaleAliasTest.moc"
