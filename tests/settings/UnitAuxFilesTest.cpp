/*
 * Checks how an executable's path is split into folder and base name, and where the per-user ini
 * file is placed. GetUserIniFileName is expected to use the configuration home if there is one,
 * then the application-data variable, and otherwise the executable's folder. Each test builds a
 * Layout of fresh temporary folders and a FixedUserFolders stub, so every folder the function may
 * read or create lies under one temporary root. The tests check that only folders are created and
 * that existing files keep their content. A default file beside the program is to be copied only
 * into a missing user file at another path.
 */
#include "UnitAuxFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Answers with fixed folders and counts how often the fallback variable was asked for.
struct FixedUserFolders final : UserFolders {
    // An empty configurationHome is what sends GetUserIniFileName on to AppDataVariable, as
    // appDataIsTheFallback relies on.
    std::string ConfigurationHome() const override { return configurationHome; }
    std::string AppDataVariable() const override {
        ++appDataReads;
        return appData;
    }

    std::string configurationHome;
    std::string appData;
    // Mutable because AppDataVariable is const yet counts its calls. The count lets a test show
    // the fallback was read exactly once, or not at all.
    mutable int appDataReads = 0;
};

// A failing QVERIFY or QCOMPARE returns from this helper only, but the test is still marked
// failed. Comparing the written count with the size catches a short write.
void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// The "<missing>" marker lets one QCOMPARE against expected content also state that no file
// exists, as the copy rows below do.
QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// A program folder and an application-data folder side by side in a fresh temporary folder.
class Layout {
public:
    // Only the program folder "apps" and the configuration home "home" exist at the start. Tests
    // that need "appdata" make it themselves, so its absence afterwards shows the call did not
    // create it.
    Layout() {
        QDir(root.path()).mkpath("apps");
        QDir(root.path()).mkpath("home");
    }
    std::string Path(const QString& relative) const {
        return (root.path() + "/" + relative).toStdString();
    }
    QString QPath(const QString& relative) const { return root.path() + "/" + relative; }

    QTemporaryDir root;
    // Declared after root, so root is already built when Path runs here. The trailing slash
    // matches how the tests pass exeDir, and the fallback result is exeDir plus "quiz.ini", e.g.
    // <root>/apps/quiz.ini.
    const std::string exeDir = Path("apps/");
};

} // namespace

class UnitAuxFilesTest : public QObject {
    Q_OBJECT

private slots:
    // Only the part after the last slash loses its last extension. "/opt/apps/quiz.de.exe" gives
    // "/opt/apps/" and "quiz.de", while a leading dot leaves an empty base name. A colon is no
    // folder separator, so "c:quiz.exe" stays in the name.
    void derivesTheThreePaths_data() {
        QTest::addColumn<QString>("exeFileName");
        QTest::addColumn<QString>("exeDir");
        QTest::addColumn<QString>("exeBaseName");

        QTest::newRow("only the last extension goes") << "/opt/apps/quiz.de.exe"
                                                      << "/opt/apps/"
                                                      << "quiz.de";
        QTest::newRow("no extension") << "/usr/bin/kopfquiz"
                                      << "/usr/bin/"
                                      << "kopfquiz";
        QTest::newRow("dot in a folder name") << "/opt/v1.2/quiz"
                                              << "/opt/v1.2/"
                                              << "quiz";
        QTest::newRow("no folder") << "quiz.exe"
                                   << ""
                                   << "quiz";
        QTest::newRow("dot file") << "/opt/.quiz"
                                  << "/opt/"
                                  << "";
        QTest::newRow("trailing dot") << "/opt/quiz."
                                      << "/opt/"
                                      << "quiz";
        QTest::newRow("colon is part of the name") << "/opt/c:quiz.exe"
                                                   << "/opt/"
                                                   << "c:quiz";
    }

    void derivesTheThreePaths() {
        QFETCH(QString, exeFileName);
        QFETCH(QString, exeDir);
        QFETCH(QString, exeBaseName);

        // The full name is expected back unchanged, next to the two derived parts.
        const ExePaths paths = DeriveExePaths(exeFileName.toStdString());
        QCOMPARE(QString::fromStdString(paths.ExeFileName), exeFileName);
        QCOMPARE(QString::fromStdString(paths.ExeDir), exeDir);
        QCOMPARE(QString::fromStdString(paths.ExeBaseName), exeBaseName);
    }

