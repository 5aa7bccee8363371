/*
 * Converts text to Windows-1252 through iconv with transliteration, and keeps the input unchanged
 * whenever iconv cannot be opened or fails partway. ASCII text skips iconv entirely.
 * PathToWindows1252 splits a path into runs of well-formed UTF-8 with Utf8SequenceLength, converts
 * each run on its own and puts "?" in place of each byte that starts no valid sequence.
 */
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
    // iconv_open reports failure with (iconv_t)-1, not with a null handle.
    bool IsOpen() const { return handle_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t Get() const { return handle_; }

private:
    iconv_t handle_;
};

bool IsAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The length of the well-formed UTF-8 sequence at the start of the text (no overlong form, no
// surrogate, nothing above U+10FFFF), or 0 when the text starts with none.
size_t Utf8SequenceLength(std::string_view text) {
    // The text must not be empty, since byte(0) is read unchecked.
    const auto byte = [&text](size_t i) {
        return static_cast<unsigned char>(text[i]);
    };
    const unsigned char lead = byte(0);
    if (lead < 0x80) {
        return 1;
    }
    size_t length = 0;
    unsigned char low = 0x80; // the range of the second byte, narrowed for some leads
    unsigned char high = 0xBF;
    // C0 and C1 could only start overlong two-byte forms, so they are rejected with every lead
    // from F5 up.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // After E0 a second byte below A0 would be overlong, and after ED one above 9F would
        // encode a surrogate.
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        // After F0 a second byte below 90 would be overlong, and after F4 one above 8F would lie
        // beyond U+10FFFF.
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (text.size() < length || byte(1) < low || byte(1) > high) {
        return 0;
    }
    for (size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF) {
            return 0;
        }
    }
    return length;
}

} // namespace

std::string TextToWindows1252(std::string_view text, const char* codeset) {
    // ASCII bytes are the same in Windows-1252, so such text needs no conversion; this also covers
    // empty text.
    if (IsAscii(text)) {
        return std::string(text);
    }
    const Converter converter("WINDOWS-1252//TRANSLIT", codeset);
    if (!converter.IsOpen()) {
        return std::string(text);
    }
    // iconv takes a non-const input pointer, so the view is copied first.
    std::string input(text);
    // Windows-1252 takes one byte per character, but transliteration may spell one character
    // with several.
    std::string output(input.size() * 4 + 16, '\0');
    char* in = input.data();
    size_t inLeft = input.size();
    char* out = output.data();
    size_t outLeft = output.size();
    // Any failure, including an invalid sequence or an output buffer that runs full, returns the
    // whole input as it came.
    if (::iconv(converter.Get(), &in, &inLeft, &out, &outLeft) == static_cast<size_t>(-1)) {
        return std::string(text);
    }
    // outLeft is the unused tail of the buffer, cut off here.
    output.resize(output.size() - outLeft);
    return output;
}

std::string FileNameToWindows1252(std::string_view name) {
    return TextToWindows1252(name, "UTF-8");
}

std::string PathToWindows1252(std::string_view path) {
    std::string converted;
    while (!path.empty()) {
        size_t valid = 0;
        while (valid < path.size()) {
            const size_t length = Utf8SequenceLength(path.substr(valid));
            // A byte that starts no well-formed sequence ends the current run.
            if (length == 0) {
                break;
            }
            valid += length;
        }
        // For example "a", byte FF, "b" converts "a", adds "?" for FF, then converts "b" in a
        // second round; a run of zero length converts to nothing.
        converted += TextToWindows1252(path.substr(0, valid), "UTF-8");
        path.remove_prefix(valid);
        if (!path.empty()) {
            converted += '?';
            path.remove_prefix(1);
        }
    }
    return converted;
}
