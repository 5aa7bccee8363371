#include "AfterFirstFrame.h"
#include "CommandLine.h"
#include "Cp1252.h"
#include "FolderVariables.h"
#include "GermanQtTexts.h"
#include "RandomSource.h"
#include "ServingSoundPlayer.h"
#include "SoundModule.h"
#include "SoundModulePlayer.h"
#include "TerminationSignals.h"
#include "ThreadShortageGuard.h"
#include "UnitAuxFiles.h"
#include "UnitMain.h"
#include "UnitUnwantedUserLanguages.h"
#include "WindowPositionSource.h"
#include "WindowSystemGuard.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>

#include <array>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace {

void ShowErrorBox(const QString& caption, const QString& text) {
    QMessageBox::critical(nullptr, caption, text);
}

// The language gate, then the window until it closes; the process's exit code. started is
// called once the window is built, before the event loop runs.
int Run(const std::function<void()>& started) {
    const GermanQtTexts germanQtTexts;

    // The gate runs before any window exists and before anything is read or written.
    LanguageGate gate;
    if (gate.IsUnwantedUserLanguage(ProcessLocaleEnvironment())) {
        gate.UnscrambleTexts();
        QMessageBox::critical(nullptr, FromCp1252(gate.UnwantedLanguageCaption),
                              FromCp1252(gate.UnwantedLanguageMessage));
        return 1;
    }

    SystemRandom random;
    // The program's real file, links resolved: the sound module is looked for beside it only.
    const std::string exeFileName =
        QFile::encodeName(QCoreApplication::applicationFilePath()).toStdString();
    SoundModulePlayer player(DeriveExePaths(exeFileName).ExeDir + SoundModuleFileName, "kopfquiz");
    TerminationSignals termination;
    player.StopPlaysWhenReadable(termination.SignalledFd());
    ServingSoundPlayer servingPlayer(player);
    const ProcessUserFolders folders;
    TFormMain form(FormMainServices{exeFileName, random, servingPlayer, folders, ShowErrorBox,
                                    PlatformTellsWindowPosition(), [&termination] {
                                        termination.Request();
                                    }});
    QObject::connect(&termination, &TerminationSignals::Signalled, &form,
                     [&form] { form.CurrentPractice().TerminationSignalled(); });
    // The first exercise needs no sound; the player is made ready once the window is up.
    RunAfterFirstFrame(form, [&player] { player.WarmUp(); });
    termination.HandToEventLoop();
    form.show();
    started();
    return QApplication::exec();
}

} // namespace

int main(int argc, char* argv[]) {
    // Before any library has read the environment, and before any thread starts.
    RemoveRelativeFolderVariables();
    // Answered before Qt starts: no window, no display needed, nothing read or written.
    if (const CommandLineAnswer answer = RequestedAnswer(argc, argv);
        answer != CommandLineAnswer::None) {
        return PrintAnswer(answer, stdout);
    }
    // A file-size limit must not kill the program: every write handles its own failure (the
    // settings save says so in its message), while SIGXFSZ would end the process at the first
    // write beyond the limit, such as the sound library's sizing of its shared memory. Set
    // before any thread starts, so that all of them have it.
    std::signal(SIGXFSZ, SIG_IGN);
    // Otherwise the program has no command line. Qt would take options such as
    // -qwindowgeometry, -stylesheet or -platform from it, so it sees the program's name alone.
    char fallbackName[] = "kopfquiz";
    std::array<char*, 2> qtArguments = {argc > 0 ? argv[0] : fallbackName, nullptr};
    int qtArgumentCount = 1;
    // From here until the window is built, a thread Qt cannot start ends the program.
    std::optional<ThreadShortageGuard> threadShortage(std::in_place);
    std::unique_ptr<QApplication> application;
    {
        const WindowSystemGuard guard;
        application = std::make_unique<QApplication>(qtArgumentCount, qtArguments.data());
    }
    // Ties the window to its menu entry (the Wayland app id; X11 goes by StartupWMClass).
    QGuiApplication::setDesktopFileName(QStringLiteral("de.kopfquiz.kopfquiz"));

    const int exitCode = Run([&threadShortage] { threadShortage.reset(); });
    // Qt 6.4's Wayland plugin can hang for good while it disconnects: the display's destructor
    // joins its event thread, which may be left waiting in wl_display_read_events. Everything
    // the run owes the learner is done by now (the settings are saved, the exit sound has
    // played), so on Wayland the process ends without taking the connection down.
    if (QGuiApplication::platformName().startsWith(u"wayland")) {
        std::fflush(nullptr);
        std::_Exit(exitCode);
    }
    return exitCode;
}
