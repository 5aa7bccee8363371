#pragma once

#include "LocaleEnvironment.h"

#include <array>
#include <cstdint>
#include <string>

// The language identifiers of the users the program does not serve, searched from the first to
// the last: sixteen Arabic locales, then fifteen locales of fourteen other languages.
inline constexpr std::array<uint16_t, 31> UnwantedLanguageIds{
    0x0401, 0x0801, 0x0C01, 0x1001, 0x1401, 0x1801, 0x1C01, 0x2001, 0x2401, 0x2801, 0x2C01,
    0x3001, 0x3401, 0x3801, 0x3C01, 0x4001, 0x0402, 0x0405, 0x0415, 0x0418, 0x0419, 0x041A,
    0x0C1A, 0x041B, 0x041C, 0x041F, 0x0422, 0x0423, 0x0424, 0x081A, 0x0429,
};

// Checks the user's locale once at start-up, before any window exists, and holds the texts of
// the message box that ends the program for the users listed above. Showing that box and ending
// the program are the caller's part.
class LanguageGate {
public:
    LanguageGate();

    // Reads the identifier of the user's formats locale into UserLanguageId and tells whether
    // it is one of UnwantedLanguageIds. A name that is only an alias of the C library (russian)
    // counts as the locale it stands for. Only exact identifiers count: Russian in Moldova is
    // not Russian in Russia.
    bool IsUnwantedUserLanguage(const LocaleEnvironment& environment);

    // Makes both texts readable, in place, just before they are shown. Only the first call
    // changes them, so the texts stay readable however often it is called.
    void UnscrambleTexts();

    // 0xFFFF, a value in no table, until IsUnwantedUserLanguage has read it.
    uint16_t UserLanguageId = 0xFFFF;
    // Caption (8 characters) and text (48 characters) of the message box, German, Windows-1252
    // bytes. They are kept scrambled until UnscrambleTexts so that they cannot be read in the
    // program file.
    std::string UnwantedLanguageCaption;
    std::string UnwantedLanguageMessage;

private:
    bool textsUnscrambled_ = false;
};
