/*
 * Copies the text and shifts only the bytes 'A' to 'Z' or 'a' to 'z'; every other byte, UTF-8
 * sequences included, passes unchanged.
 */
#include "AsciiCase.h"

std::string AsciiLower(std::string_view text) {
    std::string result(text);
    for (char& c : result) {
        if (c >= 'A' && c <= 'Z') {
            // 'Q' - 'A' + 'a' gives 'q'.
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return result;
}

std::string AsciiUpper(std::string_view text) {
    std::string result(text);
    for (char& c : result) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return result;
}
