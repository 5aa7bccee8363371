// The real program while a long feedback sound plays: the window stays alive for the window
// system (painted when uncovered, answering pings, closing on request) and takes nothing from
// the learner until the sound has ended.

#include "ProgramCopy.h"
#include "WindowManagerStandIn.h"

#include <QImage>

namespace {

constexpr int SoundMs = 6000;
// How long an answer's sound may take to reach the server on a busy machine.
constexpr int SoundStartMs = 5000;

// The share of an image's pixels that are black: a window covered and never painted again
// stays as black as the window that covered it.
double BlackShare(const QImage& image) {
    qint64 black = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            black += int(qRed(pixel) < 16 && qGreen(pixel) < 16 && qBlue(pixel) < 16);
        }
    }
    return double(black) / double(image.width() * image.height());
}

} // namespace

class WindowDuringSoundTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QString error;
        QVERIFY2(x_.Start(error), qPrintable(error));
        QVERIFY2(sound_.Start(error), qPrintable(error));
    }

    void init() {
        app_ = std::make_unique<Installation>(x_);
        app_->WriteSettings(OnlyOnePlusOne);
        app_->UseSoundServer(sound_);
        const QByteArray longSound = SquareWaveSound(SoundMs);
        app_->AddSoundFile(QStringLiteral("Correct"), QStringLiteral("long.wav"), longSound);
        app_->AddSoundFile(QStringLiteral("Incorrect"), QStringLiteral("long.wav"), longSound);
        QVERIFY(app_->Start());
        window_ = app_->MainWindow();
        QVERIFY(!window_.isEmpty());
        standIn_ = std::make_unique<WindowManagerStandIn>(x_.Display());
        QVERIFY(standIn_->IsValid());
    }

    void cleanup() {
        standIn_.reset();
        app_.reset();
    }

    void uncoveredWindowIsPaintedWhileTheSoundPlays() {
        MonitorRecording recording(sound_);
        QString error;
        QVERIFY2(recording.Start(error), qPrintable(error));
        AnswerRightly();
        QTRY_VERIFY_WITH_TIMEOUT(sound_.HasPlayback(), SoundStartMs);
        const QRect area = x_.Geometry(window_);
        standIn_->CoverAndUncover(area, 300);
        QTRY_VERIFY2_WITH_TIMEOUT(BlackShare(x_.Screenshot().copy(area)) < 0.2,
                                  "the uncovered window stayed unpainted", SoundMs / 2);
        QVERIFY2(sound_.HasPlayback(), "the window was painted only after the sound");
        QVERIFY2(Peak(recording.Stop()) > AudibleLevel, "the sound did not play");
    }

    void pingIsAnsweredWhileTheSoundPlays() {
        AnswerRightly();
        QTRY_VERIFY_WITH_TIMEOUT(sound_.HasPlayback(), SoundStartMs);
        QVERIFY(standIn_->Ping(WindowId(), SoundMs / 3));
    }

    // Typing, clicking and a close request during the sound: nothing typed or clicked takes
    // effect, and the close ends the sound and the program with the settings saved.
    void closeRequestEndsTheSoundAndSaves() {
        AnswerRightly();
        QTRY_VERIFY_WITH_TIMEOUT(sound_.HasPlayback(), SoundStartMs);
        app_->Type(QStringLiteral("5"));
        ClickSubtraction();
        QElapsedTimer clock;
        clock.start();
        standIn_->RequestClose(WindowId());
        QCOMPARE(app_->Finish(), 0);
        QVERIFY2(clock.elapsed() < SoundMs / 2, "the close waited for the sound");

        const QByteArray saved = app_->ReadSettings();
        QVERIFY2(saved.contains("SubEnabled=0\r\n"), saved.constData());
    }

    void keysAndClicksDuringTheSoundChangeNothing() {
        AnswerRightly();
        QTRY_VERIFY_WITH_TIMEOUT(sound_.HasPlayback(), SoundStartMs);
        app_->Type(QStringLiteral("77"));
        app_->Key(QStringLiteral("Return"));
        ClickSubtraction();
        // The sound's end, and no other sound at once: a wrong answer taken from the queue
        // would sound as soon as the short lock after it has passed.
        QTRY_VERIFY2_WITH_TIMEOUT(!sound_.HasPlayback(), "the sound went on, or another followed",
                                  SoundMs + SoundStartMs);
        MonitorRecording recording(sound_);
        QString error;
        QVERIFY2(recording.Start(error), qPrintable(error));
        // What is checked is that nothing comes, which no event can show: the recording listens
        // for many times the tenth of a second that the lock after the sound lasts.
        QTest::qWait(1500);
        QVERIFY2(Peak(recording.Stop()) < AudibleLevel,
                 "an answer typed during the sound was judged");
        app_->Signal(SIGTERM);
        QCOMPARE(app_->Finish(), 0);

        const QByteArray saved = app_->ReadSettings();
        QVERIFY2(saved.contains("SubEnabled=0\r\n"), saved.constData());
    }

private:
    void AnswerRightly() {
        app_->Type(QStringLiteral("2"));
        app_->Key(QStringLiteral("Return"));
    }

    // The subtraction button, second in the operation column, with the mouse.
    void ClickSubtraction() {
        const QRect area = x_.Geometry(window_);
        x_.Xdotool({QStringLiteral("mousemove"), QString::number(area.x() + 100),
                    QString::number(area.y() + 104), QStringLiteral("click"), QStringLiteral("1")});
    }

    uint32_t WindowId() const { return window_.toUInt(); }

    PrivateXServer x_;
    PrivateSoundServer sound_;
    std::unique_ptr<Installation> app_;
    std::unique_ptr<WindowManagerStandIn> standIn_;
    QString window_;
};

QTEST_GUILESS_MAIN(WindowDuringSoundTest)
#include "WindowDuringSoundTest.moc"
