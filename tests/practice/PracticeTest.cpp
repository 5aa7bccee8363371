#include "Practice.h"

#include "InstalledProgram.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

namespace {

// What the practice tells its window and plays, in order, without a window.
struct FakeWindow final : PracticeWindow, SoundPlayer {
    std::string ResultText() const override { return {}; }
    int ResultCaretPosition() const override { return 0; }
    void SetResultText(const std::string&) override {}
    void ProcessPendingPaint() override {}
    void Beep() override {}
    void SetOperand1Text(const std::string& text) override {
        log << QStringLiteral("exercise %1").arg(QString::fromStdString(text));
    }
    void SetOperatorText(const std::string& text) override {
        log << QStringLiteral("sign %1").arg(QString::fromLatin1(text.c_str()));
    }
    void SetOperand2Text(const std::string&) override {}
    void SetCorrectBoxVisible(int, bool) override {}
    void SetWrongBoxVisible(int, bool) override {}
    void SetSeparatorVisible(bool visible) override {
        log << QStringLiteral("separator %1").arg(visible);
    }
    void PaintNow() override {}
    void DisableWindow() override {}
    void ShowBusyCursor() override {}
    void StartAfterSoundTimer() override {}
    void EnableWindow() override {}
    void ShowDefaultCursor() override {}
    void AnnounceVerdict(AnswerVerdict) override {}
    void ShowErrorBox(const std::string& caption, const std::string&) override {
        log << QStringLiteral("error box %1").arg(QString::fromStdString(caption));
    }
    void PlaySync(const std::string& path) override {
        log << QStringLiteral("play %1").arg(QFileInfo(QString::fromStdString(path)).fileName());
    }

    QStringList log;
};

// Real random numbers, and how often the source was seeded.
struct CountingRandom final : RandomSource {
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
    explicit Rig(const InstalledProgram& installation, bool positionKnown = true)
        : practice(PracticeServices{installation.ExeFileName().toStdString(), random, window,
                                    installation.folders, positionKnown},
                   window) {}

    CountingRandom random;
    FakeWindow window;
    Practice practice;
};

} // namespace

class PracticeTest : public QObject {
    Q_OBJECT

private slots:
    void startTakesTheStoredSettingsAndShowsAnExercise() {
        InstalledProgram installation;
        installation.WriteSettings("[General]\r\nOperandRange=19\r\nResultRange=20\r\n"
                                   "AddEnabled=0\r\nMulEnabled=1\r\nScoresEnabled=0\r\n"
                                   "[FormMain]\r\nLeft=300\r\nTop=200\r\n");
        Rig rig(installation);
        rig.practice.State().InputLocked = true;
        rig.practice.Start();

        const PracticeState& state = rig.practice.State();
        QCOMPARE(QString::fromStdString(state.IniFileName), installation.IniFileName());
        QCOMPARE(state.ExeBaseName, std::string("kopfquiz"));
        QCOMPARE(rig.practice.WindowTitle(), std::string(" kopfquiz"));
        QCOMPARE(state.OperandRange, 19);
        QCOMPARE(state.ResultRange, 20);
        QVERIFY(!state.AddEnabled && state.MulEnabled);
        QCOMPARE(rig.practice.LoadedPosition().Left, 300);
        QCOMPARE(rig.practice.LoadedPosition().Top, 200);
        QVERIFY(!rig.practice.InputLocked());
        QCOMPARE(rig.random.seedCount, 1);
        // The board takes the stored switch before the first exercise is drawn.
        QCOMPARE(rig.window.log.size(), 3);
        QCOMPARE(rig.window.log[0], QStringLiteral("separator 0"));
        QVERIFY(rig.window.log[1].startsWith("exercise "));
        QCOMPARE(state.Operation, int32_t(OperationMul));
    }

    void startOffersSoundOnlyWithBothKinds_data() {
        QTest::addColumn<bool>("correct");
        QTest::addColumn<bool>("incorrect");
        QTest::addColumn<bool>("available");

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
        QCOMPARE(rig.practice.State().SoundEnabled, available);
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
        installation.WriteSettings("[FormMain]\r\nLeft=300\r\nTop=200\r\n");
        installation.AddCorrectAndIncorrectSounds();
        installation.AddSound("Exit", "bye.wav");
        Rig rig(installation, positionKnown);
        rig.practice.Start();
        rig.window.log.clear();

        rig.practice.Close({40, 50});

        QVERIFY2(installation.ReadSettings().contains("[FormMain]\r\n" + saved),
                 installation.ReadSettings().constData());
        QCOMPARE(rig.window.log, QStringList{"play bye.wav"});
    }

