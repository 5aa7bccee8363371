#include "UserFolders.h"

#include <QTest>

class UserFoldersTest : public QObject {
    Q_OBJECT

private slots:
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

    // The program's folders read the data and the configuration folder each from its own
    // variable.
    void processReadsItsOwnVariables() {
        qputenv("HOME", "/home/u");
        qputenv("XDG_DATA_HOME", "/data");
        qputenv("XDG_CONFIG_HOME", "/cfg");
        const ProcessUserFolders folders;

        QCOMPARE(QString::fromStdString(folders.DataHome()), QStringLiteral("/data"));
        QCOMPARE(QString::fromStdString(folders.ConfigurationHome()), QStringLiteral("/cfg"));
        qunsetenv("XDG_DATA_HOME");
        QCOMPARE(QString::fromStdString(folders.DataHome()),
                 QStringLiteral("/home/u/.local/share"));
    }
};

QTEST_APPLESS_MAIN(UserFoldersTest)
#include "UserFoldersTest.moc"
