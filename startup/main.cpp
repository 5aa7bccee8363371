#include "Cp1252.h"
#include "PulseSoundPlayer.h"
#include "RandomSource.h"
#include "TerminationSignals.h"
#include "UnitAuxFiles.h"
#include "UnitMain.h"
#include "UnitUnwantedUserLanguages.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>

namespace {

void ShowErrorBox(const QString& caption, const QString& text) {
    QMessageBox::critical(nullptr, caption, text);
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    // Ties the window to its menu entry (the Wayland app id; X11 goes by StartupWMClass).
    QGuiApplication::setDesktopFileName(QStringLiteral("de.kopfquiz.kopfquiz"));

    // The gate runs before any window exists and before anything is read or written.
    LanguageGate gate;
    if (gate.IsUnwantedUserLanguage(ProcessLocaleEnvironment())) {
        gate.UnscrambleTexts();
        QMessageBox::critical(nullptr, FromCp1252(gate.UnwantedLanguageCaption),
                              FromCp1252(gate.UnwantedLanguageMessage));
        return 1;
    }

    SystemRandom random;
    PulseSoundPlayer player;
    const ProcessUserFolders folders;
    TFormMain form(
        FormMainServices{QFile::encodeName(QCoreApplication::applicationFilePath()).toStdString(),
                         random, player, folders, ShowErrorBox});
    const TerminationSignals closeOnSignal(form);
    form.show();
    return QApplication::exec();
}
