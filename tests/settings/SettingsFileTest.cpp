/*
 * Checks loading and saving of the ini-style settings file from end to end. Most tests build a
 * file in a temporary folder through SettingsFolder, run LoadSettings and/or SaveSettings on a
 * PracticeState's path, and then compare the values loaded or the bytes left on disk. Expected
 * files are built from the settings table by GeneralLines, General and FormMain, so a row added to
 * the table changes the expectations with it. RecordingReporter collects save errors, so a test
 * can require none or one particular message. Further tests cover links, ownership, permission
 * bits, the umask, a FUSE-mounted FAT image and paths at the length limit, and skip when root or
 * the tools are missing.
 */
#include "SettingsFile.h"
#include "PracticeState.h"
#include "SettingsSchema.h"
#include "StoredValueText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <climits>
#include <fcntl.h>
#include <iterator>
#include <map>
#include <sys/stat.h>
#include <unistd.h>
#include <variant>

namespace {

// Takes the literal's full length minus its closing NUL, so NULs inside the literal stay in the
// bytes, as the "NUL in the middle" row needs. For Bytes("a\0b"), N is 4 and the result has 3
// bytes.
template <size_t N> QByteArray Bytes(const char (&text)[N]) {
    return QByteArray(text, N - 1);
}

// The lines of "General" as a save writes them, every row of the settings table in its order,
// with some values replaced.
QByteArray GeneralLines(const std::map<QByteArray, QByteArray>& changed = {}) {
    // Built in table order: the result follows the settings table's row order, not the order of
    // changed.
    QByteArray lines;
    for (const StoredSetting& setting : SettingsSchema) {
        if (setting.Section != "General") {
            continue;
        }
        // Built from data() and size(), so the key holds exactly Key's characters.
        const QByteArray key(setting.Key.data(), qsizetype(setting.Key.size()));
        const auto found = changed.find(key);
        // An entry in changed overrides the row's value; otherwise the default is rendered by Text
        // for whichever alternative the variant holds.
        const QByteArray value =
            found != changed.end()
                ? found->second
                : std::visit([](const auto& stored) { return Text(stored.Default); },
                             setting.Value);
        // Every line ends in CRLF, as every expected file here does.
        lines += key + "=" + value + "\r\n";
    }
    return lines;
}

// The file's lines that the example knows: its section headers, blank lines and the entries of
// its keys. Rows added to the settings table since the example was written are left out.
QByteArray OnlyEntriesOf(const QByteArray& file, const QByteArray& example) {
    QByteArray kept;
    // Splitting on LF alone leaves each line's CR in place, and the CR goes back out with the LF
    // added below.
    for (const QByteArray& line : file.split('\n')) {
        const qsizetype equals = line.indexOf('=');
        // Keeps lines without '=' (headers and blank lines) and entries whose key, with its '=',
        // follows a line break in the example. For the line "OperandRange=9\r" it searches for
        // "\nOperandRange=".
        if (equals < 0 || example.contains("\n" + line.left(equals + 1))) {
            kept += line + '\n';
        }
    }
    // A file ending in LF splits into a final empty piece, which gained a surplus LF above; one
    // that doesn't gained one too. Example: "a\r\nb\r\n" becomes "a\r\nb\r\n\n", and chopping one
    // byte restores the file's own ending.
    kept.chop(1);
    return kept;
}

// A whole General section as the tests expect a save to write it: the header, every table row,
// then a blank line.
QByteArray General(const std::map<QByteArray, QByteArray>& changed = {}) {
    return "[General]\r\n" + GeneralLines(changed) + "\r\n";
}

// Both default to 24, the position that missingFileGivesTheDefaults expects from a missing file.
// Left always comes before Top.
QByteArray FormMain(const QByteArray& left = "24", const QByteArray& top = "24") {
    return "[FormMain]\r\nLeft=" + left + "\r\nTop=" + top + "\r\n\r\n";
}

// Collects each save error message instead of showing it, so a test can compare the list. An empty
// list means the save reported nothing.
struct RecordingReporter final : SaveErrorReporter {
    // c_str() passes through QString's const char* constructor, which reads the bytes as UTF-8.
    void ShowSaveError(const std::string& message) override { messages << message.c_str(); }
    QStringList messages;
};

// A temporary folder with the settings file's path in it, and the file's bytes.
class SettingsFolder {
public:
    // The name may include subfolders, such as "real/quiz.ini".
    QString Path(const QString& name = "quiz.ini") const { return folder.path() + "/" + name; }

