#include "PracticeState.h"
#include "SaveErrorMessage.h"
#include "SettingsFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <grp.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

template <size_t N> QByteArray Bytes(const char (&text)[N]) {
    return QByteArray(text, N - 1);
}

struct RecordingReporter final : SaveErrorReporter {
    void ShowSaveError(const std::string& message) override { messages.push_back(message); }
    std::vector<std::string> messages;
};

// How the child process that saves is held back.
struct ChildLimits {
    bool unprivileged = false; // as the user nobody when run as root, which ignores permissions
    rlim_t fileSizeLimit = RLIM_INFINITY;
    rlim_t addressSpaceHeadroom = RLIM_INFINITY; // bytes beyond what the process maps already
};

// What the process has mapped now, in bytes.
rlim_t MappedBytes() {
    std::ifstream statm("/proc/self/statm");
    rlim_t pages = 0;
    statm >> pages;
    return pages * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE));
}

constexpr uid_t NobodyId = 65534;

// Runs the work in a child process and returns the text it hands back, so that dropped
// privileges and a file size limit end with the child and touch no other test.
QByteArray RunInChild(const ChildLimits& limits, const std::function<std::string()>& work) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) {
        return "<no pipe>";
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        std::string answer;
        if (limits.unprivileged && ::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(NobodyId) != 0 || ::setuid(NobodyId) != 0)) {
            answer = "<cannot drop privileges>";
        } else {
            if (limits.fileSizeLimit != RLIM_INFINITY) {
                // The signal an oversized write raises keeps its default action, which ends
                // the process: the save has to cope with it.
                const rlimit limit{limits.fileSizeLimit, limits.fileSizeLimit};
                ::setrlimit(RLIMIT_FSIZE, &limit);
            }
            if (limits.addressSpaceHeadroom != RLIM_INFINITY) {
                const rlim_t bytes = MappedBytes() + limits.addressSpaceHeadroom;
                const rlimit limit{bytes, bytes};
                ::setrlimit(RLIMIT_AS, &limit);
            }
            answer = work();
        }
        const char* data = answer.data();
        size_t left = answer.size();
        while (left > 0) {
            const ssize_t written = ::write(pipeEnds[1], data, left);
            if (written <= 0) {
                break;
            }
            data += written;
            left -= static_cast<size_t>(written);
        }
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    QByteArray answer;
    char buffer[4096];
    ssize_t count;
    while ((count = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0) {
        answer.append(buffer, count);
    }
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (child < 0 || !WIFEXITED(status)) {
        return "<child failed>";
    }
    return answer;
}

struct LoadedAndShown {
    int32_t operandRange;
    std::vector<std::string> messages;
};

// Loads the settings file and saves it again, as a run does from its start to its close.
LoadedAndShown LoadAndSave(const std::string& iniFileName) {
    PracticeState state;
    state.Paths.IniFileName = iniFileName;
    WindowPosition position;
    LoadSettings(state.Paths.IniFileName, state.Settings, position);
    RecordingReporter reporter;
    SaveSettings(state.Paths.IniFileName, state.Settings, position, reporter);
    return {state.Settings.OperandRange, reporter.messages};
}

// Every message the save showed, one per line.
std::string SaveAndReport(const std::string& iniFileName) {
    std::string shown;
    for (const std::string& message : LoadAndSave(iniFileName).messages) {
        shown += message + "\n";
    }
    return shown;
}

// The operand range the run loaded and the first message its save showed.
std::string LoadedRangeAndFirstMessage(const std::string& iniFileName) {
    const LoadedAndShown run = LoadAndSave(iniFileName);
    return "OperandRange " + std::to_string(run.operandRange) + "\n" +
           (run.messages.empty() ? std::string("<no message>") : run.messages.front());
}

void SetMode(const QString& path, mode_t mode) {
    QCOMPARE(::chmod(path.toLocal8Bit().constData(), mode), 0);
}

// Every name in a folder and the bytes of every file in it, so that a comparison shows both a
// changed file and a temporary file left behind.
QStringList Snapshot(const QString& folder) {
    QStringList entries;
    const QDir dir(folder);
    for (const QString& name :
         dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        QFile file(dir.filePath(name));
        entries << name + ": " +
                       (file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll())
                                                       : QString("<unreadable>"));
    }
    return entries;
}

const QByteArray PreviousFile = Bytes("[General]\r\nOperandRange=99\r\n; kept as it is\r\n");

} // namespace