    // A null array and an empty one differ: null is passed as nullptr to stand for an unset
    // variable, "" for one set to nothing.
    void configurationHomeFromTheEnvironment_data() {
        QTest::addColumn<QByteArray>("xdgConfigHome"); // a null array stands for unset
        QTest::addColumn<QByteArray>("home");
        QTest::addColumn<QString>("result");

        // XDG_CONFIG_HOME counts only when absolute. Otherwise an absolute HOME gives HOME +
        // "/.config", and anything else gives an empty string.
        QTest::newRow("absolute XDG_CONFIG_HOME wins")
            << QByteArray("/cfg") << QByteArray("/home/u") << "/cfg";
        QTest::newRow("relative XDG_CONFIG_HOME ignored")
            << QByteArray("cfg") << QByteArray("/home/u") << "/home/u/.config";
        QTest::newRow("empty XDG_CONFIG_HOME ignored")
            << QByteArray("") << QByteArray("/home/u") << "/home/u/.config";
        QTest::newRow("unset XDG_CONFIG_HOME")
            << QByteArray() << QByteArray("/home/u") << "/home/u/.config";
        QTest::newRow("nothing known") << QByteArray() << QByteArray() << "";
        QTest::newRow("relative HOME") << QByteArray() << QByteArray("home/u") << "";
        QTest::newRow("empty HOME") << QByteArray("") << QByteArray("") << "";
    }

    void configurationHomeFromTheEnvironment() {
        QFETCH(QByteArray, xdgConfigHome);
        QFETCH(QByteArray, home);
        QFETCH(QString, result);

        // isNull, not isEmpty, decides on nullptr, so the "empty" rows reach the function as real
        // empty strings.
        QCOMPARE(QString::fromStdString(ConfigurationHomeFrom(
                     xdgConfigHome.isNull() ? nullptr : xdgConfigHome.constData(),
                     home.isNull() ? nullptr : home.constData())),
                 result);
    }

    // With a configuration home, the result is <home>/Quorvane/quiz/quiz.ini, the application-data
    // variable is never read, and no appdata folder appears.
    void configurationHomeWinsOverAppData() {
        Layout layout;
        FixedUserFolders folders;
        folders.configurationHome = layout.Path("home");
        folders.appData = layout.Path("appdata");

        QCOMPARE(QString::fromStdString(
                     GetUserIniFileName("Quorvane", layout.exeDir, "quiz", false, folders)),
                 layout.QPath("home/Quorvane/quiz/quiz.ini"));
        QCOMPARE(folders.appDataReads, 0);
        QVERIFY(!QFileInfo::exists(layout.QPath("appdata")));
    }

    // Empty, blank or control-only values fall back to the executable's folder. Any other value is
    // used as given, with "/Quorvane/quiz/quiz.ini" appended. A trailing blank therefore stays in
    // the folder name, and a trailing slash is doubled.
    void appDataIsTheFallback_data() {
        QTest::addColumn<QString>("appData"); // "<root>" stands for the temporary folder
        QTest::addColumn<QString>("result");  // relative to it

        QTest::newRow("absent") << ""
                                << "apps/quiz.ini";
        QTest::newRow("blanks only") << "   "
                                     << "apps/quiz.ini";
        QTest::newRow("blanks and control characters") << " \t\r\n\x01 "
                                                       << "apps/quiz.ini";
        QTest::newRow("a folder") << "<root>/appdata"
                                  << "appdata/Quorvane/quiz/quiz.ini";
        QTest::newRow("trailing blank kept") << "<root>/appdata "
                                             << "appdata /Quorvane/quiz/quiz.ini";
        QTest::newRow("trailing slash doubled") << "<root>/appdata/"
                                                << "appdata//Quorvane/quiz/quiz.ini";
    }

