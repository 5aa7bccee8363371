/*
 * Tests the whole Practice against a temporary installation. Start reads the user's settings and
 * any system preset, seeds randomness once and shows the first exercise; settings changes either
 * redraw the exercise or keep it; Close saves settings and window position, then plays the exit
 * sound. Each test builds an InstalledProgram, may write a settings file and sounds into it, then
 * constructs a Rig whose Practice gets the installation's executable name and folders. It then
 * compares the state, the saved file and the RecordingWindow log; the preset tests also snapshot
 * the system folders before and after to show that the preset is only read.
 */
#include "Practice.h"

#include "InstalledProgram.h"
#include "RecordingWindowLog.h"
#include "SettingsFile.h"
#include "SettingsSchema.h"
#include "StoredValueText.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTest>

#include <algorithm>
#include <sys/stat.h>
#include <unistd.h>
#include <variant>

namespace {

// Real random numbers, and how often the source was seeded.
struct CountingRandom final : RandomSource {
    // Both calls go to a SystemRandom; seedCount lets a test check that Start seeds exactly once.
    int32_t RandomBelow(int32_t n) override { return source.RandomBelow(n); }
    void SeedRandom() override {
        source.SeedRandom();
        ++seedCount;
    }
    SystemRandom source;
    int seedCount = 0;
};

// A practice of the installation, not yet started.
struct Rig {
    // With positionKnown false, Close saves the position loaded at Start instead of the one passed
    // to it, as the rows of closeSavesWhereTheWindowStands show.
    explicit Rig(const InstalledProgram& installation, bool positionKnown = true)
        : practice(PracticeServices{installation.ExeFileName().toStdString(), random, window,
                                    installation.folders, window, positionKnown},
                   window) {}

    // Declared before practice, so both exist when its constructor receives them.
    CountingRandom random;
    RecordingWindow window;
    Practice practice;
};

// What lies in a system configuration folder where the preset is looked for.
enum class PresetKind { File, Unreadable, Folder, Pipe, Link };

struct PresetPlace {
    QString Folder; // below the test's folder of system configuration folders
    PresetKind Kind;
    QByteArray Content; // a file's bytes, or where a link leads
    // The file is resized after its bytes are written, so the rest reads back as NUL bytes.
    qint64 GrownTo = 0; // a file made this long by a hole after its bytes
};
using PresetPlaces = QList<PresetPlace>;

// Every stored value of a state and position as "Key=value", in the order of the settings table.
QByteArrayList StoredValues(const PracticeState& state, const WindowPosition& position) {
    // For each schema entry, std::visit picks the stored alternative, Place finds its field in the
    // settings or the position, and Text formats it, giving for example "OperandRange=19".
    QByteArrayList values;
    for (const StoredSetting& setting : SettingsSchema) {
        std::visit(
            [&](const auto& stored) {
                // The key is copied with its size, so it needs no terminating NUL.
                values << QByteArray(setting.Key.data(), qsizetype(setting.Key.size())) + "=" +
                              Text(Place(stored, state.Settings, position));
            },
            setting.Value);
    }
    return values;
}

// The stored values of a first start without sounds, with some of them changed.
QByteArrayList StartValues(const QByteArrayList& changed = {}) {
    PracticeState state;
    WindowPosition position;
    for (const StoredSetting& setting : SettingsSchema) {
        std::visit(
            [&](const auto& stored) { Place(stored, state.Settings, position) = stored.Default; },
            setting.Value);
    }
    // The test installation holds no sounds, so a start reports sound off.
    state.Settings.SoundEnabled = false;
    QByteArrayList values = StoredValues(state, position);
    for (const QByteArray& change : changed) {
        // The key keeps its '=': "Left=300" gives "Left=", which matches only the value of that
        // key; a change without '=' gives an empty key, which matches and replaces every value.
        const QByteArray key = change.left(change.indexOf('=') + 1);
        for (QByteArray& value : values) {
            if (value.startsWith(key)) {
                value = change;
            }
        }
    }
    return values;
}

// The folders, files and links below a folder, each with where it links to, its size, its time
// and a small file's bytes: what a write would change.
QStringList Snapshot(const QString& folder) {
    QStringList entries;
    // Hidden and System take in pipes and broken links too, so an entry the start might create or
    // change is listed.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo entry(it.next());
        QByteArray bytes;
        // Links are never opened and files larger than twice PresetMaxBytes are not read, so a
        // link to an endless device or the sparse huge preset cannot stall the snapshot.
        if (entry.isFile() && !entry.isSymLink() && entry.size() <= 2 * qint64(PresetMaxBytes)) {
            QFile file(entry.filePath());
            if (file.open(QIODevice::ReadOnly)) {
                bytes = file.readAll().toHex();
            }
        }
        entries << QStringLiteral("%1 %2 %3 %4 %5")
                       .arg(entry.filePath(), entry.symLinkTarget())
                       .arg(entry.size())
                       .arg(entry.lastModified().toMSecsSinceEpoch())
                       .arg(QString::fromLatin1(bytes));
    }
    // Sorted, so the order of the directory walk cannot make two equal snapshots differ.
    entries.sort();
    return entries;
}

