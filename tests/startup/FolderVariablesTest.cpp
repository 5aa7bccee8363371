/*
 * Checks RemoveRelativeFolderVariables, which edits this process's own environment. A HOME or XDG
 * folder variable whose value is not an absolute path is removed. A colon-separated XDG list keeps
 * only its absolute entries, and a variable of any other name is left as it is. Each row sets one
 * variable, runs the function, reads what is left and restores the variable before comparing.
 */
#include "FolderVariables.h"

#include <QTest>

#include <cstdlib>

class FolderVariablesTest : public QObject {
    Q_OBJECT

private slots:
    void keepsOnlyAbsoluteFolders_data() {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QByteArray>("kept"); // null when the variable is removed

        QTest::newRow("relative home folder")
            << QByteArray("HOME") << QByteArray("home/a") << QByteArray();
        QTest::newRow("absolute home folder")
            << QByteArray("HOME") << QByteArray("/home/a") << QByteArray("/home/a");
        QTest::newRow("relative configuration folder")
            << QByteArray("XDG_CONFIG_HOME") << QByteArray("rel/cfg") << QByteArray();
        QTest::newRow("relative to the working folder by a dot")
            << QByteArray("XDG_CACHE_HOME") << QByteArray("./cache") << QByteArray();
        QTest::newRow("empty data folder")
            << QByteArray("XDG_DATA_HOME") << QByteArray("") << QByteArray();
        QTest::newRow("relative state folder")
            << QByteArray("XDG_STATE_HOME") << QByteArray("state") << QByteArray();
        QTest::newRow("relative runtime folder")
            << QByteArray("XDG_RUNTIME_DIR") << QByteArray("run/user") << QByteArray();
        QTest::newRow("absolute configuration folder")
            << QByteArray("XDG_CONFIG_HOME") << QByteArray("/home/a/.config")
            << QByteArray("/home/a/.config");
        QTest::newRow("absolute runtime folder")
            << QByteArray("XDG_RUNTIME_DIR") << QByteArray("/run/user/1000")
            << QByteArray("/run/user/1000");
        // Lists are filtered entry by entry and joined again with colons in their old order:
        // share:/usr/local/share:x/y:/usr/share keeps its second and fourth entries.
        QTest::newRow("relative entries leave a list")
            << QByteArray("XDG_DATA_DIRS") << QByteArray("share:/usr/local/share:x/y:/usr/share")
            << QByteArray("/usr/local/share:/usr/share");
        // Empty entries go like relative ones, so the one absolute entry stands alone with no
        // stray colons. A list left with no entry at all is removed, as the next row shows.
        QTest::newRow("empty entries leave a list")
            << QByteArray("XDG_CONFIG_DIRS") << QByteArray("::/etc/xdg::")
            << QByteArray("/etc/xdg");
        QTest::newRow("a list without an absolute entry")
            << QByteArray("XDG_CONFIG_DIRS") << QByteArray("etc/xdg:.") << QByteArray();
        QTest::newRow("a list of absolute folders")
            << QByteArray("XDG_DATA_DIRS") << QByteArray("/usr/local/share/:/usr/share/")
            << QByteArray("/usr/local/share/:/usr/share/");
        QTest::newRow("a variable of another kind")
            << QByteArray("KOPFQUIZ_TEST_FOLDER") << QByteArray("rel") << QByteArray("rel");
    }

    void keepsOnlyAbsoluteFolders() {
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, value);
        QFETCH(QByteArray, kept);
        // The old value and whether the variable was set are saved separately, since an unset
        // variable and an empty one can read alike.
        const QByteArray before = qgetenv(name.constData());
        const bool wasSet = qEnvironmentVariableIsSet(name.constData());
        QVERIFY(qputenv(name.constData(), value));

        RemoveRelativeFolderVariables();

        // std::getenv gives null for a removed variable. found then stays a null QByteArray, apart
        // from an empty value.
        const char* left = std::getenv(name.constData());
        const QByteArray found = left != nullptr ? QByteArray(left) : QByteArray();
        // The variable is restored before any QCOMPARE, because a failing comparison returns from
        // the slot and would otherwise leave this row's value behind for later rows.
        if (wasSet) {
            qputenv(name.constData(), before);
        } else {
            qunsetenv(name.constData());
        }
        // A null kept means the variable must be gone, not merely set to an empty value.
        QCOMPARE(left == nullptr, kept.isNull());
        QCOMPARE(found, kept);
    }
};

QTEST_APPLESS_MAIN(FolderVariablesTest)
#include "FolderVariablesTest.moc"
