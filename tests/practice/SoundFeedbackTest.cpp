/*
 * Wires a SoundFeedback to fakes for the window, the after-sound delay, the player and the random
 * source, all writing to one log. For each operation it checks the order of the steps, whether the
 * input lock held at each, and which files were played. A scripted random source hands out draws
 * in a set order, so each row can trace which file each draw leads to. In these rows a correct or
 * incorrect draw that equals its set's last pick is followed by another draw; the error sound
 * takes file 0 without drawing; exit draws once, with no window step and no lock.
 */
#include "SoundFeedback.h"
#include "PracticeState.h"

#include "ScriptedRandom.h"

#include <QTest>

namespace {

// One log for the window, the player and the random source, each entry noting whether the
// input lock held at that moment, so that the order of the steps and the moment the lock is set
// can be read off together.
struct Log {
    // Stays null until the Rig constructor points it at its state; Add reads through it, so no
    // entry may be logged before then.
    const PracticeState* state = nullptr;
    QStringList entries;

    void Add(const QString& what) {
        entries << what + (state->InputLocked ? " locked" : " unlocked");
    }
};

// One object stands in for both the feedback window and the delay, so it is passed twice to
// SoundFeedback; the delay calls log as StartDelay and StopDelay to tell them apart from window
// calls.
struct FakeWindow final : FeedbackWindow, AfterSoundDelay {
    explicit FakeWindow(Log& l) : log(l) {}
    void SoundStarted() override { log.Add("SoundStarted"); }
    void SoundEnded() override { log.Add("SoundEnded"); }
    void Start() override { log.Add("StartDelay"); }
    void Stop() override { log.Add("StopDelay"); }
    Log& log;
};

struct FakePlayer final : SoundPlayer {
    explicit FakePlayer(Log& l) : log(l) {}
    void PlaySync(const std::string& path) override {
        log.Add("PlaySync(" + QString::fromStdString(path) + ")");
        // Paths are also kept without the lock suffix, so the file-choice tests can compare them
        // directly.
        played << QString::fromStdString(path);
    }
    Log& log;
    QStringList played;
};

struct LoggingRandom final : RandomSource {
    LoggingRandom(Log& l, RandomSource& s) : log(l), source(s) {}
    // Logs the bound before forwarding, so the log shows where in the sequence the draw came;
    // SeedRandom forwards without logging.
    int32_t RandomBelow(int32_t n) override {
        log.Add(QString("RandomBelow(%1)").arg(n));
        return source.RandomBelow(n);
    }
    void SeedRandom() override { source.SeedRandom(); }
    Log& log;
    RandomSource& source;
};

// Files are named folder/index.wav with the index starting at 0, and Count is set to match, so a
// count of 0 gives an empty set.
TSoundSet Set(const QString& folder, int count) {
    TSoundSet set;
    for (int i = 0; i < count; ++i) {
        set.Files.push_back(QString("%1/%2.wav").arg(folder).arg(i).toStdString());
    }
    set.Count = count;
    return set;
}

// Everything one feedback run needs, wired together as the window wires it.
struct Rig {
    // log, state and sets are declared before random, player, window and feedback, so they exist
    // when those take references to them; Settings and sets are filled in the body, after feedback
    // is built.
    Rig(bool soundEnabled, int correct, int incorrect, int exit, int error, RandomSource& source)
        : random(log, source), player(log), window(log),
          feedback(state.Settings, state.InputLocked, sets, random, player, window, window) {
        log.state = &state;
        state.Settings.SoundEnabled = soundEnabled;
        sets.CorrectSounds = Set("correct", correct);
        sets.IncorrectSounds = Set("incorrect", incorrect);
        sets.ExitSounds = Set("exit", exit);
        sets.ErrorSounds = Set("error", error);
    }

    void Run(const QString& operation) {
        if (operation == "correct") {
            feedback.PlayCorrectFeedback();
        } else if (operation == "incorrect") {
            feedback.PlayIncorrectFeedback();
        } else if (operation == "error") {
            feedback.PlayErrorFeedback();
        } else if (operation == "exit") {
            feedback.PlayExitSound();
        } else {
            QFAIL(qPrintable("unknown operation " + operation));
        }
    }

