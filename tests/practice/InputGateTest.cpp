#include "Practice.h"

#include "InstalledProgram.h"
#include "RecordingWindowLog.h"

#include <QDir>
#include <QTest>

#include <functional>

namespace {

// A started practice with a sound in every set, so that every Enter plays one.
struct Rig {
    Rig()
        : practice(PracticeServices{installation.ExeFileName().toStdString(), random, window,
                                    installation.folders, window, true},
                   window) {
        installation.AddCorrectAndIncorrectSounds();
        installation.AddSound("Error", "oops.wav");
        installation.AddSound("Exit", "bye.wav");
        practice.Start();
        window.Log.clear();
    }

    // An Enter in the empty field: the error sound plays, during runs while it plays.
    void EnterWithoutAnswer(const std::function<void()>& during = {}) {
        window.WhilePlaying = during;
        char key = KeyEnter;
        practice.EditResultOnKeyPress(key);
        window.WhilePlaying = nullptr;
    }

    // A close whose save fails: during runs while the error box is open.
    InputAnswer CloseWithFailingSave(const std::function<void()>& during) {
        // A folder where the file should be: no save can replace it.
        QDir().mkpath(installation.IniFileName());
        window.WhileErrorBox = during;
        return practice.Close({10, 20});
    }

    InstalledProgram installation;
    SystemRandom random;
    RecordingWindow window;
    Practice practice;
};

// Every kind of input, in the order of the rows' answer letters.
constexpr LearnerInput Inputs[] = {
    LearnerInput::FieldKey,    LearnerInput::FieldText,    LearnerInput::OtherKey,
    LearnerInput::Click,       LearnerInput::OtherPointer, LearnerInput::KeypadPress,
    LearnerInput::SettingsKey, LearnerInput::CloseRequest, LearnerInput::TerminationSignal,
};

QString Letter(InputAnswer answer) {
    switch (answer) {
    case InputAnswer::Acted:
        return QStringLiteral("A");
    case InputAnswer::Dropped:
        return QStringLiteral("D");
    case InputAnswer::Deferred:
        return QStringLiteral("W");
    }
    return {};
}

// The answers of the practice to every kind of input, as letters.
QString Answers(const Practice& practice) {
    QString answers;
    for (const LearnerInput input : Inputs) {
        answers += Letter(practice.Answer(input));
    }
    return answers;
}

} // namespace

Q_DECLARE_METATYPE(PracticePhase)

class InputGateTest : public QObject {
    Q_OBJECT

private slots:
    // The practice reached in each phase as a run reaches it. Letters: A acted, D dropped,
    // W deferred until the answer is handled; in the order field key, field text, other key,
    // left click, other pointer, keypad, settings key, close request, termination signal.
    void everyInputInEveryPhase_data() {
        QTest::addColumn<QString>("phase");
        QTest::addColumn<PracticePhase>("expectedPhase");
        QTest::addColumn<QString>("answers");

        QTest::newRow("ready") << "ready" << PracticePhase::Ready << "AAAAAAAAA";
        QTest::newRow("a feedback sound playing")
            << "sound" << PracticePhase::SoundPlaying << "DDDDDDDWW";
        QTest::newRow("the lock after the sound")
            << "after sound" << PracticePhase::AfterSound << "DDADADDAA";
        QTest::newRow("the lock lifted") << "lifted" << PracticePhase::Ready << "AAAAAAAAA";
        QTest::newRow("the error box of a failed save")
            << "error box" << PracticePhase::ErrorBox << "DDAAADDDA";
        QTest::newRow("the exit sound") << "exit sound" << PracticePhase::ExitSound << "DDDDDDDDA";
    }

    void everyInputInEveryPhase() {
        QFETCH(QString, phase);
        QFETCH(PracticePhase, expectedPhase);
        QFETCH(QString, answers);

        Rig rig;
        std::optional<PracticePhase> seen;
        QString answered;
        const auto probe = [&] {
            seen = rig.practice.Phase();
            answered = Answers(rig.practice);
        };
        if (phase == "ready") {
            probe();
        } else if (phase == "sound") {
            rig.EnterWithoutAnswer(probe);
        } else if (phase == "after sound") {
            rig.EnterWithoutAnswer();
            probe();
        } else if (phase == "lifted") {
            rig.EnterWithoutAnswer();
            rig.practice.AfterSoundDelayEnded();
            probe();
        } else if (phase == "error box") {
            rig.CloseWithFailingSave(probe);
        } else if (phase == "exit sound") {
            rig.window.WhilePlaying = probe;
            rig.practice.Close({10, 20});
        }

        QVERIFY(seen.has_value());
        QCOMPARE(*seen, expectedPhase);
        QCOMPARE(answered, answers);
    }

