/*
 * Checks how sound files are gathered from folders. It tests the extension rule alone, then
 * CollectSoundFiles over a temporary folder holding one crafted entry, then CollectSoundSets over
 * four kind folders under a program folder and an optional user folder. Helpers build each kind of
 * entry with POSIX calls, turn a set's std::string paths into a QStringList for readable
 * comparisons, and read the folder's unsorted listing order. Each collecting test builds its
 * folders first, then collects, then checks both Files and Count.
 */
#include "SoundSet.h"
#include "PracticeState.h"

#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// The kinds of folder entries a sound folder may hold.
enum class Entry {
    File,
    ReadOnlyFile,
    Folder,
    Socket,
    Fifo,
    LinkToFile,
    LinkToFolder,
    BrokenLink,
    LinkToDevice
};

// Creates a small non-empty file. A failing QVERIFY here returns only from this helper, so
// entryKinds checks QTest::currentTestFailed() afterwards.
void WriteFile(const QString& path) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("RIFF");
}

// A bound Unix socket leaves its file behind in the folder; the descriptor is closed at once.
void MakeSocket(const QString& path) {
    const QByteArray bytes = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path must hold the path plus a terminating NUL, which the zeroed address already
    // supplies. A long temporary path would not fit, so the size is checked before copying.
    QVERIFY(static_cast<size_t>(bytes.size()) < sizeof(address.sun_path));
    std::copy(bytes.begin(), bytes.end(), address.sun_path);
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    QVERIFY(fd >= 0);
    const int bound = bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
    // The descriptor is closed before the result is checked, so a failed bind does not leave it
    // open.
    close(fd);
    QCOMPARE(bound, 0);
}

// The path is folder + name, so the folder must end with a slash.
void MakeEntry(const QString& folder, const QString& name, Entry kind) {
    const QString path = folder + name;
    const QByteArray native = QFile::encodeName(path);
    switch (kind) {
    case Entry::File:
        WriteFile(path);
        break;
    case Entry::ReadOnlyFile:
        WriteFile(path);
        // 0444 removes write permission but keeps the file readable; the row expects it to be
        // taken.
        QCOMPARE(chmod(native.constData(), 0444), 0);
        break;
    case Entry::Folder:
        QCOMPARE(mkdir(native.constData(), 0755), 0);
        break;
    case Entry::Socket:
        MakeSocket(path);
        break;
    case Entry::Fifo:
        QCOMPARE(mkfifo(native.constData(), 0644), 0);
        break;
    // The link is relative, so it resolves against the folder holding it. The target's name has no
    // extension, so it is never taken itself and the expected list holds only the link.
    case Entry::LinkToFile:
        WriteFile(folder + "target");
        QCOMPARE(symlink("target", native.constData()), 0);
        break;
    case Entry::LinkToFolder:
        QCOMPARE(mkdir(QFile::encodeName(folder + "target").constData(), 0755), 0);
        QCOMPARE(symlink("target", native.constData()), 0);
        break;
    case Entry::BrokenLink:
        // Nothing named nowhere exists, so the link resolves to nothing.
        QCOMPARE(symlink("nowhere", native.constData()), 0);
        break;
    case Entry::LinkToDevice:
        // An absolute link to a character device: the path resolves, but not to a regular file.
        QCOMPARE(symlink("/dev/null", native.constData()), 0);
        break;
    }
}

// Copies the set's paths in order into Qt strings, so QCOMPARE can print both lists on a mismatch.
QStringList Files(const TSoundSet& set) {
    QStringList files;
    for (const auto& file : set.Files) {
        files << QString::fromStdString(file);
    }
    return files;
}

// The order in which the file system itself lists the folder, narrowed to the given names.
QStringList RawListingOrder(const QString& folder, const QStringList& names) {
    QStringList ordered;
    // QDirIterator applies no sorting, so entries come in the order the file system returns them.
    // Hidden and system entries are included so that no name is skipped.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        if (names.contains(it.fileName())) {
            ordered << folder + it.fileName();
        }
    }
    return ordered;
}

} // namespace

// Registers Entry with the meta-type system so it can serve as a test-data column; the macro must
// stand outside the anonymous namespace.
Q_DECLARE_METATYPE(Entry)

class SoundSetTest : public QObject {
    Q_OBJECT

private slots:
    // Each row is a file name and whether the extension rule accepts it. Per the rows, only the
    // text after the last dot counts and case is ignored. Short leading pieces of wav or mp3 such
    // as w, wa and mp pass, and so does an empty piece after a lone dot. Longer or other
    // extensions such as wave, ogg and av fail, and a name without a dot fails.
    void extensionRule_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("taken");