// A preset of exactly the given size: its settings, then comment lines.
QByteArray PaddedPreset(const QByteArray& settings, qsizetype size) {
    QByteArray preset = settings;
    while (preset.size() < size) {
        // Each comment line is ';', up to 78 dashes and a newline. For example, a 25-byte preset
        // padded to 30 gets ";----\n", reaching 31, and the truncate below cuts it to 30, dropping
        // the newline.
        preset += ";" + QByteArray(std::min<qsizetype>(size - preset.size() - 1, 78), '-') + "\n";
    }
    preset.truncate(size);
    return preset;
}

// Restores the working folder when a test has changed it.
struct WorkingFolder {
    // The working folder belongs to the whole process; the destructor restores it even when a
    // failed QVERIFY returns early.
    explicit WorkingFolder(const QString& path) : previous(QDir::currentPath()) {
        QDir::setCurrent(path);
    }
    ~WorkingFolder() { QDir::setCurrent(previous); }
    QString previous;
};

} // namespace

// Lets a QTest column hold a list of preset places.
Q_DECLARE_METATYPE(PresetPlaces)

class PracticeTest : public QObject {
    Q_OBJECT

private slots:
    void startTakesTheStoredSettingsAndShowsAnExercise() {
        InstalledProgram installation;
        // AddEnabled=0 with MulEnabled=1 leaves multiplication as the only operation, which the
        // last check expects of the first exercise.
        installation.WriteSettings("[General]\r\nOperandRange=19\r\nResultRange=20\r\n"
                                   "AddEnabled=0\r\nMulEnabled=1\r\nScoresEnabled=0\r\n"
                                   "[FormMain]\r\nLeft=300\r\nTop=200\r\n");
        Rig rig(installation);
        // The lock is set before Start to show that Start lifts it.
        rig.practice.State().InputLocked = true;
        rig.practice.Start();

        const PracticeState& state = rig.practice.State();
        QCOMPARE(QString::fromStdString(state.Paths.IniFileName), installation.IniFileName());
        QCOMPARE(state.Paths.ExeBaseName, std::string("kopfquiz"));
        QCOMPARE(rig.practice.WindowTitle(), std::string(" kopfquiz"));
        QCOMPARE(state.Settings.OperandRange, 19);
        QCOMPARE(state.Settings.ResultRange, 20);
        QVERIFY(!state.Settings.AddEnabled && state.Settings.MulEnabled);
        QCOMPARE(rig.practice.LoadedPosition().Left, 300);
        QCOMPARE(rig.practice.LoadedPosition().Top, 200);
        QVERIFY(!rig.practice.InputLocked());
        QCOMPARE(rig.random.seedCount, 1);
        // The board takes the stored switch before the first exercise is drawn.
        QCOMPARE(LogOf(rig.window).size(), 2);
        // The entry ends in "no line" because ScoresEnabled=0 was stored; SwitchScores(false) logs
        // the same in settingsThatKeepTheExercise.
        QCOMPARE(LogOf(rig.window)[0], QStringLiteral("board correct wrong no line"));
        QVERIFY(LogOf(rig.window)[1].startsWith("exercise "));
        QCOMPARE(state.Current.Operation, int32_t(OperationMul));
    }

