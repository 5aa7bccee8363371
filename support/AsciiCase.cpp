/*
 * Only 'A'-'Z' and 'a'-'z' move, by their fixed distance in ASCII, and the string forms fold a
 * copy char by char. A char above 0x7F is negative where char is signed and fails both range
 * checks, so it passes unchanged.
 */
#include "AsciiCase.h"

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
