#include "Windows1252Text.h"

#include <algorithm>
#include <iconv.h>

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

} // namespace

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

std::string FileNameToWindows1252(std::string_view name) {
    return TextToWindows1252(name, "UTF-8");
}