    Log log;
    PracticeState state;
    SoundSets sets;
    LoggingRandom random;
    FakePlayer player;
    FakeWindow window;
    SoundFeedback feedback;
};

} // namespace

class SoundFeedbackTest : public QObject {
    Q_OBJECT

private slots:
    void stepsOfOnePlay_data() {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<bool>("soundEnabled");
        QTest::addColumn<int>("files");
        QTest::addColumn<QList<int>>("script");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<bool>("lockedAfter");

        // In every windowed row the delay stops and the sound starts while input is still
        // unlocked, and the delay restarts and the sound ends with input locked; the middle
        // entries show the lock being set after the draw and before the play.
        const QString before = "StopDelay unlocked,SoundStarted unlocked";
        const QString after = "StartDelay locked,SoundEnded locked";
        auto steps = [&](const QString& middle) {
            return (before + "," + middle + "," + after).split(',');
        };

        QTest::newRow("correct") << "correct" << true << 3 << QList<int>{2}
                                 << steps("RandomBelow(3) unlocked,PlaySync(correct/2.wav) locked")
                                 << true;
        QTest::newRow("incorrect")
            << "incorrect" << true << 2 << QList<int>{1}
            << steps("RandomBelow(2) unlocked,PlaySync(incorrect/1.wav) locked") << true;
        QTest::newRow("correct, sound off")
            << "correct" << false << 3 << QList<int>{2} << QStringList{} << false;
        QTest::newRow("incorrect, sound off")
            << "incorrect" << false << 3 << QList<int>{2} << QStringList{} << false;
        // An empty set still runs the window steps and sets the lock, but makes no draw and plays
        // nothing.
        QTest::newRow("correct, set empty")
            << "correct" << true << 0 << QList<int>{} << (before + "," + after).split(',') << true;
        QTest::newRow("error plays the first file")
            << "error" << true << 3 << QList<int>{} << steps("PlaySync(error/0.wav) locked")
            << true;
        // The error sound ignores the sound switch: file 0 plays, with the lock set, even when
        // sound is off.
        QTest::newRow("error, sound off") << "error" << false << 2 << QList<int>{}
                                          << steps("PlaySync(error/0.wav) locked") << true;
        QTest::newRow("error, set empty, sound off")
            << "error" << false << 0 << QList<int>{} << (before + "," + after).split(',') << true;
        QTest::newRow("exit: no window steps, no lock")
            << "exit" << true << 3 << QList<int>{0}
            << QStringList{"RandomBelow(3) unlocked", "PlaySync(exit/0.wav) unlocked"} << false;
        QTest::newRow("exit, sound off")
            << "exit" << false << 3 << QList<int>{0} << QStringList{} << false;
        QTest::newRow("exit, set empty")
            << "exit" << true << 0 << QList<int>{} << QStringList{} << false;
    }

    void stepsOfOnePlay() {
        QFETCH(QString, operation);
        QFETCH(bool, soundEnabled);
        QFETCH(int, files);
        QFETCH(QList<int>, script);
        QFETCH(QStringList, steps);
        QFETCH(bool, lockedAfter);

        ScriptedRandom source;
        for (int value : script) {
            source.Push({value});
        }
        // All four sets get the same count, so one files column serves whichever operation the row
        // runs.
        Rig rig(soundEnabled, files, files, files, files, source);

        rig.Run(operation);

        QCOMPARE(rig.log.entries, steps);
        QCOMPARE(rig.state.InputLocked, lockedAfter);
    }