    void startOffersSoundOnlyWithBothKinds_data() {
        QTest::addColumn<bool>("correct");
        QTest::addColumn<bool>("incorrect");
        QTest::addColumn<bool>("available");

        // Only with a Correct and an Incorrect set together is sound offered.
        QTest::newRow("both") << true << true << true;
        QTest::newRow("correct only") << true << false << false;
        QTest::newRow("incorrect only") << false << true << false;
        QTest::newRow("none") << false << false << false;
    }

    void startOffersSoundOnlyWithBothKinds() {
        QFETCH(bool, correct);
        QFETCH(bool, incorrect);
        QFETCH(bool, available);

        InstalledProgram installation;
        if (correct) {
            installation.AddSound("Correct", "yes.wav");
        }
        if (incorrect) {
            installation.AddSound("Incorrect", "no.mp3");
        }
        Rig rig(installation);
        rig.practice.Start();

        QCOMPARE(rig.practice.State().SoundAvailable, available);
        // A fresh start has sound on; without sounds there is nothing to switch on.
        QCOMPARE(rig.practice.State().Settings.SoundEnabled, available);
        QCOMPARE(SoundButtonShown(rig.practice.State()), available);
    }

    void closeSavesWhereTheWindowStands_data() {
        QTest::addColumn<bool>("positionKnown");
        QTest::addColumn<QByteArray>("saved");

        QTest::newRow("the window system tells") << true << QByteArray("Left=40\r\nTop=50\r\n");
        // A Wayland session: the stored place survives for the next X11 session.
        QTest::newRow("the window system cannot tell")
            << false << QByteArray("Left=300\r\nTop=200\r\n");
    }

    void closeSavesWhereTheWindowStands() {
        QFETCH(bool, positionKnown);
        QFETCH(QByteArray, saved);

        InstalledProgram installation;
        // The stored position is 300,200, while Close is given 40,50.
        installation.WriteSettings("[FormMain]\r\nLeft=300\r\nTop=200\r\n");
        installation.AddCorrectAndIncorrectSounds();
        installation.AddSound("Exit", "bye.wav");
        Rig rig(installation, positionKnown);
        rig.practice.Start();
        rig.window.Log.clear();

        rig.practice.Close({40, 50});

        // The FormMain section must hold exactly these two lines; on failure the whole file is
        // printed.
        QVERIFY2(installation.ReadSettings().contains("[FormMain]\r\n" + saved),
                 installation.ReadSettings().constData());
        // The save succeeded, so only the exit sound is logged.
        QCOMPARE(LogOf(rig.window), QStringList{"play bye.wav"});
    }

    // The save comes first, so a failed one is reported before the exit sound.
    void aFailedSaveIsReportedUnderTheProgramsTitle() {
        InstalledProgram installation;
        installation.AddCorrectAndIncorrectSounds();
        installation.AddSound("Exit", "bye.wav");
        Rig rig(installation);
        rig.practice.Start();
        rig.window.Log.clear();
        // A folder where the file should be: no save can replace it.
        QVERIFY(QDir().mkpath(installation.IniFileName()));

        rig.practice.Close({40, 50});

        // The error box carries the program's base name as its title and comes before the exit
        // sound.
        QCOMPARE(LogOf(rig.window), (QStringList{"error box kopfquiz", "play bye.wav"}));
    }

    void settingsThatDrawANewExercise() {
        InstalledProgram installation;
        Rig rig(installation);
        rig.practice.Start();
        // Counts "exercise " entries; Start has already logged one.
        const auto exercises = [&rig] {
            return LogOf(rig.window).filter(QStringLiteral("exercise ")).size();
        };

        // Choice 2 sets the operand range to 99 and the result range to 100, and draws one new
        // exercise.
        rig.practice.ChooseOperandRange(2);
        QCOMPARE(rig.practice.State().Settings.OperandRange, 99);
        QCOMPARE(rig.practice.State().Settings.ResultRange, 100);
        QCOMPARE(exercises(), 2);
        // Choice 0 of the result range brings the operand range back to 9.
        rig.practice.ChooseResultRange(0);
        QCOMPARE(rig.practice.State().Settings.OperandRange, 9);
        QCOMPARE(exercises(), 3);
        rig.practice.SwitchNegativeNumbers(true);
        QVERIFY(rig.practice.State().Settings.NegEnabled);
        QCOMPARE(exercises(), 4);
        rig.practice.SwitchOperation(OperationSub, true);
        QCOMPARE(exercises(), 5);
        rig.practice.SwitchOperation(OperationSub, false);
        QCOMPARE(exercises(), 6);
        // Addition is the last one on: refused, and the exercise stays.
        rig.practice.SwitchOperation(OperationAdd, false);
        QVERIFY(rig.practice.State().Settings.AddEnabled);
        QCOMPARE(exercises(), 6);
    }