    void appDataIsTheFallback() {
        QFETCH(QString, appData);
        QFETCH(QString, result);

        Layout layout;
        // Only "<root>/appdata" exists beforehand. The rows with a trailing blank or slash still
        // expect a path below the value exactly as written.
        QVERIFY(QDir(layout.root.path()).mkpath("appdata"));
        FixedUserFolders folders;
        // Copying appData first leaves the fetched value untouched while "<root>" is replaced by
        // the temporary folder's path.
        folders.appData = QString(appData).replace("<root>", layout.root.path()).toStdString();

        QCOMPARE(QString::fromStdString(
                     GetUserIniFileName("Quorvane", layout.exeDir, "quiz", false, folders)),
                 layout.QPath(result));
        // Exactly one read, also for the rows whose value is rejected and which end in the
        // executable's folder.
        QCOMPARE(folders.appDataReads, 1);
    }

    // "home" exists already, so only the maker and program levels are missing. "home/new/deeper"
    // does not, so the base folders must be made too.
    void createsEveryMissingLevel_data() {
        QTest::addColumn<QString>("base");

        QTest::newRow("maker and program folder") << "home";
        QTest::newRow("the base folder too") << "home/new/deeper";
    }

    void createsEveryMissingLevel() {
        QFETCH(QString, base);

        Layout layout;
        FixedUserFolders folders;
        folders.configurationHome = layout.Path(base);

        QCOMPARE(QString::fromStdString(
                     GetUserIniFileName("Quorvane", layout.exeDir, "quiz", false, folders)),
                 layout.QPath(base + "/Quorvane/quiz/quiz.ini"));
        // The whole chain must exist as folders after the call, not just the final path string.
        QVERIFY(QFileInfo(layout.QPath(base + "/Quorvane/quiz")).isDir());
        // Only folders are made; the file is the first save's.
        QVERIFY(!QFileInfo::exists(layout.QPath(base + "/Quorvane/quiz/quiz.ini")));
    }

    // A folder and file already in place are to be used untouched: the file's bytes are compared
    // afterwards.
    void usesAnExistingFolderAsItIs() {
        Layout layout;
        QVERIFY(QDir(layout.root.path()).mkpath("home/Quorvane/quiz"));
        WriteFile(layout.QPath("home/Quorvane/quiz/quiz.ini"), "[A]\r\n");
        FixedUserFolders folders;
        folders.configurationHome = layout.Path("home");

        QCOMPARE(QString::fromStdString(
                     GetUserIniFileName("Quorvane", layout.exeDir, "quiz", false, folders)),
                 layout.QPath("home/Quorvane/quiz/quiz.ini"));
        QCOMPARE(ReadFile(layout.QPath("home/Quorvane/quiz/quiz.ini")), QByteArray("[A]\r\n"));
    }

    // A plain file where one of the folder levels belongs makes the call return the executable's
    // folder instead. For "home/base", the configuration home itself is that file.
    void aFileInTheWayGivesTheDefaultPath_data() {
        QTest::addColumn<QString>("blockingFile");

        QTest::newRow("in place of the maker folder") << "home/Quorvane";
        QTest::newRow("in place of the program folder") << "home/Quorvane/quiz";
        QTest::newRow("in place of the base folder") << "home/base";
    }

    void aFileInTheWayGivesTheDefaultPath() {
        QFETCH(QString, blockingFile);

        Layout layout;
        // Makes the blocking file's parent folder first. For "home/Quorvane/quiz" that is
        // home/Quorvane, so the file sits exactly at the program level.
        QDir(layout.root.path()).mkpath(QFileInfo(layout.QPath(blockingFile)).path());
        WriteFile(layout.QPath(blockingFile), "keep");
        FixedUserFolders folders;
        // Only the base row points the configuration home at the file. The other rows use "home"
        // and meet the file one or two levels down.
        folders.configurationHome =
            layout.Path(blockingFile.endsWith("base") ? QString("home/base") : QString("home"));

        QCOMPARE(QString::fromStdString(
                     GetUserIniFileName("Quorvane", layout.exeDir, "quiz", false, folders)),
                 layout.QPath("apps/quiz.ini"));
        // The file in the way must neither be removed nor replaced by a folder.
        QCOMPARE(ReadFile(layout.QPath(blockingFile)), QByteArray("keep"));
    }