        QTest::newRow("wav in capitals") << "A.WAV" << true;
        QTest::newRow("mp3 in mixed case") << "b.Mp3" << true;
        QTest::newRow("wave is longer than a piece") << "c.wave" << false;
        QTest::newRow("no dot") << "d" << false;
        QTest::newRow("wa is a piece") << "e.wa" << true;
        QTest::newRow("mp is a piece") << "f.mp" << true;
        QTest::newRow("ogg") << "g.ogg" << false;
        QTest::newRow("lone dot") << "h." << true;
        QTest::newRow("w") << "i.w" << true;
        QTest::newRow("m") << "j.M" << true;
        QTest::newRow("mp4") << "k.mp4" << false;
        QTest::newRow("wma") << "l.wma" << false;
        QTest::newRow("mid") << "m.mid" << false;
        QTest::newRow("only the last dot counts") << "n.wav.txt" << false;
        QTest::newRow("an earlier dot does not matter") << "o.txt.mp3" << true;
        QTest::newRow("dot-file named .wav") << ".wav" << true;
        QTest::newRow("piece across the blank") << "p.wav " << true;
        QTest::newRow("not a piece: av") << "q.av" << false;
        QTest::newRow("empty name") << "" << false;
    }

    void extensionRule() {
        QFETCH(QString, name);
        QFETCH(bool, taken);

        // toLatin1 is enough because every name in the rows is plain ASCII.
        QCOMPARE(HasSoundFileExtension(name.toLatin1().toStdString()), taken);
    }

    // Each row puts one entry of the given kind into an empty folder. Only regular files and links
    // that end at a regular file are expected, whatever their permissions or a leading dot.
    void entryKinds_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<Entry>("kind");
        QTest::addColumn<bool>("taken");

        QTest::newRow("regular file") << "a.wav" << Entry::File << true;
        QTest::newRow("hidden dot-file") << ".hidden.wav" << Entry::File << true;
        QTest::newRow("read-only file") << "locked.wav" << Entry::ReadOnlyFile << true;
        QTest::newRow("folder") << "h.wav" << Entry::Folder << false;
        QTest::newRow("socket") << "s.wav" << Entry::Socket << false;
        QTest::newRow("FIFO") << "f.mp3" << Entry::Fifo << false;
        QTest::newRow("link to a file") << "l.wav" << Entry::LinkToFile << true;
        QTest::newRow("link to a folder") << "l.wav" << Entry::LinkToFolder << false;
        QTest::newRow("broken link") << "b.wav" << Entry::BrokenLink << false;
        QTest::newRow("link to a device") << "d.wav" << Entry::LinkToDevice << false;
    }

    void entryKinds() {
        QFETCH(QString, name);
        QFETCH(Entry, kind);
        QFETCH(bool, taken);

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // Taken rows expect exactly folder + name, so the folder is built with its trailing slash
        // the same way it is handed to CollectSoundFiles.
        const QString folder = dir.path() + "/";
        MakeEntry(folder, name, kind);
        // MakeEntry's checks return only from MakeEntry. Stopping here keeps a failed setup from
        // being reported as a collection mismatch.
        if (QTest::currentTestFailed()) {
            return;
        }

        TSoundSet set;
        CollectSoundFiles(set, folder.toStdString());

        // Taken rows expect one full path and the others an empty list; Count must agree with the
        // list length.
        QCOMPARE(Files(set), taken ? QStringList{folder + name} : QStringList{});
        QCOMPARE(set.Count, taken ? 1 : 0);
    }

    // Of the seven files, four have accepted names; the folder h.wav is rejected despite its
    // extension.
    void mixedFolderKeepsListingOrder() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString folder = dir.path() + "/";
        // Created out of alphabetical order, so that neither creation order nor sorting
        // happens to give the listing order.
        for (const char* name : {"f.mp", "g.ogg", "A.WAV", "d", "e.wa", "c.wave", "b.Mp3"}) {
            MakeEntry(folder, name, Entry::File);
        }
        MakeEntry(folder, "h.wav", Entry::Folder);

        TSoundSet set;
        CollectSoundFiles(set, folder.toStdString());

        // The expected order is the raw listing, so the collector must keep the listing order and
        // not sort. g.ogg, d, c.wave and the folder drop out.
        QCOMPARE(Files(set), RawListingOrder(folder, {"A.WAV", "b.Mp3", "e.wa", "f.mp"}));
        QCOMPARE(set.Count, 4);
    }

    void collectingReplacesWhatWasThere() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        TSoundSet set;
        // Stale contents show that collecting clears both Files and Count before filling them.
        set.Files = {"stale.wav", "older.wav"};
        set.Count = 2;

        // A missing folder is no error: the set just ends up empty.
        CollectSoundFiles(set, (dir.path() + "/missing/").toStdString());

        QCOMPARE(Files(set), QStringList{});
        QCOMPARE(set.Count, 0);
    }

    // Each row names which kind folders get one sound file, SoundEnabled before collecting, and
    // the expected return value and setting afterwards. Per the rows, sound is available exactly
    // when Correct and Incorrect both have a file, and Exit and Error do not affect it. When sound
    // is unavailable the setting is switched off, and a setting that starts off stays off.
    void availability_data() {
        QTest::addColumn<QStringList>("filledFolders");
        QTest::addColumn<bool>("soundEnabled");
        QTest::addColumn<bool>("available");
        QTest::addColumn<bool>("enabledAfter");

        const QStringList all{"Correct", "Incorrect", "Exit", "Error"};
        QTest::newRow("no sound folders") << QStringList{} << true << false << false;
        QTest::newRow("all four, sound on") << all << true << true << true;
        QTest::newRow("all four, sound off stays off") << all << false << true << false;
        QTest::newRow("correct and incorrect suffice")
            << QStringList{"Correct", "Incorrect"} << true << true << true;
        QTest::newRow("incorrect missing")
            << QStringList{"Correct", "Exit", "Error"} << true << false << false;
        QTest::newRow("correct missing")
            << QStringList{"Incorrect", "Exit", "Error"} << true << false << false;
    }

    void availability() {
        QFETCH(QStringList, filledFolders);
        QFETCH(bool, soundEnabled);
        QFETCH(bool, available);
        QFETCH(bool, enabledAfter);

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString exeDir = dir.path() + "/";
        for (const QString& folder : filledFolders) {
            // mkpath creates SoundFiles and the kind folder together. Each file is named after its
            // kind in lower case, e.g. SoundFiles/Exit/exit.wav.
            QVERIFY(QDir().mkpath(exeDir + "SoundFiles/" + folder));
            WriteFile(exeDir + "SoundFiles/" + folder + "/" + folder.toLower() + ".wav");
        }
        PracticeState state;
        state.Paths.ExeDir = exeDir.toStdString();
        state.Settings.SoundEnabled = soundEnabled;
        SoundSets sets;

        // The user folder is empty, so only the program's folders supply sounds.
        state.SoundAvailable = CollectSoundSets(sets, state.Settings, state.Paths.ExeDir, {});

        QCOMPARE(state.SoundAvailable, available);
        QCOMPARE(state.Settings.SoundEnabled, enabledAfter);
        const std::pair<const char*, const TSoundSet*> expected[] = {
            {"Correct", &sets.CorrectSounds},
            {"Incorrect", &sets.IncorrectSounds},
            {"Exit", &sets.ExitSounds},
            {"Error", &sets.ErrorSounds}};
        // A kind without a folder must come back empty rather than borrow another kind's files.
        for (const auto& [folder, set] : expected) {
            const QString name = folder;
            const QStringList files =
                filledFolders.contains(name)
                    ? QStringList{exeDir + "SoundFiles/" + name + "/" + name.toLower() + ".wav"}
                    : QStringList{};
            QCOMPARE(Files(*set), files);
        }
    }

    // Each kind comes whole from one folder: the user's when it holds a sound file, else the
    // program's.
    void userFoldersReplaceKindByKind_data() {
        QTest::addColumn<QStringList>("program");     // kinds with a sound beside the program
        QTest::addColumn<QStringList>("user");        // kinds with a sound in the user's folder
        QTest::addColumn<QStringList>("userWithout"); // user's folders without a sound file
        QTest::addColumn<QStringList>("fromUser");    // kinds expected from the user's folder
        QTest::addColumn<bool>("available");

        const QStringList all{"Correct", "Incorrect", "Exit", "Error"};
        QTest::newRow("user's folders only")
            << QStringList{} << all << QStringList{} << all << true;
        QTest::newRow("program's folders only")
            << all << QStringList{} << QStringList{} << QStringList{} << true;
        QTest::newRow("both: the user's win, nothing is mixed")
            << all << all << QStringList{} << all << true;
        QTest::newRow("user's Correct only, the rest the program's")
            << all << QStringList{"Correct"} << QStringList{} << QStringList{"Correct"} << true;
        QTest::newRow("user's Error over the program's first Error file")
            << all << QStringList{"Error"} << QStringList{} << QStringList{"Error"} << true;
        QTest::newRow("user's empty folders give the program's")
            << all << QStringList{} << all << QStringList{} << true;
        QTest::newRow("user's Correct and program's Incorrect make sound available")
            << QStringList{"Incorrect"} << QStringList{"Correct"} << QStringList{}
            << QStringList{"Correct"} << true;
        QTest::newRow("user's Correct alone is not enough")
            << QStringList{"Exit"} << QStringList{"Correct"} << QStringList{"Incorrect"}
            << QStringList{"Correct"} << false;
    }

    void userFoldersReplaceKindByKind() {
        QFETCH(QStringList, program);
        QFETCH(QStringList, user);
        QFETCH(QStringList, userWithout);
        QFETCH(QStringList, fromUser);
        QFETCH(bool, available);

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The program folder and the user folder are siblings under one temporary root, so neither
        // can be reached through the other.
        const QString exeDir = dir.path() + "/app/";
        const QString userDir = dir.path() + "/data/kopfquiz/";
        // Both roots share one layout, so the expected path alone shows which root a kind came
        // from.
        const auto soundFile = [](const QString& root, const QString& kind) {
            return root + "SoundFiles/" + kind + "/" + kind.toLower() + ".wav";
        };
        for (const QString& kind : program) {
            QVERIFY(QDir().mkpath(exeDir + "SoundFiles/" + kind));
            WriteFile(soundFile(exeDir, kind));
        }
        for (const QString& kind : user) {
            QVERIFY(QDir().mkpath(userDir + "SoundFiles/" + kind));
            WriteFile(soundFile(userDir, kind));
        }
        // Neither a file of another kind nor a folder named like a sound is a sound file.
        for (const QString& kind : userWithout) {
            const QString folder = userDir + "SoundFiles/" + kind + "/";
            // mkpath makes inner.wav a folder, and notes.txt has no sound extension, so this kind
            // folder exists but holds no sound file.
            QVERIFY(QDir().mkpath(folder + "inner.wav"));
            WriteFile(folder + "notes.txt");
        }
        PracticeState state;
        state.Paths.ExeDir = exeDir.toStdString();
        state.Settings.SoundEnabled = true;
        SoundSets sets;

        state.SoundAvailable =
            CollectSoundSets(sets, state.Settings, state.Paths.ExeDir, userDir.toStdString());

        QCOMPARE(state.SoundAvailable, available);
        // SoundEnabled starts on, so afterwards it must equal the availability.
        QCOMPARE(state.Settings.SoundEnabled, available);
        const std::pair<QString, const TSoundSet*> kinds[] = {{"Correct", &sets.CorrectSounds},
                                                              {"Incorrect", &sets.IncorrectSounds},
                                                              {"Exit", &sets.ExitSounds},
                                                              {"Error", &sets.ErrorSounds}};
        // Per kind, the expected source is the user's file when fromUser lists it, else the
        // program's file when one exists, else nothing. In the last row Incorrect has only an
        // empty user folder and no program file, so Incorrect is empty and sound is unavailable.
        for (const auto& [kind, set] : kinds) {
            QStringList expected;
            if (fromUser.contains(kind)) {
                expected << soundFile(userDir, kind);
            } else if (program.contains(kind)) {
                expected << soundFile(exeDir, kind);
            }
            QCOMPARE(Files(*set), expected);
            // Comparing Count with the list size catches a Count left over from before collecting.
            QCOMPARE(set->Count, expected.size());
        }
    }

    // Per the rows, a known data home gets the program's own folder name and a trailing slash
    // appended. An empty data home gives an empty result, so no user folder is searched and
    // nothing falls back to a path relative to the working folder.
    void userSoundDirBelowTheDataHome_data() {
        QTest::addColumn<QString>("dataHome");
        QTest::addColumn<QString>("userDir");

        QTest::newRow("known") << "/home/u/.local/share"
                               << "/home/u/.local/share/kopfquiz/";
        QTest::newRow("unknown: no user folders, not the working folder") << ""
                                                                          << "";
    }

    void userSoundDirBelowTheDataHome() {
        QFETCH(QString, dataHome);
        QFETCH(QString, userDir);

        QCOMPARE(QString::fromStdString(UserSoundDir(dataHome.toStdString())), userDir);
    }
};

// Runs the slots without creating an application object; none of these tests needs one.
QTEST_APPLESS_MAIN(SoundSetTest)
#include "SoundSetTest.moc"