    void settingsThatKeepTheExercise() {
        InstalledProgram installation;
        installation.AddCorrectAndIncorrectSounds();
        Rig rig(installation);
        rig.practice.Start();
        rig.window.Log.clear();

        // Hiding the settings hides the sound button too.
        rig.practice.SwitchSettingsShown(false);
        QVERIFY(!SettingsButtonsShown(rig.practice.State()));
        QVERIFY(!SoundButtonShown(rig.practice.State()));
        rig.practice.SwitchScores(false);
        rig.practice.SwitchSound(false);
        QVERIFY(!rig.practice.State().Settings.SoundEnabled);
        // Only SwitchScores reaches the window, by redrawing the board; hiding the settings and
        // silencing sound draw no exercise.
        QCOMPARE(LogOf(rig.window), QStringList{"board correct wrong no line"});
    }

    // The sign on screen changes only when the exercise is of that operation.
    void aChosenSignRelabelsItsOwnOperation() {
        InstalledProgram installation;
        // Division is the only operation on, so the exercise shown is a division.
        installation.WriteSettings("[General]\r\nAddEnabled=0\r\nDivEnabled=1\r\n");
        Rig rig(installation);
        rig.practice.Start();
        rig.window.Log.clear();

        rig.practice.ChooseSign(OperationMul, '*');
        QCOMPARE(rig.practice.State().Settings.OperatorCharMul, '*');
        QCOMPARE(LogOf(rig.window), QStringList{});
        rig.practice.ChooseSign(OperationDiv, '/');
        QCOMPARE(LogOf(rig.window), QStringList{"sign /"});
    }

