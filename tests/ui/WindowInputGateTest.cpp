#include "FormFixture.h"

#include <QAccessible>
#include <QCloseEvent>
#include <QPushButton>
#include <QTest>

namespace {

// Text put into the result field as a screen reader puts it.
void InsertAsScreenReader(QWidget* field, const QString& text) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(field);
    if (accessible == nullptr || accessible->editableTextInterface() == nullptr) {
        QTest::qFail("the field takes no text from a screen reader", __FILE__, __LINE__);
        return;
    }
    accessible->editableTextInterface()->insertText(0, text);
}

} // namespace

class WindowInputGateTest : public QObject {
    Q_OBJECT

private slots:
    // Text a screen reader inserts while a sound plays or in the lock after it is undone at
    // once; once the lock is lifted the field takes it, as it takes typed text.
    void screenReaderTextWaitsForTheLockToEnd() {
        FormFixture fixture;
        fixture.AddSound(QStringLiteral("Error"), QStringLiteral("oops.wav"));
        TFormMain& form = fixture.Create();
        QString shownDuringSound;
        fixture.player.onPlay = [&] {
            InsertAsScreenReader(ResultEditOf(form), QStringLiteral("42772"));
            shownDuringSound = ResultEditOf(form)->text();
        };
        fixture.Enter();

        QCOMPARE(shownDuringSound, QStringLiteral("ERROR"));
        QVERIFY(ResultEditOf(form)->text().isEmpty());
        InsertAsScreenReader(ResultEditOf(form), QStringLiteral("42772"));
        QVERIFY(ResultEditOf(form)->text().isEmpty());

        QTRY_VERIFY(!form.CurrentPractice().State().InputLocked);
        InsertAsScreenReader(ResultEditOf(form), QStringLiteral("42772"));
        QCOMPARE(ResultEditOf(form)->text(), QStringLiteral("42772"));
    }

    // Nothing the learner does while a sound plays reaches the window: keys for the field,
    // a click on a setting, a key on a keypad button.
    void learnerInputDuringASoundIsDropped() {
        FormFixture fixture;
        fixture.AddCorrectAndIncorrectSounds();
        TFormMain& form = fixture.Create();
        fixture.PutExercise(OperationAdd, 7, 5);
        fixture.player.onPlay = [&] {
            fixture.Type(QStringLiteral("99"));
            fixture.Click(fixture.Named<SpeedButton>("SpeedButtonOperatorSub"));
            QTest::keyClick(fixture.Named<QPushButton>("ButtonCipher7"), Qt::Key_Space);
        };
        fixture.Type(QStringLiteral("13"));
        fixture.Enter();
        fixture.player.onPlay = nullptr;

        QCoreApplication::processEvents();
        QVERIFY(ResultEditOf(form)->text().isEmpty());
        QVERIFY(!fixture.Named<SpeedButton>("SpeedButtonOperatorSub")->Down());
        QTRY_VERIFY(!form.CurrentPractice().State().InputLocked);
        QVERIFY(ResultEditOf(form)->text().isEmpty());
    }

    // The exit sound keeps the window on the screen to its end, whatever asks it to close
    // again meanwhile; the settings are saved once.
    void aSecondCloseWaitsForTheExitSound() {
        FormFixture fixture;
        fixture.AddCorrectAndIncorrectSounds();
        fixture.AddSound(QStringLiteral("Exit"), QStringLiteral("bye.wav"));
        TFormMain& form = fixture.Create();
        bool secondAccepted = true;
        bool shownDuringSound = false;
        fixture.player.onPlay = [&] {
            QVERIFY(QFile::remove(fixture.IniFileName()));
            // As the window system asks: of the native window.
            QCloseEvent request;
            QCoreApplication::sendEvent(form.windowHandle(), &request);
            secondAccepted = request.isAccepted();
            shownDuringSound = form.isVisible() && form.windowHandle()->handle() != nullptr;
        };

        QVERIFY(form.close());

        QVERIFY(!secondAccepted);
        QVERIFY(shownDuringSound);
        QVERIFY(!form.isVisible());
        QVERIFY(!QFile::exists(fixture.IniFileName()));
        QCOMPARE(fixture.player.played.size(), size_t(1));
        QCOMPARE(fixture.soundStopsForClose, 0);
    }
};

QTEST_MAIN(WindowInputGateTest)
#include "WindowInputGateTest.moc"
