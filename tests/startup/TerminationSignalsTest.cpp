#include "TerminationSignals.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTest>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// What a child process that gets the signal answers when it is still alive afterwards.
constexpr int SignalledCode = 0;
constexpr int NotSignalledCode = 2;

// In the child: the program's signal handling set up, the signal raised before or after it is
// handed to the event loop, and then the loop run until Signalled comes.
int SignalInChild(int signal, bool handedToLoop) {
    TerminationSignals termination;
    bool signalled = false;
    QObject::connect(&termination, &TerminationSignals::Signalled,
                     [&signalled] { signalled = true; });
    if (handedToLoop) {
        termination.HandToEventLoop();
    }
    ::raise(signal);
    const QDeadlineTimer deadline(5000);
    while (!signalled && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    }
    return signalled ? SignalledCode : NotSignalledCode;
}

} // namespace

class TerminationSignalsTest : public QObject {
    Q_OBJECT

private slots:
    void endsTheProcessUntilTheLoopTakesOver_data() {
        QTest::addColumn<int>("signal");
        QTest::addColumn<bool>("handedToLoop");

        QTest::newRow("SIGTERM while the window is built") << int(SIGTERM) << false;
        QTest::newRow("SIGINT while the window is built") << int(SIGINT) << false;
        QTest::newRow("SIGHUP while the window is built") << int(SIGHUP) << false;
        QTest::newRow("SIGTERM once the window is shown") << int(SIGTERM) << true;
        QTest::newRow("SIGINT once the window is shown") << int(SIGINT) << true;
        QTest::newRow("SIGHUP once the window is shown") << int(SIGHUP) << true;
    }

    // Until the event loop is about to run, nobody would read what the handler leaves for it,
    // and the learner has changed nothing yet: the signal ends the process as if it were not
    // caught. From then on it closes the window through the loop, which saves the settings.
    void endsTheProcessUntilTheLoopTakesOver() {
        QFETCH(int, signal);
        QFETCH(bool, handedToLoop);

        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            ::_exit(SignalInChild(signal, handedToLoop));
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);

        if (handedToLoop) {
            QVERIFY2(WIFEXITED(status), "the signal ended the process");
            QCOMPARE(WEXITSTATUS(status), SignalledCode);
        } else {
            QVERIFY2(WIFSIGNALED(status), "the process outlived the signal");
            QCOMPARE(WTERMSIG(status), signal);
        }
    }
};

QTEST_GUILESS_MAIN(TerminationSignalsTest)
#include "TerminationSignalsTest.moc"