    void presetGivesTheStartValues_data() {
        QTest::addColumn<QString>("xdgConfigDirs"); // {system} stands for the test's folder
        QTest::addColumn<PresetPlaces>("presets");
        QTest::addColumn<QByteArray>("userFile"); // a null array: the user has none
        QTest::addColumn<QByteArrayList>("values");
        QTest::addColumn<QByteArrayList>("kept"); // lines of the user's file a save keeps

        // The [School] section is unknown to the schema and must never reach the user's file.
        const QByteArray preset = "[General]\r\nOperandRange=99\r\nResultRange=100\r\n"
                                  "SubEnabled=1\r\nNegEnabled=1\r\n[FormMain]\r\nLeft=300\r\n"
                                  "[School]\r\nPresetOnly=1\r\n";
        // The preset's values over the defaults; Top, absent from the preset, keeps its default.
        const QByteArrayList presetValues = StartValues(
            {"OperandRange=99", "ResultRange=100", "SubEnabled=1", "NegEnabled=1", "Left=300"});
        const QByteArray fixed = preset + "[Preset]\r\nFixed=1\r\n";
        const QByteArray user = "[General]\r\nAddEnabled=0\r\nMulEnabled=1\r\n[FormMain]\r\n"
                                "Left=5\r\nTop=6\r\n[Other]\r\nKept=yes\r\n";
        // A user's file replaces the preset whole: none of the preset's values remain.
        const QByteArrayList userValues =
            StartValues({"AddEnabled=0", "MulEnabled=1", "Left=5", "Top=6"});
        // An unknown section of the user's file survives the save.
        const QByteArrayList userKept = {"[Other]\r\nKept=yes\r\n"};
        // Holds only DivEnabled, so its values are easy to tell from the preset's.
        const QByteArray other = "[General]\r\nDivEnabled=1\r\n";
        const auto file = [](const QString& folder, const QByteArray& content) {
            return PresetPlace{folder, PresetKind::File, content};
        };

        QTest::newRow("no preset") << "{system}/xdg" << PresetPlaces{} << QByteArray()
                                   << StartValues() << QByteArrayList{};
        QTest::newRow("a preset starts the first run")
            << "{system}/xdg" << PresetPlaces{file("xdg", preset)} << QByteArray() << presetValues
            << QByteArrayList{};
        QTest::newRow("the user's own file counts")
            << "{system}/xdg" << PresetPlaces{file("xdg", preset)} << user << userValues
            << userKept;
        // The preset's values win, but Left and Top still come from the user's file.
        QTest::newRow("a fixed preset counts over the user's file, not for the position")
            << "{system}/xdg" << PresetPlaces{file("xdg", fixed)} << user
            << StartValues({"OperandRange=99", "ResultRange=100", "SubEnabled=1", "NegEnabled=1",
                            "Left=5", "Top=6"})
            << userKept;
        QTest::newRow("a fixed preset where the user has no file")
            << "{system}/xdg" << PresetPlaces{file("xdg", fixed)} << QByteArray() << presetValues
            << QByteArrayList{};
        // Fixed in the user's file is ignored for loading, yet the save keeps that section.
        QTest::newRow("fixed in the user's own file means nothing")
            << "{system}/xdg" << PresetPlaces{file("xdg", preset)}
            << user + "[Preset]\r\nFixed=1\r\n"
            << userValues << userKept;
        // "yes" is not a number, so this preset is not fixed.
        QTest::newRow("fixed only by a number")
            << "{system}/xdg" << PresetPlaces{file("xdg", preset + "[Preset]\r\nFixed=yes\r\n")}
            << user << userValues << userKept;
        // The expected values show "19a" rejected, "0x14" read as 20, an empty sign kept at its
        // default, "  /x" read as "/", and AddEnabled=0 left at its default, as the only operation
        // on.
        QTest::newRow("a preset's values repaired as a user's")
            << "{system}/xdg"
            << PresetPlaces{file("xdg", "[General]\r\nAddEnabled=0\r\nOperandRange=19a\r\n"
                                        "ResultRange=0x14\r\nOperatorCharMul=\r\n"
                                        "OperatorCharDiv=  /x\r\n")}
            << QByteArray() << StartValues({"ResultRange=20", "OperatorCharDiv=/"})
            << QByteArrayList{};
        // Leading bytes, a NUL line and a repeated [General] section: none of its values are used.
        QTest::newRow("a broken preset")
            << "{system}/xdg"
            << PresetPlaces{file("xdg",
                                 QByteArrayLiteral("\xEF\xBB\xBF[General]\r\nSubEnabled=1\r\n"
                                                   "\x00\r\n[General]\r\nMulEnabled=1\r\n"))}
            << QByteArray() << StartValues() << QByteArrayList{};
        // Without read permission the defaults apply.
        QTest::newRow("a preset without read permission")
            << "{system}/xdg" << PresetPlaces{{"xdg", PresetKind::Unreadable, preset}}
            << QByteArray() << StartValues() << QByteArrayList{};
        // A regular file for stat(), whose reading fails for every user, root too.
        QTest::newRow("a preset whose reading fails")
            << "{system}/xdg" << PresetPlaces{{"xdg", PresetKind::Link, "/proc/self/mem"}}
            << QByteArray() << StartValues() << QByteArrayList{};
        // A folder at the preset's path is passed by, leaving the defaults.
        QTest::newRow("a folder in the preset's place")
            << "{system}/xdg" << PresetPlaces{{"xdg", PresetKind::Folder, {}}} << QByteArray()
            << StartValues() << QByteArrayList{};
        // The list is colon-separated; the folder in the first place is skipped and the preset in
        // the second is used.
        QTest::newRow("a folder in the first place, a preset in the next")
            << "{system}/a:{system}/b"
            << PresetPlaces{{"a", PresetKind::Folder, {}}, file("b", preset)} << QByteArray()
            << presetValues << QByteArrayList{};
        // Opening a FIFO for reading waits for a writer, so the start must pass it by and keep the
        // defaults.
        QTest::newRow("a pipe in the preset's place")
            << "{system}/xdg" << PresetPlaces{{"xdg", PresetKind::Pipe, {}}} << QByteArray()
            << StartValues() << QByteArrayList{};
        // A link to a device without end must not be read; the defaults apply.
        QTest::newRow("a link to an endless device")
            << "{system}/xdg" << PresetPlaces{{"xdg", PresetKind::Link, "/dev/zero"}}
            << QByteArray() << StartValues() << QByteArrayList{};
        // A preset of exactly PresetMaxBytes is read; one byte more and the whole preset is
        // ignored.
        QTest::newRow("a preset of the largest size read")
            << "{system}/xdg"
            << PresetPlaces{file("xdg", PaddedPreset(other, qsizetype(PresetMaxBytes)))}
            << QByteArray() << StartValues({"DivEnabled=1"}) << QByteArrayList{};
        QTest::newRow("a preset one byte larger")
            << "{system}/xdg"
            << PresetPlaces{file("xdg", PaddedPreset(other, qsizetype(PresetMaxBytes) + 1))}
            << QByteArray() << StartValues() << QByteArrayList{};
        // The hole reads as NUL bytes, which end the text: read whole, it would give its values.
        QTest::newRow("a huge preset")
            << "{system}/xdg" << PresetPlaces{{"xdg", PresetKind::File, other, qint64(1) << 32}}
            << QByteArray() << StartValues() << QByteArrayList{};
        // The first folder holding a preset wins; a missing folder is skipped and b's preset is
        // ignored.
        QTest::newRow("the first folder that holds one counts")
            << "{system}/none:{system}/a:{system}/b"
            << PresetPlaces{file("a", preset), file("b", other)} << QByteArray() << presetValues
            << QByteArrayList{};
        // The working folder is the test's folder, where the relative entry would find one.
        QTest::newRow("relative entries are left out")
            << "rel:{system}/b" << PresetPlaces{file("rel", other), file("b", preset)}
            << QByteArray() << presetValues << QByteArrayList{};
    }

