/*
 * Checks that saving settings survives being killed part-way and that a later save clears away
 * only the temporary files a killed save left behind. The first test fills a settings file with a
 * large foreign section, forks children that save in a loop, and kills each after a varying delay.
 * It then checks that the file still loads and that one more save leaves only the settings file.
 * The second, data-driven test plants one candidate leftover with a chosen name, content, owner
 * and lock, runs a single save, and checks whether the leftover is gone. Save and
 * LoadedOperandRange each build a fresh PracticeState, so nothing carries over between calls.
 */
#include "PracticeState.h"
#include "SettingsFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Drops every message, so these tests judge a save only by what ends up in the folder.
struct IgnoringReporter final : SaveErrorReporter {
    void ShowSaveError(const std::string&) override {}
};

void Save(const QString& iniFileName) {
    PracticeState state;
    state.Paths.IniFileName = iniFileName.toStdString();
    WindowPosition position;
    LoadSettings(state.Paths.IniFileName, state.Settings, position);
    IgnoringReporter reporter;
    SaveSettings(state.Paths.IniFileName, state.Settings, position, reporter);
}

int LoadedOperandRange(const QString& iniFileName) {
    PracticeState state;
    state.Paths.IniFileName = iniFileName.toStdString();
    WindowPosition position;
    LoadSettings(state.Paths.IniFileName, state.Settings, position);
    return state.Settings.OperandRange;
}

// Hidden entries are included because leftover temporaries start with a dot, and "." and ".." are
// excluded so a clean folder yields exactly one name.
QStringList Names(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

// A settings file with many entries of another program, so that every save takes a while and
// a kill lands in the middle of one.
QByteArray BigSettings() {
    // OperandRange=99 is the value the checks after the kills expect to load back.
    QByteArray bytes = "[General]\r\nOperandRange=99\r\n\r\n[Other]\r\n";
    for (int i = 0; i < 100000; ++i) {
        bytes += "Key" + QByteArray::number(i) + "=some value of another program\r\n";
    }
    return bytes;
}

} // namespace

class InterruptedSaveTest : public QObject {
    Q_OBJECT

private slots:
    void interruptedSavesLeaveNoTemporaryFile() {
        QTemporaryDir folder;
        const QString iniFileName = folder.filePath("quiz.ini");
        QFile file(iniFileName);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(BigSettings());
        file.close();

        uint32_t random = 2024;
        for (int run = 0; run < 100; ++run) {
            const pid_t child = ::fork();
            QVERIFY(child >= 0);
            // The child only leaves this loop by being killed, so it never returns into the test
            // framework.
            if (child == 0) {
                for (;;) {
                    Save(iniFileName);
                }
            }
            // Advances a fixed-seed linear congruential generator; the delay lies between 2000 and
            // 31999 microseconds, so kills land at varied points of a save.
            random = random * 1103515245u + 12345u;
            ::usleep(2000 + (random >> 16) % 30000);
            ::kill(child, SIGKILL);
            int status = 0;
            QCOMPARE(::waitpid(child, &status, 0), child);
            // Confirms the child ended by the signal rather than by exiting on its own.
            QVERIFY(WIFSIGNALED(status));
        }
        // Even after 100 kills, the file still parses to the value it started with, so no kill
        // left it truncated.
        QCOMPARE(LoadedOperandRange(iniFileName), 99);

        // This uninterrupted save must clear any temporaries the killed saves left, leaving only
        // quiz.ini in the folder.
        Save(iniFileName);

        QCOMPARE(Names(folder.path()), QStringList("quiz.ini"));
        QCOMPARE(LoadedOperandRange(iniFileName), 99);
    }

    void clearsAwayOnlyLeftoversOfKilledSaves_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("ofAnotherUser");
        QTest::addColumn<bool>("stillWritten"); // another instance holds it locked
        QTest::addColumn<bool>("removed");

        // Each row varies one feature of this name or its file; only the first two rows expect
        // removal.
        const QString ours = ".quiz.ini.kopfquiz-save-4242-0.tmp";
        const QByteArray settings = "[General]\r\nOperandRange=99\r\n";
        QTest::newRow("left by a killed save before it wrote")
            << ours << QByteArray() << false << false << true;
        QTest::newRow("left by a killed save half-way")
            << ours << settings.left(15) << false << false << true;
        QTest::newRow("another instance still writes it")
            << ours << settings << false << true << false;
        QTest::newRow("another user's") << ours << settings << true << false << false;
        QTest::newRow("not what a save writes")
            << ours << QByteArray("notes") << false << false << false;
        QTest::newRow("the user's own file of a temporary's name without the tag")
            << ".quiz.ini.4242-0.tmp" << settings << false << false << false;
        QTest::newRow("not a name of ours")
            << ".quiz.ini.kopfquiz-save-backup.tmp" << settings << false << false << false;
        QTest::newRow("no leading dot")
            << "quiz.ini.kopfquiz-save-4242-0.tmp" << settings << false << false << false;
        QTest::newRow("another settings file's")
            << ".other.ini.kopfquiz-save-4242-0.tmp" << settings << false << false << false;
    }

    void clearsAwayOnlyLeftoversOfKilledSaves() {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(bool, ofAnotherUser);
        QFETCH(bool, stillWritten);
        QFETCH(bool, removed);
        // Handing the file to uid 65534 with fchown needs root, so the row is skipped otherwise.
        if (ofAnotherUser && ::geteuid() != 0) {
            QSKIP("giving a file to another user takes root");
        }

        QTemporaryDir folder;
        const QString leftover = folder.filePath(name);
        const int fd =
            ::open(QFile::encodeName(leftover).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        QVERIFY(fd >= 0);
        QCOMPARE(::write(fd, content.constData(), static_cast<size_t>(content.size())),
                 static_cast<ssize_t>(content.size()));
        if (ofAnotherUser) {
            QCOMPARE(::fchown(fd, 65534, 65534), 0);
        }
        // The lock is held on the still-open descriptor across the save and released only
        // afterwards, as another running instance would hold it.
        if (stillWritten) {
            QCOMPARE(::flock(fd, LOCK_EX | LOCK_NB), 0);
        } else {
            ::close(fd);
        }

        Save(folder.filePath("quiz.ini"));
        if (stillWritten) {
            ::close(fd);
        }

        QCOMPARE(QFile::exists(leftover), !removed);
        QVERIFY(QFile::exists(folder.filePath("quiz.ini")));
    }
};

QTEST_APPLESS_MAIN(InterruptedSaveTest)
#include "InterruptedSaveTest.moc"