    void Write(const QByteArray& bytes, const QString& name = "quiz.ini") const {
        QFile file(Path(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
    }

    QByteArray Read(const QString& name = "quiz.ini") const {
        QFile file(Path(name));
        // A file that is missing or unreadable reads as "<missing>". No expected content equals
        // that, so a test fails rather than comparing empty bytes.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    // Lists everything in the folder, hidden and system entries included. A temporary or backup
    // file left beside the settings file would therefore show up.
    QStringList Entries() const {
        return QDir(folder.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

    // A fresh state whose settings path is quiz.ini in this folder; every other member keeps
    // PracticeState's defaults.
    PracticeState State() const {
        PracticeState state;
        state.Paths.IniFileName = Path().toStdString();
        return state;
    }

    // Public so tests can reach the folder's path. QTemporaryDir removes the folder and its
    // contents when the SettingsFolder is destroyed.
    QTemporaryDir folder;
};

// One run of the program as far as the settings go: load at start, save at closing.
QByteArray LoadAndSave(const SettingsFolder& settings, QStringList* messages = nullptr) {
    // Loads and then saves with the same settings and position, as start-up and closing would. The
    // position starts default-constructed and the load fills it.
    PracticeState state = settings.State();
    WindowPosition position;
    LoadSettings(state.Paths.IniFileName, state.Settings, position);
    RecordingReporter reporter;
    SaveSettings(state.Paths.IniFileName, state.Settings, position, reporter);
    // Messages go to the caller only when it asks for them; otherwise they are dropped.
    if (messages) {
        *messages = reporter.messages;
    }
    // Returns the file as the save left it, or "<missing>".
    return settings.Read();
}

QString FindTool(const QString& name) {
    const QString found = QStandardPaths::findExecutable(name);
    // Looks in PATH first, then in /usr/sbin and /sbin, which an ordinary user's PATH may leave
    // out.
    return found.isEmpty() ? QStandardPaths::findExecutable(name, {"/usr/sbin", "/sbin"}) : found;
}

// Runs a tool to its end, its output discarded; true when it succeeded.
bool Run(const QString& tool, const QStringList& arguments) {
    QProcess process;
    // A tool that fails to start leaves nothing for waitForFinished to wait on, so it returns
    // false and the call counts as failed. A crash gives CrashExit and fails as well.
    process.start(tool, arguments);
    // Waits no longer than QProcess's default timeout.
    return process.waitForFinished() && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

// A FAT file system in an image file, mounted through FUSE, as on a USB stick that holds the
// program and its settings: it has neither owners nor permission bits.
class FatMount {
public:
    // Opening /dev/fuse for reading and writing only proves that access is possible, so the
    // descriptor is closed at once. All three tools must also be found.
    static bool Available() {
        const int fuse = ::open("/dev/fuse", O_RDWR | O_CLOEXEC);
        if (fuse < 0) {
            return false;
        }
        ::close(fuse);
        return !FindTool("fusefat").isEmpty() && !FindTool("mkfs.fat").isEmpty() &&
               !Unmounter().isEmpty();
    }

    FatMount() {
        const QString image = folder_.filePath("stick.img");
        // Creates the mount point, formats a fresh image file of 4096 blocks with mkfs.fat -C, and
        // mounts it through fusefat. The && chain stops at the first failure, so mounted_ is true
        // only when all three steps succeeded.
        mounted_ = QDir(folder_.path()).mkdir("stick") &&
                   Run(FindTool("mkfs.fat"), {"-C", image, "4096"}) &&
                   Run(FindTool("fusefat"), {"-o", "rw+", image, Path()});
    }
    ~FatMount() {
        // Unmounts only what this object mounted. The destructor body runs before folder_ is
        // destroyed, so the image is unmounted before its temporary folder is removed.
        if (mounted_) {
            Run(Unmounter(), {"-u", Path()});
        }
    }
    // Not copyable: two copies would each unmount the same path.
    FatMount(const FatMount&) = delete;
    FatMount& operator=(const FatMount&) = delete;

    bool Mounted() const { return mounted_; }
    QString Path() const { return folder_.filePath("stick"); }

private:
    static QString Unmounter() {
        // Prefers fusermount and falls back to fusermount3; both take -u. An empty result makes
        // Available false.
        const QString fuse2 = FindTool("fusermount");
        return fuse2.isEmpty() ? FindTool("fusermount3") : fuse2;
    }

    QTemporaryDir folder_;
    bool mounted_ = false;
};

// A chain of folders whose names, each within the name limit and each followed by '/', add up
// to exactly the given number of characters (at least two).
QString DeepFolders(int characters) {
    // Keeps every folder name at most this long.
    constexpr int LongestName = 200;
    QString folders;
    while (characters > 0) {
        // One character of each step goes to the '/', so a name takes at most characters - 1.
        int name = std::min(LongestName, characters - 1);
        // Leaves at least a one-letter name for the rest.
        if (characters - (name + 1) == 1) {
            // For 202 characters: a name of 200 would leave 1, which is room only for an empty
            // name and its '/'. So the name drops to 199, and the remaining 2 become "d/".
            --name;
        }
        folders += QString(name, QLatin1Char('d')) + "/";
        characters -= name + 1;
    }
    // Ends in '/', so the caller can append a file name directly.
    return folders;
}

mode_t Mode(const QString& path) {
    struct stat status {};
    // Follows links and masks with 07777 to drop the file-type bits, keeping the permission,
    // set-id and sticky bits. Returns 0 when stat fails, a value no tested mode has.
    return ::stat(path.toLocal8Bit().constData(), &status) == 0 ? status.st_mode & 07777 : 0;
}

} // namespace

// Each private slot is a test. A slot ending in _data supplies the rows that QTest runs its
// namesake with.
class SettingsFileTest : public QObject {
    Q_OBJECT

private slots:
    // Each row pairs whether sound is available with the complete file a first save must write
    // from the defaults: byte for byte, with CRLF line ends and a blank line after each section.
    void firstSaveWritesTheExample_data() {
        QTest::addColumn<bool>("soundAvailable");
        QTest::addColumn<QByteArray>("written");

        const QByteArray withSound = Bytes("[General]\r\n"
                                           "OperandRange=9\r\n"
                                           "ResultRange=10\r\n"
                                           "AddEnabled=1\r\n"
                                           "SubEnabled=0\r\n"
                                           "MulEnabled=0\r\n"
                                           "DivEnabled=0\r\n"
                                           "NegEnabled=0\r\n"
                                           "SoundEnabled=1\r\n"
                                           "ScoresEnabled=1\r\n"
                                           "ShowSettings=1\r\n"
                                           "OperatorCharMul=\xB7\r\n"
                                           "OperatorCharDiv=:\r\n"
                                           "\r\n"
                                           "[FormMain]\r\n"
                                           "Left=24\r\n"
                                           "Top=24\r\n"
                                           "\r\n");
        QTest::newRow("sound available") << true << withSound;
        // The two rows differ only in SoundEnabled.
        QTest::newRow("no sound available")
            << false << QByteArray(withSound).replace("SoundEnabled=1", "SoundEnabled=0");
    }

    void firstSaveWritesTheExample() {
        QFETCH(bool, soundAvailable);
        QFETCH(QByteArray, written);

        SettingsFolder settings;
        PracticeState state = settings.State();
        // A position the file cannot supply, since there is no file yet; the example expects the
        // load to replace it with 24 and 24.
        WindowPosition position{-5, -5};
        LoadSettings(state.Paths.IniFileName, state.Settings, position);
        // What the start-up does when the sound folders are empty.
        if (!soundAvailable) {
            // Changed between load and save, so the save must write the state rather than what it
            // loaded.
            state.Settings.SoundEnabled = false;
        }
        RecordingReporter reporter;
        SaveSettings(state.Paths.IniFileName, state.Settings, position, reporter);

        // An empty list means the save reported no error.
        QCOMPARE(reporter.messages, QStringList());
        // Compares only the lines the example knows. A new table row then breaks nothing, while
        // every known line must still match, in order.
        QCOMPARE(OnlyEntriesOf(settings.Read(), written), written);
        // Pins the example itself: 233 is its byte count, the same in both rows because '1' and
        // '0' are one byte each.
        QCOMPARE(OnlyEntriesOf(settings.Read(), written).size(), 233);
    }

    // Each row gives the file before a load and save and the exact bytes the save must leave.
    // Together the rows fix how values are parsed and how the file is rewritten.
    void loadAndSaveKeepTheFileFormat_data() {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");

        // What a file comes back as when its one value fails to parse: every entry at its default,
        // in table order.
        const QByteArray defaults = General() + FormMain();

        // 0x13 is read as hexadecimal 19 and saved in decimal.
        QTest::newRow("0x hexadecimal") << Bytes("[General]\r\nOperandRange=0x13\r\n")
                                        << General({{"OperandRange", "19"}}) + FormMain();
        // A leading $ marks hexadecimal too: $13 is 19.
        QTest::newRow("$ hexadecimal") << Bytes("[General]\r\nOperandRange=$13\r\n")
                                       << General({{"OperandRange", "19"}}) + FormMain();
        // 0xFFFFFFFF is read as a 32-bit pattern and saved as -1. As the file's only entry, it
        // stays first and the table's other rows follow it.
        QTest::newRow("all-ones pattern is -1")
            << Bytes("[General]\r\nResultRange=0xFFFFFFFF\r\n")
            << "[General]\r\nResultRange=-1\r\n" +
                   GeneralLines().replace("ResultRange=10\r\n", "") + "\r\n" + FormMain();
        // Values that are not wholly a number leave the default, which the save then writes out.
        QTest::newRow("a word") << Bytes("[General]\r\nOperandRange=nineteen\r\n") << defaults;
        QTest::newRow("empty value") << Bytes("[General]\r\nOperandRange=\r\n") << defaults;
        QTest::newRow("digits and a letter")
            << Bytes("[General]\r\nOperandRange=19a\r\n") << defaults;
        // Section and key names match with blanks trimmed and case ignored. The header keeps the
        // file's spelling without its blanks. The entry stays after Foreign but takes the table's
        // spelling and the trimmed value 99.
        QTest::newRow("blanks and case in names")
            << Bytes("[ general ]\r\nForeign=1\r\n operandrange = 99 \r\n")
            << "[general]\r\nForeign=1\r\n" + GeneralLines({{"OperandRange", "99"}}) + "\r\n" +
                   FormMain();
        // Entries already in the file keep their places; missing ones follow in table order.
        QTest::newRow("stored entries stay in their order")
            << Bytes("[General]\r\nShowSettings=0\r\nOperandRange=19\r\n")
            << "[General]\r\nShowSettings=0\r\nOperandRange=19\r\n" +
                   GeneralLines()
                       .replace("OperandRange=9\r\n", "")
                       .replace("ShowSettings=1\r\n", "") +
                   "\r\n" + FormMain();
        // Any nonzero number counts as true and is saved as 1.
        QTest::newRow("flags 2 and -1 are true")
            << Bytes("[General]\r\nSubEnabled=2\r\nMulEnabled=-1\r\n")
            << "[General]\r\nSubEnabled=1\r\nMulEnabled=1\r\n" +
                   GeneralLines().replace("SubEnabled=0\r\n", "").replace("MulEnabled=0\r\n", "") +
                   "\r\n" + FormMain();
        // The word true is not a number: AddEnabled keeps its default 1 and SubEnabled its default
        // 0.
        QTest::newRow("flag true is no number")
            << Bytes("[General]\r\nAddEnabled=true\r\nSubEnabled=true\r\n")
            << "[General]\r\nAddEnabled=1\r\nSubEnabled=0\r\n" +
                   GeneralLines().replace("AddEnabled=1\r\n", "").replace("SubEnabled=0\r\n", "") +
                   "\r\n" + FormMain();
        // A sign is the first byte of the value after leading blanks: xyz gives x, and the blanks
        // before the second value are skipped.
        QTest::newRow("first character of a sign")
            << Bytes("[General]\r\nOperatorCharMul=xyz\r\nOperatorCharDiv= \xF7 / \r\n")
            << "[General]\r\nOperatorCharMul=x\r\nOperatorCharDiv=\xF7\r\n" +
                   GeneralLines().replace("OperatorCharMul=\xB7\r\nOperatorCharDiv=:\r\n", "") +
                   "\r\n" + FormMain();
        // A value that is empty, or only a blank and a tab, keeps the default sign.
        QTest::newRow("empty signs keep the defaults")
            << Bytes("[General]\r\nOperatorCharMul=\r\nOperatorCharDiv= \t\r\n")
            << "[General]\r\nOperatorCharMul=\xB7\r\nOperatorCharDiv=:\r\n" +
                   GeneralLines().replace("OperatorCharMul=\xB7\r\nOperatorCharDiv=:\r\n", "") +
                   "\r\n" + FormMain();
        // With Add, Sub, Mul and Div all off, AddEnabled is saved as 1 again.
        QTest::newRow("no operation gets addition back")
            << Bytes(
                   "[General]\r\nAddEnabled=0\r\nSubEnabled=0\r\nMulEnabled=0\r\nDivEnabled=0\r\n")
            << "[General]\r\nAddEnabled=1\r\nSubEnabled=0\r\nMulEnabled=0\r\nDivEnabled=0\r\n" +
                   GeneralLines().replace("AddEnabled=1\r\nSubEnabled=0\r\nMulEnabled=0\r\n"
                                          "DivEnabled=0\r\n",
                                          "") +
                   "\r\n" + FormMain();
        // One operation still on, here Div, leaves AddEnabled off.
        QTest::newRow("a later operation needs no repair")
            << Bytes("[General]\r\nAddEnabled=0\r\nDivEnabled=1\r\n")
            << "[General]\r\nAddEnabled=0\r\nDivEnabled=1\r\n" +
                   GeneralLines().replace("AddEnabled=1\r\n", "").replace("DivEnabled=0\r\n", "") +
                   "\r\n" + FormMain();
        // Foreign sections, foreign keys and lines without '=' keep their places, and B keeps
        // everything after its first '='. Missing table keys go at the end of their section, and
        // the save ends every section with a blank line.
        QTest::newRow("foreign keys and sections kept")
            << Bytes("[Before]\r\nA=1\r\n[General]\r\nColour=blue\r\nplain words\r\n"
                     "[FormMain]\r\nWidth=300\r\n[After]\r\nB=x=y\r\n")
            << "[Before]\r\nA=1\r\n\r\n[General]\r\nColour=blue\r\nplain words\r\n" +
                   GeneralLines() + "\r\n[FormMain]\r\nWidth=300\r\nLeft=24\r\nTop=24\r\n\r\n" +
                   "[After]\r\nB=x=y\r\n\r\n";
        // Comments, including indented ones, blank lines and entries before the first header are
        // dropped. FormMain stays first as it was in the file, and General is appended after it.
        QTest::newRow("comments, blank lines and lines before the first header dropped")
            << Bytes("Left=99\r\n; settings\r\n\r\n[FormMain]\r\n; where\r\n\r\n\r\nLeft=7\r\n"
                     "  ;Top=8\r\n")
            << FormMain("7", "24") + General();
        // Both sections stay where they are, but only the second is read (OperandRange 99) and
        // filled with the table's rows. The first keeps its 19 alone, and FormMain gains its
        // missing Top.
        QTest::newRow("two General sections: the second counts")
            << Bytes("[General]\r\nOperandRange=19\r\n[FormMain]\r\nLeft=1\r\n"
                     "[general]\r\nOperandRange=99\r\n")
            << "[General]\r\nOperandRange=19\r\n\r\n[FormMain]\r\nLeft=1\r\nTop=24\r\n\r\n"
               "[general]\r\n" +
                   GeneralLines({{"OperandRange", "99"}}) + "\r\n";
        // The mark stays on the first line, so that line is no header. Its section, with
        // OperandRange=19, is dropped like lines before a first header, and General is appended
        // with the defaults.
        QTest::newRow("byte-order mark hides the first header")
            << Bytes(
                   "\xEF\xBB\xBF[General]\r\nOperandRange=19\r\n[FormMain]\r\nLeft=5\r\nTop=6\r\n")
            << FormMain("5", "6") + General();
        // Positions are kept as they are, with no limit to a screen, and in the file's order, Top
        // before Left.
        QTest::newRow("negative and far-away position")
            << Bytes("[FormMain]\r\nTop=2000000000\r\nLeft=-1200\r\n")
            << Bytes("[FormMain]\r\nTop=2000000000\r\nLeft=-1200\r\n\r\n") + General();
        // Bytes keeps the NUL. Reading stops there, so OperandRange is 19 and the later
        // ResultRange=20 is never seen; it is saved as its default 10.
        QTest::newRow("NUL in the middle")
            << Bytes("[General]\r\nOperandRange=19\0 9\r\nResultRange=20\r\n")
            << General({{"OperandRange", "19"}}) + FormMain();
        // A lone CR counts as a line end, and the save writes CRLF instead.
        QTest::newRow("lone CR line ends")
            << Bytes("[General]\rOperandRange=19\rResultRange=20\r[FormMain]\rLeft=3\r")
            << General({{"OperandRange", "19"}, {"ResultRange", "20"}}) + FormMain("3");
        // A lone LF counts too, and a last line without any line end is still read.
        QTest::newRow("lone LF line ends")
            << Bytes("[General]\nOperandRange=19\nResultRange=20\n[FormMain]\nLeft=3")
            << General({{"OperandRange", "19"}, {"ResultRange", "20"}}) + FormMain("3");
    }

    void loadAndSaveKeepTheFileFormat() {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);

        SettingsFolder settings;
        settings.Write(before);
        QStringList messages;
        // Every row must also save without reporting an error.
        QCOMPARE(LoadAndSave(settings, &messages), after);
        QCOMPARE(messages, QStringList());
    }

    void loadsEveryValueIntoTheState() {
        SettingsFolder settings;
        // Every table key is given a value other than its default, so each comparison below shows
        // a value that was really loaded.
        settings.Write(Bytes("[General]\r\nOperandRange=999\r\nResultRange=1000\r\nAddEnabled=0\r\n"
                             "SubEnabled=1\r\nMulEnabled=0\r\nDivEnabled=1\r\nNegEnabled=1\r\n"
                             "SoundEnabled=0\r\nScoresEnabled=0\r\nShowSettings=0\r\n"
                             "OperatorCharMul=\xD7\r\nOperatorCharDiv=/\r\n"
                             "[FormMain]\r\nLeft=-7\r\nTop=3000\r\n"));
        PracticeState state = settings.State();
        // Operand1 is no setting; the load must leave it at 5.
        state.Current.Operand1 = 5;
        WindowPosition position;
        LoadSettings(state.Paths.IniFileName, state.Settings, position);

        QCOMPARE(state.Settings.OperandRange, 999);
        QCOMPARE(state.Settings.ResultRange, 1000);
        QCOMPARE(state.Settings.AddEnabled, false);
        QCOMPARE(state.Settings.SubEnabled, true);
        QCOMPARE(state.Settings.MulEnabled, false);
        QCOMPARE(state.Settings.DivEnabled, true);
        QCOMPARE(state.Settings.NegEnabled, true);
        QCOMPARE(state.Settings.SoundEnabled, false);
        QCOMPARE(state.Settings.ScoresEnabled, false);
        QCOMPARE(state.Settings.ShowSettings, false);
        QCOMPARE(state.Settings.OperatorCharMul, '\xD7');
        QCOMPARE(state.Settings.OperatorCharDiv, '/');
        QCOMPARE(position.Left, -7);
        QCOMPARE(position.Top, 3000);
        QCOMPARE(state.Current.Operand1, 5);
    }

    void missingFileGivesTheDefaults_data() {
        QTest::addColumn<QString>("name");

        QTest::newRow("no file") << "quiz.ini";
        QTest::newRow("a folder of that name") << "folder";
        QTest::newRow("missing folder on the way") << "missing/quiz.ini";
    }

    void missingFileGivesTheDefaults() {
        QFETCH(QString, name);

        SettingsFolder settings;
        // Made for every row, so the final check expects the folder in each case.
        QDir(settings.folder.path()).mkpath("folder");
        PracticeState state;
        state.Paths.IniFileName = settings.Path(name).toStdString();
        // Non-default values set beforehand must be replaced with the defaults, not kept.
        state.Settings.ShowSettings = false;
        state.Settings.OperatorCharDiv = '/';
        // The position too must fall back to 24 and 24.
        WindowPosition position{100, 200};
        LoadSettings(state.Paths.IniFileName, state.Settings, position);

        QCOMPARE(state.Settings.OperandRange, 9);
        QCOMPARE(state.Settings.ResultRange, 10);
        QCOMPARE(state.Settings.AddEnabled, true);
        QCOMPARE(state.Settings.SubEnabled, false);
        QCOMPARE(state.Settings.SoundEnabled, true);
        QCOMPARE(state.Settings.ScoresEnabled, true);
        QCOMPARE(state.Settings.ShowSettings, true);
        QCOMPARE(state.Settings.OperatorCharMul, '\xB7');
        QCOMPARE(state.Settings.OperatorCharDiv, ':');
        QCOMPARE(position.Left, 24);
        QCOMPARE(position.Top, 24);
        // The load creates nothing: only the folder made above is there.
        QCOMPARE(settings.Entries(), QStringList({"folder"}));
    }

    void saveWritesTheStateAtClosing() {
        // A save with no load and no existing file. Every value of the state is written as it is,
        // including a negative ResultRange.
        SettingsFolder settings;
        PracticeState state = settings.State();
        state.Settings.OperandRange = 99;
        state.Settings.ResultRange = -100;
        state.Settings.AddEnabled = false;
        state.Settings.SubEnabled = true;
        state.Settings.MulEnabled = false;
        state.Settings.DivEnabled = true;
        state.Settings.NegEnabled = true;
        state.Settings.SoundEnabled = false;
        state.Settings.ScoresEnabled = true;
        state.Settings.ShowSettings = false;
        state.Settings.OperatorCharMul = '*';
        state.Settings.OperatorCharDiv = '\xF7';
        RecordingReporter reporter;
        // -2147483647 - 1 is the smallest int. The literal 2147483648 would not fit an int, so
        // -2147483648 is spelled this way; it must be saved as -2147483648.
        SaveSettings(state.Paths.IniFileName, state.Settings, WindowPosition{-2147483647 - 1, 1920},
                     reporter);

        QCOMPARE(reporter.messages, QStringList());
        // MulEnabled and ScoresEnabled equal their defaults, so they need no entry in changed.
        QCOMPARE(settings.Read(), General({{"OperandRange", "99"},
                                           {"ResultRange", "-100"},
                                           {"AddEnabled", "0"},
                                           {"SubEnabled", "1"},
                                           {"DivEnabled", "1"},
                                           {"NegEnabled", "1"},
                                           {"SoundEnabled", "0"},
                                           {"ShowSettings", "0"},
                                           {"OperatorCharMul", "*"},
                                           {"OperatorCharDiv", "\xF7"}}) +
                                      FormMain("-2147483648", "1920"));
    }

    void saveStartsFromTheFileAsItIsNow() {
        SettingsFolder settings;
        settings.Write(General({{"OperandRange", "19"}}));
        PracticeState state = settings.State();
        WindowPosition position;
        LoadSettings(state.Paths.IniFileName, state.Settings, position);
        // Another instance saves in between and leaves an entry of its own.
        settings.Write("[General]\r\nOperandRange=99\r\nOther=kept\r\n[Extra]\r\nA=1\r\n");
        state.Settings.ResultRange = 20;
        RecordingReporter reporter;
        // The save rereads the file. Other and [Extra] survive, yet OperandRange is the state's 19
        // from the earlier load, not the 99 written in between.
        SaveSettings(state.Paths.IniFileName, state.Settings, position, reporter);

        QCOMPARE(settings.Read(),
                 "[General]\r\nOperandRange=19\r\nOther=kept\r\n" +
                     GeneralLines({{"ResultRange", "20"}}).replace("OperandRange=9\r\n", "") +
                     "\r\n[Extra]\r\nA=1\r\n\r\n" + FormMain());
    }

    void replacesTheTargetOfALink() {
        SettingsFolder settings;
        QVERIFY(QDir(settings.folder.path()).mkpath("real"));
        settings.Write(General({{"OperandRange", "19"}}), "real/quiz.ini");
        QCOMPARE(::symlink("real/quiz.ini", settings.Path("link.ini").toLocal8Bit().constData()),
                 0);
        // quiz.ini links to link.ini, which links to real/quiz.ini, both relatively. The save must
        // write through both links to the final file.
        QCOMPARE(::symlink("link.ini", settings.Path().toLocal8Bit().constData()), 0);

        LoadAndSave(settings);

        // Both links are still links with their original targets.
        QCOMPARE(QFileInfo(settings.Path()).symLinkTarget(), settings.Path("link.ini"));
        QCOMPARE(QFileInfo(settings.Path("link.ini")).symLinkTarget(),
                 settings.Path("real/quiz.ini"));
        QCOMPARE(settings.Read("real/quiz.ini"), General({{"OperandRange", "19"}}) + FormMain());
        // No temporary or backup file is left beside the links or the file.
        QCOMPARE(settings.Entries(), QStringList({"link.ini", "quiz.ini", "real"}));
        QCOMPARE(QDir(settings.Path("real"))
                     .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList({"quiz.ini"}));
    }

    void aDanglingLinkGetsItsTarget() {
        SettingsFolder settings;
        // A link to a file that does not exist yet: the save creates target.ini and leaves the
        // link in place.
        QCOMPARE(::symlink("target.ini", settings.Path().toLocal8Bit().constData()), 0);

        LoadAndSave(settings);

        QVERIFY(QFileInfo(settings.Path()).isSymLink());
        QCOMPARE(settings.Read("target.ini"), General() + FormMain());
    }

    // Root run with a user's settings path (su without "-") must not write through that
    // user's link into a file the user does not own; the user's own links are followed.
    void followsOnlyLinksThatLeadToTheirOwnersFiles_data() {
        // The first three columns say whether the link, its folder and the target file are given
        // to AnotherUser. followed says whether the load and save go through the link.
        QTest::addColumn<bool>("linkOfAnotherUser");
        QTest::addColumn<bool>("folderOfAnotherUser");
        QTest::addColumn<bool>("fileOfAnotherUser");
        QTest::addColumn<bool>("followed");

        QTest::newRow("the running user's link") << false << false << false << true;
        QTest::newRow("the running user's link in another user's folder")
            << false << true << false << true;
        QTest::newRow("another user's link in that user's folder to that user's file")
            << true << true << true << true;
        QTest::newRow("another user's link in that user's folder to the running user's file")
            << true << true << false << false;
        // This row and the third differ only in the folder's owner.
        QTest::newRow("another user's link in the running user's folder")
            << true << false << true << false;
    }

    void followsOnlyLinksThatLeadToTheirOwnersFiles() {
        QFETCH(bool, linkOfAnotherUser);
        QFETCH(bool, folderOfAnotherUser);
        QFETCH(bool, fileOfAnotherUser);
        QFETCH(bool, followed);
        // Only root may give a file to another user.
        if (::geteuid() != 0) {
            QSKIP("giving a link to another user takes root");
        }
        // One fixed uid other than root, used as both owner and group.
        constexpr uid_t AnotherUser = 65534;
        const auto giveAway = [](const QString& path) {
            // lchown changes the link itself, not the file it points to.
            return ::lchown(QFile::encodeName(path).constData(), AnotherUser, AnotherUser) == 0;
        };

        SettingsFolder settings;
        const QByteArray target = General({{"OperandRange", "19"}});
        settings.Write(target, "target.ini");
        QVERIFY(QDir(settings.folder.path()).mkpath("home"));
        const QString link = settings.Path("home/quiz.ini");
        // The target is given as an absolute path, so it resolves from the link's folder too.
        QCOMPARE(::symlink(QFile::encodeName(settings.Path("target.ini")).constData(),
                           QFile::encodeName(link).constData()),
                 0);
        // Each ownership change runs only when its column asks for it; otherwise || skips it.
        QVERIFY(!linkOfAnotherUser || giveAway(link));
        QVERIFY(!folderOfAnotherUser || giveAway(settings.Path("home")));
        QVERIFY(!fileOfAnotherUser || giveAway(settings.Path("target.ini")));

        PracticeState state = settings.State();
        state.Paths.IniFileName = QFile::encodeName(link).toStdString();
        WindowPosition position;
        LoadSettings(state.Paths.IniFileName, state.Settings, position);
        RecordingReporter reporter;
        SaveSettings(state.Paths.IniFileName, state.Settings, position, reporter);

        QVERIFY(QFileInfo(link).isSymLink());
        if (followed) {
            QCOMPARE(state.Settings.OperandRange, 19);
            QCOMPARE(reporter.messages, QStringList());
            // Followed: the load read 19 from the target, and the save appended FormMain to it.
            QCOMPARE(settings.Read("target.ini"), target + FormMain());
        } else {
            // Not followed: the load got the default 9, the save reported it could not create the
            // link's path with the system's error text, and the target's bytes are unchanged.
            QCOMPARE(state.Settings.OperandRange, 9);
            QCOMPARE(reporter.messages, QStringList("Datei \"" + link +
                                                    "\" kann nicht erstellt werden. Permission "
                                                    "denied."));
            QCOMPARE(settings.Read("target.ini"), target);
        }
    }

    void keepsThePermissionBits_data() {
        QTest::addColumn<int>("mode");

        QTest::newRow("private") << 0600;
        QTest::newRow("group readable") << 0640;
        QTest::newRow("shared") << 0666;
    }

    // The save must leave the file's mode exactly as set, whether it is narrower or wider than
    // what a new file would get.
    void keepsThePermissionBits() {
        QFETCH(int, mode);

        SettingsFolder settings;
        settings.Write(General());
        QCOMPARE(::chmod(settings.Path().toLocal8Bit().constData(), static_cast<mode_t>(mode)), 0);

        LoadAndSave(settings);

        QCOMPARE(Mode(settings.Path()), static_cast<mode_t>(mode));
    }

    void savesAgainOnAFileSystemWithoutPermissionBits() {
        if (!FatMount::Available()) {
            QSKIP("needs /dev/fuse, fusefat, mkfs.fat and fusermount");
        }
        FatMount stick;
        // If the mount did not come up, the test fails here rather than skipping.
        QVERIFY(stick.Mounted());
        PracticeState state;
        state.Paths.IniFileName = QFile::encodeName(stick.Path() + "/quiz.ini").toStdString();
        WindowPosition position;
        RecordingReporter reporter;

        // Saves twice, so the second save replaces an existing file.
        for (const int32_t operandRange : {19, 99}) {
            state.Settings.OperandRange = operandRange;
            SaveSettings(state.Paths.IniFileName, state.Settings, position, reporter);
        }

        // One reporter serves both saves, so an error from either would show here.
        QCOMPARE(reporter.messages, QStringList());
        PracticeState loaded;
        loaded.Paths.IniFileName = state.Paths.IniFileName;
        LoadSettings(loaded.Paths.IniFileName, loaded.Settings, position);
        QCOMPARE(loaded.Settings.OperandRange, 99);
        // Only quiz.ini remains; neither save left another entry.
        QCOMPARE(
            QDir(stick.Path())
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
            QStringList("quiz.ini"));
    }

    void aNewFileFollowsTheUmask() {
        SettingsFolder settings;
        // 027 clears group write and every bit for others, so a new file can have at most 0640.
        const mode_t previous = ::umask(027);
        LoadAndSave(settings);
        ::umask(previous);

        QCOMPARE(Mode(settings.Path()), static_cast<mode_t>(0640));
    }

    void savesAtTheLongestPaths_data() {
        QTest::addColumn<int>("length");

        QTest::newRow("4,086 characters") << 4086;
        // PATH_MAX counts the terminating NUL, so the longest path has PATH_MAX - 1 characters.
        QTest::newRow("as long as a path may be") << PATH_MAX - 1;
    }

    // A settings file the system lets the program create is saved too, although its path
    // leaves no room for a longer name beside it, such as the temporary's.
    void savesAtTheLongestPaths() {
        QFETCH(int, length);
        SettingsFolder settings;
        // Path() is the folder plus "/quiz.ini", and the chain of folders fills the rest. The
        // folder, '/', the chain and quiz.ini then add up to length.
        const QString name = DeepFolders(length - int(settings.Path().size())) + "quiz.ini";
        // QFileInfo::path drops the file name, and mkpath creates the whole chain of folders.
        QVERIFY(QDir(settings.folder.path()).mkpath(QFileInfo(settings.Path(name)).path()));
        // Confirms the arithmetic: the full path is exactly length characters long.
        QCOMPARE(settings.Path(name).size(), length);
        settings.Write(General({{"OperandRange", "19"}}), name);
        PracticeState state = settings.State();
        state.Paths.IniFileName = settings.Path(name).toStdString();
        WindowPosition position;
        LoadSettings(state.Paths.IniFileName, state.Settings, position);
        state.Settings.ResultRange = 20;
        RecordingReporter reporter;
        SaveSettings(state.Paths.IniFileName, state.Settings, position, reporter);

        QCOMPARE(reporter.messages, QStringList());
        QCOMPARE(settings.Read(name),
                 General({{"OperandRange", "19"}, {"ResultRange", "20"}}) + FormMain());
        // Nothing but quiz.ini is left in the deepest folder.
        QCOMPARE(QDir(QFileInfo(settings.Path(name)).path())
                     .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList("quiz.ini"));
    }
};

// Runs the test object without creating an application object.
QTEST_APPLESS_MAIN(SettingsFileTest)
#include "SettingsFileTest.moc"
