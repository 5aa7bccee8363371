/*
 * Maps Windows-1252 bytes to UTF-16 and back, using a table for 0x80-0x9F and the same value
 * elsewhere. Converts text of another codeset to Windows-1252 through iconv with transliteration,
 * and folds the case of Windows-1252 letters. PathToWindows1252 splits a path into runs of
 * well-formed UTF-8 and single bad bytes, sends each run through TextToWindows1252 and puts '?'
 * for each bad byte. None of the functions reports an error: a failed conversion hands back its
 * input bytes.
 */
#include "Windows1252.h"

#include <algorithm>
#include <array>
#include <iconv.h>

namespace {

unsigned char Code(char c) {
    return static_cast<unsigned char>(c);
}

char FromCode(unsigned code) {
    return static_cast<char>(code);
}

// Code points of 0x80-0x9F. The five codes Windows-1252 leaves open map to the C1 controls of
// the same value, as the system's own conversion does.
constexpr std::array<char16_t, 32> HighControlRange = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char16_t CodePoint(char byte) {
    const unsigned code = Code(byte);
    // Any other byte is its own code point, e.g. 0xE4 gives U+00E4; going through the unsigned
    // code keeps a negative char from sign-extending.
    return code >= 0x80 && code <= 0x9F ? HighControlRange[code - 0x80] : char16_t(code);
}

char Byte(char16_t codePoint) {
    // A code point outside these ranges is searched in the table, whose index plus 0x80 is the
    // byte. A code point found nowhere becomes '?'.
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF)) {
        return FromCode(codePoint);
    }
    for (size_t i = 0; i < HighControlRange.size(); ++i) {
        if (HighControlRange[i] == codePoint) {
            return FromCode(unsigned(0x80 + i));
        }
    }
    return '?';
}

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
    // iconv_open reports failure as (iconv_t)-1, so the destructor must not close that value.
    bool IsOpen() const { return handle_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t Get() const { return handle_; }

private:
    iconv_t handle_;
};

bool IsAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return Code(c) < 0x80; });
}

// The length of the well-formed UTF-8 sequence at the start of the text (no overlong form, no
// surrogate, nothing above U+10FFFF), or 0 when the text starts with none.
size_t Utf8SequenceLength(std::string_view text) {
    const auto byte = [&text](size_t i) {
        return static_cast<unsigned char>(text[i]);
    };
    // The caller passes non-empty text; byte(0) is read unchecked.
    const unsigned char lead = byte(0);
    if (lead < 0x80) {
        return 1;
    }
    size_t length = 0;
    unsigned char low = 0x80; // the range of the second byte, narrowed for some leads
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // After E0 the second byte must be at least A0, which excludes overlong forms. After ED it
        // must be at most 9F, which excludes the surrogates.
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        // After F0 the second byte must be at least 90, which excludes overlong forms. After F4 it
        // must be at most 8F, so nothing exceeds U+10FFFF.
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        // C0, C1, continuation bytes 80-BF and F5-FF start no sequence.
        return 0;
    }
    // A sequence cut short by the end of the text is malformed. The size test comes first, so
    // byte(1) is never read past the end.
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

std::u16string Windows1252ToUtf16(std::string_view bytes) {
    std::u16string text;
    text.reserve(bytes.size());
    for (const char byte : bytes) {
        text.push_back(CodePoint(byte));
    }
    return text;
}

std::string Utf16ToWindows1252(std::u16string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (const char16_t c : text) {
        bytes.push_back(Byte(c));
    }
    return bytes;
}

std::string TextToWindows1252(std::string_view text, const char* codeset) {
    if (IsAscii(text)) {
        return std::string(text);
    }
    // //TRANSLIT lets iconv spell characters that Windows-1252 lacks with look-alikes instead of
    // stopping there.
    const Converter converter("WINDOWS-1252//TRANSLIT", codeset);
    if (!converter.IsOpen()) {
        return std::string(text);
    }
    // iconv takes a non-const char**, so the input is copied into a writable string.
    std::string input(text);
    // Windows-1252 takes one byte per character, but transliteration may spell one character
    // with several.
    std::string output(input.size() * 4 + 16, '\0');
    char* in = input.data();
    size_t inLeft = input.size();
    char* out = output.data();
    size_t outLeft = output.size();
    // Any error, including a buffer too small, gives up on the whole text and returns the input
    // bytes unchanged.
    if (::iconv(converter.Get(), &in, &inLeft, &out, &outLeft) == static_cast<size_t>(-1)) {
        return std::string(text);
    }
    // outLeft counts the unfilled bytes: a 5-byte input gets 36 bytes, and if 4 are written
    // outLeft is 32, leaving size 4.
    output.resize(output.size() - outLeft);
    return output;
}

std::string FileNameToWindows1252(std::string_view name) {
    return TextToWindows1252(name, "UTF-8");
}

std::string PathToWindows1252(std::string_view path) {
    std::string converted;
    while (!path.empty()) {
        // Each round converts the longest well-formed UTF-8 prefix, then replaces the one byte
        // that stopped it with '?' and goes on after it. "a\xFFb" becomes "a?b". Each round
        // removes at least one byte, so the loop ends.
        size_t valid = 0;
        while (valid < path.size()) {
            const size_t length = Utf8SequenceLength(path.substr(valid));
            if (length == 0) {
                break;
            }
            valid += length;
        }
        converted += TextToWindows1252(path.substr(0, valid), "UTF-8");
        path.remove_prefix(valid);
        if (!path.empty()) {
            converted += '?';
            path.remove_prefix(1);
        }
    }
    return converted;
}

char UpperCase1252(char c) {
    const unsigned code = Code(c);
    // à to þ, without ÷.
    if (code >= 0xE0 && code <= 0xFE && code != 0xF7) {
        // Lower-case letters here lie 0x20 above their capitals, e.g. 0xE4 becomes 0xC4.
        return FromCode(code - 0x20);
    }
    switch (code) {
    case 0x9A: // š
    case 0x9C: // œ
    case 0x9E: // ž
        // These three lie 0x10 above their capitals, e.g. 0x9A becomes 0x8A.
        return FromCode(code - 0x10);
    case 0xFF: // ÿ
        return FromCode(0x9F);
    default:
        return AsciiUpper(c);
    }
}

char LowerCase1252(char c) {
    const unsigned code = Code(c);
    // À to Þ, without ×.
    if (code >= 0xC0 && code <= 0xDE && code != 0xD7) {
        // This mirrors UpperCase1252, so every letter that one changes comes back here to the byte
        // it started as.
        return FromCode(code + 0x20);
    }
    switch (code) {
    case 0x8A: // Š
    case 0x8C: // Œ
    case 0x8E: // Ž
        return FromCode(code + 0x10);
    case 0x9F: // Ÿ
        return FromCode(0xFF);
    default:
        return AsciiLower(c);
    }
}

bool SameText1252(std::string_view a, std::string_view b) {
    // The four-iterator form of std::equal makes texts of different length unequal. Otherwise
    // every pair is compared after upper-casing both sides.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return UpperCase1252(x) == UpperCase1252(y); });
}

char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

char AsciiUpper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string AsciiLower(std::string_view text) {
    std::string result(text);
    for (char& c : result) {
        c = AsciiLower(c);
    }
    return result;
}

std::string AsciiUpper(std::string_view text) {
    std::string result(text);
    for (char& c : result) {
        c = AsciiUpper(c);
    }
    return result;
}
