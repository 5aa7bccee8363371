/*
 * Checks how the data home, the configuration home and the system configuration folders are
 * derived from the XDG variables and HOME. DataHomeFrom and ConfigurationDirsFrom take raw
 * variable values, with nullptr standing for an unset one. ProcessUserFolders is checked against
 * the real process environment.
 */
#include "UserFolders.h"

#include <QTest>

class UserFoldersTest : public QObject {
    Q_OBJECT

private slots:
    // XDG_DATA_HOME counts only when absolute. Otherwise an absolute HOME gives HOME +
    // "/.local/share", else the result is empty.
    void dataHomeFromTheEnvironment_data() {
        QTest::addColumn<QByteArray>("xdgDataHome"); // a null array stands for unset
        QTest::addColumn<QByteArray>("home");
        QTest::addColumn<QString>("result");

        QTest::newRow("absolute XDG_DATA_HOME wins")
            << QByteArray("/data") << QByteArray("/home/u") << "/data";
        QTest::newRow("relative XDG_DATA_HOME ignored")
            << QByteArray("data") << QByteArray("/home/u") << "/home/u/.local/share";
        QTest::newRow("empty XDG_DATA_HOME ignored")
            << QByteArray("") << QByteArray("/home/u") << "/home/u/.local/share";
        QTest::newRow("unset XDG_DATA_HOME")
            << QByteArray() << QByteArray("/home/u") << "/home/u/.local/share";
        QTest::newRow("nothing known") << QByteArray() << QByteArray() << "";
        QTest::newRow("relative HOME") << QByteArray() << QByteArray("home/u") << "";
    }

    void dataHomeFromTheEnvironment() {
        QFETCH(QByteArray, xdgDataHome);
        QFETCH(QByteArray, home);
        QFETCH(QString, result);

        QCOMPARE(QString::fromStdString(
                     DataHomeFrom(xdgDataHome.isNull() ? nullptr : xdgDataHome.constData(),
                                  home.isNull() ? nullptr : home.constData())),
                 result);
    }

    // Unset or empty gives "/etc/xdg". Otherwise entries split at ':' keep their order and any
    // trailing slash, and relative or empty ones are dropped. If every entry is dropped, the
    // result is empty rather than "/etc/xdg".
    void systemFoldersFromTheEnvironment_data() {
        QTest::addColumn<QByteArray>("xdgConfigDirs"); // a null array stands for unset
        QTest::addColumn<QStringList>("folders");

        QTest::newRow("unset") << QByteArray() << QStringList{"/etc/xdg"};
        QTest::newRow("empty") << QByteArray("") << QStringList{"/etc/xdg"};
        QTest::newRow("one folder") << QByteArray("/opt/xdg") << QStringList{"/opt/xdg"};
        QTest::newRow("several in their order")
            << QByteArray("/b:/a:/etc/xdg/") << QStringList{"/b", "/a", "/etc/xdg/"};
        QTest::newRow("relative entries left out")
            << QByteArray("xdg:/a:./b:~/c") << QStringList{"/a"};
        QTest::newRow("empty entries left out") << QByteArray("::/a::") << QStringList{"/a"};
        QTest::newRow("only relative entries: none, not /etc/xdg")
            << QByteArray("etc/xdg:.") << QStringList{};
    }

    void systemFoldersFromTheEnvironment() {
        QFETCH(QByteArray, xdgConfigDirs);
        QFETCH(QStringList, folders);

        QStringList found;
        for (const std::string& folder :
             ConfigurationDirsFrom(xdgConfigDirs.isNull() ? nullptr : xdgConfigDirs.constData())) {
            found << QString::fromStdString(folder);
        }
        QCOMPARE(found, folders);
    }

    // The program's folders read the data and the configuration folders each from its own
    // variable.
    void processReadsItsOwnVariables() {
        // qputenv changes this process's own environment, which ProcessUserFolders is expected to
        // read.
        qputenv("HOME", "/home/u");
        qputenv("XDG_DATA_HOME", "/data");
        qputenv("XDG_CONFIG_HOME", "/cfg");
        qputenv("XDG_CONFIG_DIRS", "/preset:/etc/xdg");
        const ProcessUserFolders folders;

        QCOMPARE(QString::fromStdString(folders.DataHome()), QStringLiteral("/data"));
        QCOMPARE(QString::fromStdString(folders.ConfigurationHome()), QStringLiteral("/cfg"));
        // The extra parentheses keep the braced list's comma from splitting the macro's arguments.
        QCOMPARE(folders.ConfigurationDirs(), (std::vector<std::string>{"/preset", "/etc/xdg"}));
        // Unsetting after construction and reading again shows DataHome looks at the variable on
        // each call, not once when the object is built.
        qunsetenv("XDG_DATA_HOME");
        QCOMPARE(QString::fromStdString(folders.DataHome()),
                 QStringLiteral("/home/u/.local/share"));
    }
};

QTEST_APPLESS_MAIN(UserFoldersTest)
#include "UserFoldersTest.moc"