    // The administrator's preset below the system configuration folders starts every practice
    // where the user has no file of their own, and every practice when it is fixed. It is read
    // and never written, and nothing of it but its values reaches the user's file.
    void presetGivesTheStartValues() {
        QFETCH(QString, xdgConfigDirs);
        QFETCH(PresetPlaces, presets);
        QFETCH(QByteArray, userFile);
        QFETCH(QByteArrayList, values);
        QFETCH(QByteArrayList, kept);

        InstalledProgram installation;
        // All system configuration folders of a test lie below this one.
        const QString system = installation.dir.path() + QStringLiteral("/system");
        QVERIFY(QDir().mkpath(system));
        for (const PresetPlace& place : presets) {
            const QString path =
                system + "/" + place.Folder + QStringLiteral("/Quorvane/kopfquiz/kopfquiz.ini");
            QVERIFY(QDir().mkpath(QFileInfo(path).path()));
            switch (place.Kind) {
            case PresetKind::File:
            case PresetKind::Unreadable: {
                QFile file(path);
                QVERIFY(file.open(QIODevice::WriteOnly));
                QCOMPARE(file.write(place.Content), place.Content.size());
                if (place.GrownTo > 0) {
                    QVERIFY(file.resize(place.GrownTo));
                }
                // Only the owner's write permission remains, so reading fails for every user
                // except root, for whom the row is skipped.
                if (place.Kind == PresetKind::Unreadable) {
                    if (::geteuid() == 0) {
                        QSKIP("root reads a file without read permission");
                    }
                    QVERIFY(file.setPermissions(QFileDevice::WriteOwner));
                }
                break;
            }
            case PresetKind::Folder:
                QVERIFY(QDir().mkpath(path));
                break;
            case PresetKind::Pipe:
                QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
                break;
            case PresetKind::Link:
                QVERIFY(QFile::link(QString::fromLatin1(place.Content), path));
                break;
            }
        }
        // A null array means no user file at all, which an empty one would not.
        if (!userFile.isNull()) {
            installation.WriteSettings(userFile);
        }
        // The placeholder becomes the real folder, so every entry is absolute except "rel".
        installation.folders.xdgConfigDirs =
            xdgConfigDirs.replace(QStringLiteral("{system}"), system).toStdString();
        // The working folder is set to the system folder, so a relative entry would resolve to a
        // preset there.
        const WorkingFolder workingFolder(system);
        // Taken before the Rig exists, so any write by start or close shows as a difference.
        const QStringList before = Snapshot(system);

        // The position that the start gave is the one saved.
        Rig rig(installation, false);
        rig.practice.Start();
        QCOMPARE(StoredValues(rig.practice.State(), rig.practice.LoadedPosition()), values);
        rig.practice.Close({40, 50});

        const QByteArray saved = installation.ReadSettings();
        for (const QByteArray& value : values + kept) {
            // Each value must follow a newline, so it matches only at the start of a line.
            QVERIFY2(saved.contains("\n" + value), qPrintable(value + " in\n" + saved));
        }
        // Nothing of the preset but its values reaches the save; a [Preset] section appears only
        // if the user's own file had one.
        QVERIFY2(!saved.contains("PresetOnly"), saved.constData());
        QCOMPARE(saved.contains("[Preset]"), userFile.contains("[Preset]"));
        // The system folders are unchanged: no file, link or time differs.
        QCOMPARE(Snapshot(system), before);
    }