class SaveFailureTest : public QObject {
    Q_OBJECT

private slots:
    void failureIsReportedAndChangesNothing_data() {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QByteArray>("message"); // "%s" stands for the settings file's path

        QTest::newRow("folder in the way")
            << "folder" << Bytes("Datei \"%s\" kann nicht erstellt werden. Is a directory.\n");
        QTest::newRow("missing folder")
            << "missing"
            << Bytes("Datei \"%s\" kann nicht erstellt werden. No such file or directory.\n");
        QTest::newRow("read-only file")
            << "read-only"
            << Bytes("Datei \"%s\" kann nicht erstellt werden. Permission denied.\n");
        QTest::newRow("read-only folder without the file")
            << "read-only folder, no file"
            << Bytes("Datei \"%s\" kann nicht erstellt werden. Permission denied.\n");
        QTest::newRow("read-only folder, the file rewritten in place does not fit")
            << "read-only folder, size limit" << Bytes("Stream-Schreibfehler.\n");
        QTest::newRow("unreadable file") << "unreadable"
                                         << Bytes("Datei %s kann nicht ge\xF6"
                                                  "ffnet werden. Permission denied.\n");
        QTest::newRow("file size limit") << "size limit" << Bytes("Stream-Schreibfehler.\n");
        QTest::newRow("no file size at all (ulimit -f 0)")
            << "no size" << Bytes("Stream-Schreibfehler.\n");
    }

    void failureIsReportedAndChangesNothing() {
        QFETCH(QString, setup);
        QFETCH(QByteArray, message);

        QTemporaryDir root;
        // Reachable for the unprivileged child; the folder under test sets its own rights.
        SetMode(root.path(), 0755);
        const QString folder = root.path() + "/settings";
        QVERIFY(QDir().mkdir(folder));
        SetMode(folder, 0777);
        QString iniFileName = folder + "/quiz.ini";
        ChildLimits limits;
        limits.unprivileged = true;

        QFile previous(iniFileName);
        QVERIFY(previous.open(QIODevice::WriteOnly));
        previous.write(PreviousFile);
        previous.close();
        SetMode(iniFileName, 0666);

        if (setup == "folder") {
            iniFileName = folder + "/inner";
            QVERIFY(QDir().mkdir(iniFileName));
        } else if (setup == "missing") {
            iniFileName = folder + "/missing/quiz.ini";
        } else if (setup == "read-only") {
            SetMode(iniFileName, 0444);
        } else if (setup == "read-only folder, no file") {
            QVERIFY(QFile::remove(iniFileName));
            SetMode(folder, 0555);
        } else if (setup == "read-only folder, size limit") {
            SetMode(folder, 0555);
            limits.fileSizeLimit = 100;
        } else if (setup == "unreadable") {
            SetMode(iniFileName, 0222);
        } else if (setup == "size limit") {
            limits.fileSizeLimit = 100;
        } else if (setup == "no size") {
            limits.fileSizeLimit = 0;
        }
        const QStringList before = Snapshot(folder);

        const QByteArray shown =
            RunInChild(limits, [&] { return SaveAndReport(iniFileName.toStdString()); });

        QCOMPARE(shown, QByteArray(message).replace("%s", iniFileName.toLocal8Bit()));
        SetMode(folder, 0777);
        QCOMPARE(Snapshot(folder), before);
    }

    // Without room for a temporary file the file is rewritten where it is, with the same bytes a
    // save in a writable folder gives.
    void writableFileInAReadOnlyFolderIsSaved() {
        QTemporaryDir root;
        SetMode(root.path(), 0755);
        QStringList written;
        for (const bool readOnlyFolder : {false, true}) {
            const QString folder = root.path() + (readOnlyFolder ? "/read-only" : "/writable");
            QVERIFY(QDir().mkdir(folder));
            const QString iniFileName = folder + "/quiz.ini";
            QFile file(iniFileName);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(PreviousFile);
            file.close();
            SetMode(iniFileName, 0666);
            SetMode(folder, readOnlyFolder ? 0555 : 0777);

            const QByteArray shown = RunInChild(
                {true, RLIM_INFINITY}, [&] { return SaveAndReport(iniFileName.toStdString()); });

            QCOMPARE(shown, QByteArray());
            written << Snapshot(folder);
        }
        QCOMPARE(written.size(), 2);
        QVERIFY2(
            written[0].startsWith("quiz.ini: [General]\r\nOperandRange=99\r\nResultRange=10\r\n"),
            qPrintable(written[0]));
        QCOMPARE(written[1], written[0]);
    }