    // The save comes first, so a failed one is reported before the exit sound.
    void aFailedSaveIsReportedUnderTheProgramsTitle() {
        InstalledProgram installation;
        installation.AddCorrectAndIncorrectSounds();
        installation.AddSound("Exit", "bye.wav");
        Rig rig(installation);
        rig.practice.Start();
        rig.window.log.clear();
        // A folder where the file should be: no save can replace it.
        QVERIFY(QDir().mkpath(installation.IniFileName()));

        rig.practice.Close({40, 50});

        QCOMPARE(rig.window.log, (QStringList{"error box kopfquiz", "play bye.wav"}));
    }

    void settingsThatDrawANewExercise() {
        InstalledProgram installation;
        Rig rig(installation);
        rig.practice.Start();
        const auto exercises = [&rig] {
            return rig.window.log.filter(QStringLiteral("exercise ")).size();
        };

        rig.practice.ChooseOperandRange(2);
        QCOMPARE(rig.practice.State().OperandRange, 99);
        QCOMPARE(rig.practice.State().ResultRange, 100);
        QCOMPARE(exercises(), 2);
        rig.practice.ChooseResultRange(0);
        QCOMPARE(rig.practice.State().OperandRange, 9);
        QCOMPARE(exercises(), 3);
        rig.practice.SwitchNegativeNumbers(true);
        QVERIFY(rig.practice.State().NegEnabled);
        QCOMPARE(exercises(), 4);
        rig.practice.SwitchOperation(OperationSub, true);
        QCOMPARE(exercises(), 5);
        rig.practice.SwitchOperation(OperationSub, false);
        QCOMPARE(exercises(), 6);
        // Addition is the last one on: refused, and the exercise stays.
        rig.practice.SwitchOperation(OperationAdd, false);
        QVERIFY(rig.practice.State().AddEnabled);
        QCOMPARE(exercises(), 6);
    }

    void settingsThatKeepTheExercise() {
        InstalledProgram installation;
        installation.AddCorrectAndIncorrectSounds();
        Rig rig(installation);
        rig.practice.Start();
        rig.window.log.clear();

        rig.practice.SwitchSettingsShown(false);
        QVERIFY(!SettingsButtonsShown(rig.practice.State()));
        QVERIFY(!SoundButtonShown(rig.practice.State()));
        rig.practice.SwitchScores(false);
        rig.practice.SwitchSound(false);
        QVERIFY(!rig.practice.State().SoundEnabled);
        QCOMPARE(rig.window.log, QStringList{"separator 0"});
    }

    // The sign on screen changes only when the exercise is of that operation.
    void aChosenSignRelabelsItsOwnOperation() {
        InstalledProgram installation;
        installation.WriteSettings("[General]\r\nAddEnabled=0\r\nDivEnabled=1\r\n");
        Rig rig(installation);
        rig.practice.Start();
        rig.window.log.clear();

        rig.practice.ChooseSign(OperationMul, '*');
        QCOMPARE(rig.practice.State().OperatorCharMul, '*');
        QCOMPARE(rig.window.log, QStringList{});
        rig.practice.ChooseSign(OperationDiv, '/');
        QCOMPARE(rig.window.log, QStringList{"sign /"});
    }

    // The lock is lifted by the after-sound timer and by the sound switch, so that the learner
    // who silences a long sound can go on at once.
    void whatLiftsTheLock() {
        InstalledProgram installation;
        Rig rig(installation);
        rig.practice.Start();

        rig.practice.State().InputLocked = true;
        rig.practice.LiftInputLock();
        QVERIFY(!rig.practice.InputLocked());
        rig.practice.State().InputLocked = true;
        rig.practice.SwitchSound(true);
        QVERIFY(!rig.practice.InputLocked());
        rig.practice.State().InputLocked = true;
        rig.practice.SwitchNegativeNumbers(true);
        QVERIFY(rig.practice.InputLocked());
    }
};

QTEST_APPLESS_MAIN(PracticeTest)
#include "PracticeTest.moc"
