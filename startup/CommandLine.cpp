/*
 * Scans the arguments for a request that needs no window, builds the German text that answers it
 * and writes that text to a stream. PrintAnswer takes the request and calls AnswerText itself; a
 * failed write is reported on standard error and gives exit code 1.
 */
#include "CommandLine.h"

#include "ProgramVersion.h"

#include <string_view>

CommandLineAnswer RequestedAnswer(int argc, const char* const argv[]) {
    // Starts at 1 to skip the program's name; the first match wins, so "kopfquiz -V --help"
    // answers with the version.
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        // Anything after "--" is an operand, so "kopfquiz -- --help" gets None.
        if (argument == "--") {
            break;
        }
        if (argument == "--help" || argument == "-h") {
            return CommandLineAnswer::Help;
        }
        if (argument == "--version" || argument == "-V") {
            return CommandLineAnswer::Version;
        }
    }
    return CommandLineAnswer::None;
}

std::string AnswerText(CommandLineAnswer answer) {
    switch (answer) {
    case CommandLineAnswer::Help:
        return "Aufruf: kopfquiz [OPTION]\n"
               "Kopfrechnen üben: eine Rechenaufgabe nach der anderen in einem kleinen Fenster.\n"
               "\n"
               "  -h, --help     diese Hilfe anzeigen und beenden\n"
               "  -V, --version  die Versionsnummer anzeigen und beenden\n"
               "\n"
               "Andere Argumente werden nicht beachtet.\n"
               "Die Einstellungen liegen in ~/.config/Quorvane/kopfquiz/kopfquiz.ini (oder\n"
               "unter $XDG_CONFIG_HOME), eigene Klänge in den Ordnern Correct, Incorrect, Exit\n"
               "und Error unter ~/.local/share/kopfquiz/SoundFiles/ (oder unter\n"
               "$XDG_DATA_HOME). Wer noch keine Einstellungen hat, beginnt mit den Vorgaben\n"
               "des Administrators aus /etc/xdg/Quorvane/kopfquiz/kopfquiz.ini (oder aus dem\n"
               "ersten Ordner in $XDG_CONFIG_DIRS, der diese Datei enthält).\n"
               "Mehr dazu in »man kopfquiz«.\n";
    case CommandLineAnswer::Version:
        return "kopfquiz " + std::string(ProgramVersion) +
               "\n"
               "Copyright (C) 2026 Quorvane\n"
               "Lizenz GPLv3+: GNU GPL Version 3 oder neuer <https://gnu.org/licenses/gpl.html>.\n"
               "Dies ist freie Software: Sie dürfen sie ändern und weitergeben.\n"
               "Es gibt KEINE GARANTIE, soweit das Gesetz es zulässt.\n";
    case CommandLineAnswer::None:
        break;
    }
    // Reached only for None; an empty text makes PrintAnswer write nothing and return 0 unless the
    // flush fails.
    return {};
}

int PrintAnswer(CommandLineAnswer answer, std::FILE* out) {
    const std::string text = AnswerText(answer);
    // The flush runs even after a short write, so that an error that shows only when buffered
    // bytes go out, as on a full disk, is caught as well.
    const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
    if (std::fflush(out) != 0 || !written) {
        std::fputs("kopfquiz: Die Ausgabe konnte nicht geschrieben werden.\n", stderr);
        return 1;
    }
    return 0;
}
