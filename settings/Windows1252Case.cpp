/*
 * Changes the case of single Windows-1252 characters by code: the accented letters move by 0x20
 * within the upper half, Š, Œ and Ž move by 0x10 between their two code points, and ÿ pairs with Ÿ
 * at 0x9F. Every other character goes to the ASCII functions, and SameText1252 compares through
 * UpperCase1252 alone.
 */
#include "Windows1252Case.h"

#include "AsciiCase.h"

#include <algorithm>

namespace {

unsigned char Code(char c) {
    return static_cast<unsigned char>(c);
}

char FromCode(unsigned code) {
    return static_cast<char>(code);
}

} // namespace

char UpperCase1252(char c) {
    const unsigned code = Code(c);
    // à to þ, without ÷.
    if (code >= 0xE0 && code <= 0xFE && code != 0xF7) {
        return FromCode(code - 0x20);
    }
    switch (code) {
    case 0x9A: // š
    case 0x9C: // œ
    case 0x9E: // ž
        // For example š at 0x9A becomes 0x8A, the code that LowerCase1252 turns back by adding
        // 0x10.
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
    // The four-iterator form also compares lengths, so texts of different lengths are never equal.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return UpperCase1252(x) == UpperCase1252(y); });
}