    void whichFilesArePlayed_data() {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<int>("files");
        QTest::addColumn<QList<int>>("script");
        QTest::addColumn<int>("plays");
        QTest::addColumn<QStringList>("played");

        // Trace with the last pick starting at 0: draw 0 repeats it, so 1 plays; 1 repeats, so 0
        // plays; 0 repeats, so 1 plays; 1 and 1 repeat, so 0 plays. That makes nine draws in all.
        QTest::newRow("two files alternate, the second first")
            << "correct" << 2 << QList<int>{0, 1, 1, 0, 0, 1, 1, 1, 0} << 4
            << QStringList{"correct/1.wav", "correct/0.wav", "correct/1.wav", "correct/0.wav"};
        QTest::newRow("the first draw avoids the first file")
            << "incorrect" << 3 << QList<int>{0, 0, 2} << 1 << QStringList{"incorrect/2.wav"};
        // Draws per play: 1; then 1, 1, 2; then 2, 0; then 0, 1. These are the eight scripted
        // values.
        QTest::newRow("never the previous file again")
            << "correct" << 3 << QList<int>{1, 1, 1, 2, 2, 0, 0, 1} << 4
            << QStringList{"correct/1.wav", "correct/2.wav", "correct/0.wav", "correct/1.wav"};
        // With a single file, that file plays each time with no draw at all, so the script stays
        // empty.
        QTest::newRow("one file every time")
            << "incorrect" << 1 << QList<int>{} << 3
            << QStringList{"incorrect/0.wav", "incorrect/0.wav", "incorrect/0.wav"};
        // The scripted 1 and 2 are never drawn, since the error sound takes file 0 without a draw.
        QTest::newRow("error: always the first of several")
            << "error" << 3 << QList<int>{1, 2} << 3
            << QStringList{"error/0.wav", "error/0.wav", "error/0.wav"};
        QTest::newRow("exit repeats freely")
            << "exit" << 3 << QList<int>{2, 2, 0} << 3
            << QStringList{"exit/2.wav", "exit/2.wav", "exit/0.wav"};
    }

    void whichFilesArePlayed() {
        QFETCH(QString, operation);
        QFETCH(int, files);
        QFETCH(QList<int>, script);
        QFETCH(int, plays);
        QFETCH(QStringList, played);

        ScriptedRandom source;
        for (int value : script) {
            source.Push({value});
        }
        Rig rig(true, files, files, files, files, source);

        for (int i = 0; i < plays; ++i) {
            rig.Run(operation);
        }

        QCOMPARE(rig.player.played, played);
        // Every draw must be bounded by the set's file count; a row with no draws passes this loop
        // trivially.
        for (int32_t bound : source.requestedBounds) {
            QCOMPARE(bound, files);
        }
    }

    // With two files and no play repeating the last pick, the order is forced to 1, 0, 1 and so
    // on, whatever the seeded source returns.
    void twoFilesAlternateWhateverTheDraws() {
        SystemRandom source;
        source.SeedRandom();
        Rig rig(true, 2, 2, 0, 0, source);

        for (int i = 0; i < 6; ++i) {
            rig.Run("correct");
        }

        const QStringList alternating{"correct/1.wav", "correct/0.wav", "correct/1.wav",
                                      "correct/0.wav", "correct/1.wav", "correct/0.wav"};
        QCOMPARE(rig.player.played, alternating);
    }

    void correctAndIncorrectAvoidTheirOwnLastPick() {
        // Correct draws 1. Incorrect draws 0, equal to its own last pick, then 1. Correct draws 1,
        // equal to its own last pick, then 0. That makes five draws, and each set keeps its own
        // last index.
        ScriptedRandom source{1, 0, 1, 1, 0};
        Rig rig(true, 2, 2, 0, 0, source);

        rig.Run("correct");
        rig.Run("incorrect");
        rig.Run("correct");

        QCOMPARE(rig.player.played,
                 (QStringList{"correct/1.wav", "incorrect/1.wav", "correct/0.wav"}));
        QCOMPARE(rig.sets.CorrectSounds.LastIndex, 0);
        QCOMPARE(rig.sets.IncorrectSounds.LastIndex, 1);
    }
};

QTEST_APPLESS_MAIN(SoundFeedbackTest)
#include "SoundFeedbackTest.moc"
