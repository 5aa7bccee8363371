#include "SaveErrorMessage.h"

#include <algorithm>
#include <cstring>
#include <iconv.h>
#include <langinfo.h>

namespace {

// iconv's handle, closed when the conversion is done.
class Converter {
public:
    Converter(const char* to, const char* from) : handle_(::iconv_open(to, from)) {}
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    ~Converter() {
        if (IsOpen()) {
            ::iconv_close(handle_);
        }
    }
    bool IsOpen() const { return handle_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t Get() const { return handle_; }

private:
    iconv_t handle_;
};

bool IsAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

std::string TextToWindows1252(std::string_view text, const char* codeset) {
    if (IsAscii(text)) {
        return std::string(text);
    }
    const Converter converter("WINDOWS-1252//TRANSLIT", codeset);
    if (!converter.IsOpen()) {
        return std::string(text);
    }
    std::string input(text);
    // Windows-1252 takes one byte per character, but transliteration may spell one character
    // with several.
    std::string output(input.size() * 4 + 16, '\0');
    char* in = input.data();
    size_t inLeft = input.size();
    char* out = output.data();
    size_t outLeft = output.size();
    if (::iconv(converter.Get(), &in, &inLeft, &out, &outLeft) == static_cast<size_t>(-1)) {
        return std::string(text);
    }
    output.resize(output.size() - outLeft);
    return output;
}

} // namespace

std::string CreateErrorMessage(const std::string& path, int error) {
    return "Datei \"" + path + "\" kann nicht erstellt werden. " + SystemErrorText(error);
}

std::string OpenErrorMessage(const std::string& path, int error) {
    return "Datei " + path +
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