    // Keys that reach the field in the lock are cancelled without a beep and judge nothing.
    void keysInTheLockAreCancelledQuietly_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("key");
        QTest::newRow("digit") << "1" << int('5');
        QTest::newRow("letter") << "1" << int('a');
        QTest::newRow("enter") << "1" << int(KeyEnter);
        QTest::newRow("a letter into ERROR") << "ERROR" << int('a');
    }

    void keysInTheLockAreCancelledQuietly() {
        QFETCH(QString, text);
        QFETCH(int, key);

        Rig rig;
        rig.EnterWithoutAnswer();
        rig.window.Log.clear();
        rig.window.Text = text.toStdString();
        const int32_t operand1 = rig.practice.State().Current.Operand1;
        const int32_t operand2 = rig.practice.State().Current.Operand2;

        char k = char(key);
        rig.practice.EditResultOnKeyPress(k);

        QCOMPARE(int(k), int(KeyNone));
        QCOMPARE(LogOf(rig.window), QStringList{});
        QCOMPARE(rig.practice.State().Current.Operand1, operand1);
        QCOMPARE(rig.practice.State().Current.Operand2, operand2);
    }

    // The delay is the practice's to start and stop: stopped when a sound starts, so that none
    // begun before lifts the lock during it, started when it has ended.
    void theDelayAfterASound() {
        Rig rig;
        rig.window.Start();
        bool runningDuringSound = true;
        rig.EnterWithoutAnswer([&] { runningDuringSound = rig.window.DelayRunning; });

        QVERIFY(!runningDuringSound);
        QVERIFY(rig.window.DelayRunning);
        QCOMPARE(rig.practice.Phase(), PracticePhase::AfterSound);
        rig.practice.AfterSoundDelayEnded();
        QCOMPARE(rig.practice.Phase(), PracticePhase::Ready);
    }

    // A close request or a signal during a feedback sound waits for the answer to be handled,
    // then the window is told once that the close is due; nothing is saved before.
    void aCloseDuringASoundFollowsTheAnswer_data() {
        QTest::addColumn<bool>("signal");
        QTest::newRow("close request") << false;
        QTest::newRow("termination signal") << true;
    }

    void aCloseDuringASoundFollowsTheAnswer() {
        QFETCH(bool, signal);

        Rig rig;
        std::optional<InputAnswer> answer;
        rig.EnterWithoutAnswer([&] {
            if (signal) {
                rig.practice.TerminationSignalled();
            } else {
                answer = rig.practice.Close({10, 20});
            }
        });

        if (!signal) {
            QCOMPARE(answer, InputAnswer::Deferred);
        }
        QCOMPARE(
            LogOf(rig.window),
            (QStringList{"field ERROR", "paint field", "judged no answer, board correct wrong line",
                         "sound started", "play oops.wav", "sound ended", "field ", "close due"}));
        QVERIFY(!QFileInfo::exists(rig.installation.IniFileName()));
        QCOMPARE(rig.practice.Close({10, 20}), InputAnswer::Acted);
        QVERIFY(QFileInfo::exists(rig.installation.IniFileName()));
    }

    // A signal with the box of a failed save open takes the box away; the close goes on to its
    // end. A close request then changes nothing.
    void aSignalEndsTheErrorBox() {
        Rig rig;
        std::optional<InputAnswer> secondClose;
        const InputAnswer answer = rig.CloseWithFailingSave([&] {
            secondClose = rig.practice.Close({10, 20});
            rig.practice.TerminationSignalled();
        });

        QCOMPARE(answer, InputAnswer::Acted);
        QCOMPARE(secondClose, InputAnswer::Dropped);
        QCOMPARE(LogOf(rig.window),
                 (QStringList{"error box kopfquiz", "error box dismissed", "play bye.wav"}));
    }

    // Once the close has begun, a second request is dropped: the window stays until the exit
    // sound has ended, and the settings are saved once. A signal now needs nothing more: the
    // sound stops by itself and the close ends the program.
    void aSecondCloseDuringTheExitSoundIsDropped() {
        Rig rig;
        std::optional<InputAnswer> secondClose;
        rig.window.WhilePlaying = [&] {
            QVERIFY(QDir().remove(rig.installation.IniFileName()));
            secondClose = rig.practice.Close({30, 40});
            rig.practice.TerminationSignalled();
        };

        QCOMPARE(rig.practice.Close({10, 20}), InputAnswer::Acted);

        QCOMPARE(secondClose, InputAnswer::Dropped);
        QVERIFY(!QFileInfo::exists(rig.installation.IniFileName()));
        QCOMPARE(LogOf(rig.window), QStringList{"play bye.wav"});
    }
};

QTEST_APPLESS_MAIN(InputGateTest)
#include "InputGateTest.moc"