    void theShippedExampleIsAPreset_data() {
        QTest::addColumn<bool>("fixed");
        QTest::addColumn<QByteArray>("userFile");
        QTest::addColumn<QByteArrayList>("values");

        const QByteArrayList exampleValues =
            StartValues({"OperandRange=99", "ResultRange=100", "SubEnabled=1"});
        const QByteArray user = "[General]\r\nMulEnabled=1\r\n[FormMain]\r\nLeft=5\r\n";
        QTest::newRow("as shipped, for a new learner") << false << QByteArray() << exampleValues;
        QTest::newRow("as shipped, for a learner with a file")
            << false << user << StartValues({"MulEnabled=1", "Left=5"});
        QTest::newRow("fixed as its comment says, for a learner with a file")
            << true << user
            << StartValues({"OperandRange=99", "ResultRange=100", "SubEnabled=1", "Left=5"});
    }

    // The commented example for administrators reads as the preset it describes, and its
    // comment's way of fixing it works.
    void theShippedExampleIsAPreset() {
        QFETCH(bool, fixed);
        QFETCH(QByteArray, userFile);
        QFETCH(QByteArrayList, values);

        // The macro names the shipped example file, so the test reads it as installed.
        QFile example(QStringLiteral(KOPFQUIZ_EXAMPLE_PRESET));
        QVERIFY(example.open(QIODevice::ReadOnly));
        QByteArray preset = example.readAll();
        // The file must contain exactly one LF-terminated "Fixed=0" line, the one its comment
        // tells administrators to change.
        QCOMPARE(preset.count("\nFixed=0\n"), 1);
        if (fixed) {
            preset.replace("\nFixed=0\n", "\nFixed=1\n");
        }
        InstalledProgram installation;
        const QString folder = installation.dir.path() + QStringLiteral("/system");
        QVERIFY(QDir().mkpath(folder + QStringLiteral("/Quorvane/kopfquiz")));
        QFile file(folder + QStringLiteral("/Quorvane/kopfquiz/kopfquiz.ini"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(preset), preset.size());
        file.close();
        // A single folder, so no colon list is involved.
        installation.folders.xdgConfigDirs = folder.toStdString();
        if (!userFile.isNull()) {
            installation.WriteSettings(userFile);
        }

        Rig rig(installation);
        rig.practice.Start();
        // Read as a preset, the example gives the values its rows expect.
        QCOMPARE(StoredValues(rig.practice.State(), rig.practice.LoadedPosition()), values);
    }

    // The lock is lifted by the after-sound timer and by the sound switch, so that the learner
    // who silences a long sound can go on at once.
    void whatLiftsTheLock() {
        InstalledProgram installation;
        Rig rig(installation);
        rig.practice.Start();

        // The lock is set by hand before each trigger, so every check starts locked.
        rig.practice.State().InputLocked = true;
        rig.practice.AfterSoundDelayEnded();
        QVERIFY(!rig.practice.InputLocked());
        rig.practice.State().InputLocked = true;
        rig.practice.SwitchSound(true);
        QVERIFY(!rig.practice.InputLocked());
        rig.practice.State().InputLocked = true;
        // A setting that redraws the exercise still leaves the lock in place.
        rig.practice.SwitchNegativeNumbers(true);
        QVERIFY(rig.practice.InputLocked());
    }
};

QTEST_APPLESS_MAIN(PracticeTest)
#include "PracticeTest.moc"