    void unreadableFileStartsWithDefaultsAndIsNotOverwritten() {
        QTemporaryDir root;
        SetMode(root.path(), 0755);
        const QString iniFileName = root.path() + "/quiz.ini";
        QFile file(iniFileName);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(PreviousFile);
        file.close();
        SetMode(root.path(), 0777);
        SetMode(iniFileName, 0222);

        const QByteArray shown = RunInChild({true, RLIM_INFINITY}, [&] {
            return LoadedRangeAndFirstMessage(iniFileName.toStdString());
        });

        QCOMPARE(shown, "OperandRange 9\nDatei " + iniFileName.toLocal8Bit() +
                            " kann nicht ge\xF6"
                            "ffnet werden. Permission denied.");
        SetMode(iniFileName, 0644);
        QCOMPARE(Snapshot(root.path()),
                 QStringList("quiz.ini: " + QString::fromLatin1(PreviousFile)));
    }

    // The file system spells names in UTF-8; the message, like every text, is Windows-1252.
    // A byte that is no UTF-8 shows as "?" and leaves the rest of the path readable.
    void umlautPathShowsInTheMessage_data() {
        QTest::addColumn<QByteArray>("folder");  // as the file system spells it
        QTest::addColumn<bool>("unreadable");    // else the folder is missing, so the save fails
        QTest::addColumn<QByteArray>("message"); // "%s" stands for the temporary folder

        QTest::newRow("cannot create")
            << Bytes("umlaut_\xC3\xBC/fehlt") << false
            << Bytes("Datei \"%s/umlaut_\xFC/fehlt/quiz.ini\" kann nicht erstellt werden. No "
                     "such file or directory.\n");
        QTest::newRow("cannot open") << Bytes("umlaut_\xC3\xBC") << true
                                     << Bytes("Datei %s/umlaut_\xFC/quiz.ini kann nicht ge\xF6"
                                              "ffnet werden. Permission denied.\n");
        QTest::newRow("a byte that is no UTF-8")
            << Bytes("umlaut_\xC3\xBC/\xFF/fehlt") << false
            << Bytes("Datei \"%s/umlaut_\xFC/?/fehlt/quiz.ini\" kann nicht erstellt werden. No "
                     "such file or directory.\n");
        QTest::newRow("a character cut short")
            << Bytes("\xC3\xA4_\xE2\x82_\xC3\xB6") << true
            << Bytes("Datei %s/\xE4_??_\xF6/quiz.ini kann nicht ge\xF6"
                     "ffnet werden. Permission denied.\n");
    }

    void umlautPathShowsInTheMessage() {
        QFETCH(QByteArray, folder);
        QFETCH(bool, unreadable);
        QFETCH(QByteArray, message);

        QTemporaryDir root;
        SetMode(root.path(), 0755);
        const std::string iniFileName =
            (QFile::encodeName(root.path()) + "/" + folder + "/quiz.ini").toStdString();
        if (unreadable) {
            std::filesystem::create_directories(std::filesystem::path(iniFileName).parent_path());
            std::ofstream file(iniFileName);
            QVERIFY(file.good());
            file.close();
            QCOMPARE(::chmod(iniFileName.c_str(), 0222), 0);
        }

        const QByteArray shown =
            RunInChild({true, RLIM_INFINITY}, [&] { return SaveAndReport(iniFileName); });
        // Qt cannot name what is no UTF-8, so the folder goes before the temporary one does.
        std::filesystem::remove_all(QFile::encodeName(root.path() + "/").toStdString() +
                                    folder.left(folder.indexOf('/')).toStdString());

        QCOMPARE(shown, QByteArray(message).replace("%s", QFile::encodeName(root.path())));
    }

    // A file too big for the memory the program may have is treated like an unreadable one: the
    // run starts with the defaults and the save reports it and writes nothing.
    void fileTooBigForMemoryStartsWithDefaultsAndIsNotOverwritten() {
#if defined(__SANITIZE_ADDRESS__)
        QSKIP("AddressSanitizer maps more address space than any limit the test could set");
#endif
        QTemporaryDir root;
        const QString iniFileName = root.filePath("quiz.ini");
        QByteArray big = "[General]\r\nOperandRange=99\r\n[Other]\r\n";
        // 80 MB: more than the run may map beyond what it has, and more than the 64 MB that the
        // heap of another thread reserves and could still give it.
        big += QByteArray("a=1\r\n").repeated(16'000'000);
        QFile file(iniFileName);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(big), big.size());
        file.close();

        ChildLimits limits;
        limits.addressSpaceHeadroom = 16 << 20;
        const QByteArray shown = RunInChild(
            limits, [&] { return LoadedRangeAndFirstMessage(iniFileName.toStdString()); });