    // The base name "quiz.de" from "quiz.de.exe" names both the program folder and the file,
    // giving home/Quorvane/quiz.de/quiz.de.ini.
    void baseNameWithADotNamesFolderAndFile() {
        Layout layout;
        FixedUserFolders folders;
        folders.configurationHome = layout.Path("home");
        const ExePaths paths = DeriveExePaths(layout.Path("apps/quiz.de.exe"));

        QCOMPARE(QString::fromStdString(GetUserIniFileName("Quorvane", paths.ExeDir,
                                                           paths.ExeBaseName, false, folders)),
                 layout.QPath("home/Quorvane/quiz.de/quiz.de.ini"));
        QVERIFY(QFileInfo(layout.QPath("home/Quorvane/quiz.de")).isDir());
    }

    // A copy is expected only when asked for, the user file is missing and a default exists, as in
    // the "copied" row. In "same path as the default", the default already is the user file. In
    // "same path ignoring case", the default lies in a folder differing only in case, and the
    // "<missing>" result shows no copy is made then.
    void copiesOnlyIntoAMissingFileElsewhere_data() {
        QTest::addColumn<bool>("copyIfMissing");
        QTest::addColumn<QString>("exeDir"); // relative to the temporary folder
        QTest::addColumn<bool>("userFileExists");
        QTest::addColumn<bool>("defaultFileExists");
        QTest::addColumn<QByteArray>("userFile"); // content afterwards

        QTest::newRow("copied") << true << "apps" << false << true << QByteArray("beside");
        QTest::newRow("never overwritten") << true << "apps" << true << true << QByteArray("mine");
        QTest::newRow("nothing to copy")
            << true << "apps" << false << false << QByteArray("<missing>");
        QTest::newRow("not asked to copy")
            << false << "apps" << false << true << QByteArray("<missing>");
        QTest::newRow("same path as the default")
            << true << "home/Quorvane/quiz" << false << true << QByteArray("beside");
        QTest::newRow("same path ignoring case")
            << true << "home/QUORVANE/Quiz" << false << true << QByteArray("<missing>");
    }

    void copiesOnlyIntoAMissingFileElsewhere() {
        QFETCH(bool, copyIfMissing);
        QFETCH(QString, exeDir);
        QFETCH(bool, userFileExists);
        QFETCH(bool, defaultFileExists);
        QFETCH(QByteArray, userFile);

        Layout layout;
        QVERIFY(QDir(layout.root.path()).mkpath(exeDir));
        QVERIFY(QDir(layout.root.path()).mkpath("home/Quorvane/quiz"));
        // The default file lives in whichever executable folder the row names, inside or beside
        // the user folder.
        const QString defaultFile = layout.QPath(exeDir + "/quiz.ini");
        if (defaultFileExists) {
            WriteFile(defaultFile, "beside");
        }
        if (userFileExists) {
            WriteFile(layout.QPath("home/Quorvane/quiz/quiz.ini"), "mine");
        }
        FixedUserFolders folders;
        folders.configurationHome = layout.Path("home");

        QCOMPARE(QString::fromStdString(GetUserIniFileName("Quorvane", layout.Path(exeDir + "/"),
                                                           "quiz", copyIfMissing, folders)),
                 layout.QPath("home/Quorvane/quiz/quiz.ini"));
        QCOMPARE(ReadFile(layout.QPath("home/Quorvane/quiz/quiz.ini")), userFile);
        // The default file must keep its content, or stay absent: copying leaves the source in
        // place.
        QCOMPARE(ReadFile(defaultFile),
                 defaultFileExists ? QByteArray("beside") : QByteArray("<missing>"));
    }

    // No configuration home and an empty application-data variable give the executable's folder.
    // That path is the default file itself, so nothing is copied.
    void copiesNothingWhenTheDefaultIsTheResult() {
        Layout layout;
        WriteFile(layout.QPath("apps/quiz.ini"), "beside");
        FixedUserFolders folders;

        QCOMPARE(QString::fromStdString(
                     GetUserIniFileName("Quorvane", layout.exeDir, "quiz", true, folders)),
                 layout.QPath("apps/quiz.ini"));
        QCOMPARE(ReadFile(layout.QPath("apps/quiz.ini")), QByteArray("beside"));
        // Only "apps" and "home" remain under the root, so the call created no folder elsewhere.
        QCOMPARE(QDir(layout.root.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList({"apps", "home"}));
    }
};

QTEST_APPLESS_MAIN(UnitAuxFilesTest)
#include "UnitAuxFilesTest.moc"
