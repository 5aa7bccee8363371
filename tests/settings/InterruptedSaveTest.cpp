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

struct IgnoringReporter final : SaveErrorReporter {
    void ShowSaveError(const std::string&) override {}
};

void Save(const QString& iniFileName) {
    PracticeState state;
    state.IniFileName = iniFileName.toStdString();
    WindowPosition position;
    LoadSettings(state, position);
    IgnoringReporter reporter;
    SaveSettings(state, position, reporter);
}

int LoadedOperandRange(const QString& iniFileName) {
    PracticeState state;
    state.IniFileName = iniFileName.toStdString();
    WindowPosition position;
    LoadSettings(state, position);
    return state.OperandRange;
}

QStringList Names(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

// A settings file with many entries of another program, so that every save takes a while and
// a kill lands in the middle of one.
QByteArray BigSettings() {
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
            if (child == 0) {
                for (;;) {
                    Save(iniFileName);
                }
            }
            random = random * 1103515245u + 12345u;
            ::usleep(2000 + (random >> 16) % 30000);
            ::kill(child, SIGKILL);
            int status = 0;
            QCOMPARE(::waitpid(child, &status, 0), child);
            QVERIFY(WIFSIGNALED(status));
        }
        QCOMPARE(LoadedOperandRange(iniFileName), 99);

        Save(iniFileName);

        QCOMPARE(Names(folder.path()), QStringList("quiz.ini"));
        QCOMPARE(LoadedOperandRange(iniFileName), 99);
    }

    void clearsAwayOnlyLeftoversOfKilledSaves_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("stillWritten"); // another instance holds it locked
        QTest::addColumn<bool>("removed");

        QTest::newRow("left by a killed save") << ".quiz.ini.4242-0.tmp" << false << true;
        QTest::newRow("another instance still writes it")
            << ".quiz.ini.4242-0.tmp" << true << false;
        QTest::newRow("not a name of ours") << ".quiz.ini.backup.tmp" << false << false;
        QTest::newRow("no leading dot") << "quiz.ini.4242-0.tmp" << false << false;
        QTest::newRow("another settings file's") << ".other.ini.4242-0.tmp" << false << false;
    }

    void clearsAwayOnlyLeftoversOfKilledSaves() {
        QFETCH(QString, name);
        QFETCH(bool, stillWritten);
        QFETCH(bool, removed);

        QTemporaryDir folder;
        const QString leftover = folder.filePath(name);
        const int fd =
            ::open(QFile::encodeName(leftover).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        QVERIFY(fd >= 0);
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