        QCOMPARE(shown, "OperandRange 9\nDatei " + iniFileName.toLocal8Bit() +
                            " kann nicht ge\xF6"
                            "ffnet werden. Cannot allocate memory.");
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll() == big);
    }

    // Short lines cost their bytes and little more: fifteen million lines of two bytes load and
    // save where three times the file's size is all the memory the run may take on.
    void shortLinesTakeNoMoreMemoryThanTheirBytes() {
#if defined(__SANITIZE_ADDRESS__)
        QSKIP("AddressSanitizer maps more address space than any limit the test could set");
#endif
        QTemporaryDir root;
        const QString iniFileName = root.filePath("quiz.ini");
        const QByteArray head = "[General]\r\nOperandRange=99\r\n";
        constexpr int LineCount = 15'000'000;
        QFile file(iniFileName);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(head + QByteArray("a\n").repeated(LineCount)),
                 head.size() + 2 * LineCount);
        file.close();

        ChildLimits limits;
        limits.addressSpaceHeadroom = 3 * static_cast<rlim_t>(file.size());
        const QByteArray shown = RunInChild(
            limits, [&] { return LoadedRangeAndFirstMessage(iniFileName.toStdString()); });

        QCOMPARE(shown, "OperandRange 99\n<no message>");
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray saved = file.readAll();
        const QByteArray written =
            "ResultRange=10\r\nAddEnabled=1\r\nSubEnabled=0\r\nMulEnabled=0\r\n"
            "DivEnabled=0\r\nNegEnabled=0\r\nSoundEnabled=1\r\n"
            "ScoresEnabled=1\r\nShowSettings=1\r\nOperatorCharMul=\xB7\r\n"
            "OperatorCharDiv=:\r\n\r\n[FormMain]\r\nLeft=24\r\nTop=24\r\n\r\n";
        QCOMPARE(saved.size(), head.size() + 3 * LineCount + written.size());
        QVERIFY(saved.startsWith(head + "a\r\na\r\n"));
        QVERIFY(saved.endsWith("a\r\na\r\n" + written));
    }

    void errorBoxTextEndsWithAFullStop_data() {
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<QByteArray>("text");

        QTest::newRow("letter") << Bytes("Stream-Schreibfehler") << Bytes("Stream-Schreibfehler.");
        QTest::newRow("full stop") << Bytes("Ende.") << Bytes("Ende.");
        QTest::newRow("blank") << Bytes("Ende ") << Bytes("Ende ");
        QTest::newRow("quote") << Bytes("\"Ende\"") << Bytes("\"Ende\"");
        QTest::newRow("minus is below the full stop") << Bytes("Ende-") << Bytes("Ende-");
        QTest::newRow("slash is above it") << Bytes("Ende/") << Bytes("Ende/.");
        QTest::newRow("high character") << Bytes("sch\xF6") << Bytes("sch\xF6.");
    }

    void errorBoxTextEndsWithAFullStop() {
        QFETCH(QByteArray, message);
        QFETCH(QByteArray, text);

        QCOMPARE(QByteArray::fromStdString(ErrorBoxText(message.toStdString())), text);
    }

    void systemTextEndsASentence_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("codeset");
        QTest::addColumn<QByteArray>("part");

        QTest::newRow("ASCII as it is")
            << Bytes("Permission denied") << Bytes("ANSI_X3.4-1968") << Bytes("Permission denied");
        QTest::newRow("trailing full stops and blanks go")
            << Bytes("Zugriff verweigert. .\r\n ") << Bytes("UTF-8") << Bytes("Zugriff verweigert");
        QTest::newRow("UTF-8 umlaut to Windows-1252")
            << Bytes("Auf dem Ger\xC3\xA4t ist kein Speicherplatz mehr verf\xC3\xBC"
                     "gbar")
            << Bytes("UTF-8")
            << Bytes("Auf dem Ger\xE4t ist kein Speicherplatz mehr verf\xFC"
                     "gbar");
        QTest::newRow("character outside Windows-1252")
            << Bytes("a \xE2\x86\x92 b") << Bytes("UTF-8") << Bytes("a -> b");
        QTest::newRow("broken UTF-8 kept")
            << Bytes("Ger\xC3t") << Bytes("UTF-8") << Bytes("Ger\xC3t");
        QTest::newRow("unknown character set kept")
            << Bytes("Ger\xE4t") << Bytes("NO-SUCH-SET") << Bytes("Ger\xE4t");
    }

    void systemTextEndsASentence() {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, codeset);
        QFETCH(QByteArray, part);

        QCOMPARE(QByteArray::fromStdString(
                     MessagePartFromSystemText(text.toStdString(), codeset.constData())),
                 part);
    }
};

QTEST_APPLESS_MAIN(SaveFailureTest)
#include "SaveFailureTest.moc"
