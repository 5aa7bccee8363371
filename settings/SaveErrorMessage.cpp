#include "SaveErrorMessage.h"

#include "Windows1252.h"

#include <cstring>
#include <langinfo.h>

std::string CreateErrorMessage(const std::string& path, int error) {
    return "Datei \"" + PathToWindows1252(path) + "\" kann nicht erstellt werden. " +
           SystemErrorText(error);
}

std::string OpenErrorMessage(const std::string& path, int error) {
    return "Datei " + PathToWindows1252(path) +
           " kann nicht ge\xF6"
           "ffnet werden. " +
           SystemErrorText(error);
}

std::string StreamWriteErrorMessage() {
    return "Stream-Schreibfehler";
}

std::string ErrorBoxText(std::string message) {
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') {
        message += '.';
    }
    return message;
}

std::string SystemErrorText(int error) {
    char buffer[256];
    // The GNU variant returns the text, which need not be in the buffer. It comes in the
    // language and character set of the locale that the program's start-up selected.
    const char* text = ::strerror_r(error, buffer, sizeof buffer);
    return MessagePartFromSystemText(text, ::nl_langinfo(CODESET));
}

std::string MessagePartFromSystemText(std::string_view text, const char* codeset) {
    std::string converted = TextToWindows1252(text, codeset);
    while (!converted.empty() &&
           (static_cast<unsigned char>(converted.back()) <= 0x20 || converted.back() == '.')) {
        converted.pop_back();
    }
    return converted;
}
