#include "UnitUnwantedUserLanguages.h"

#include "LocaleLanguage.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>

namespace {

// Every character is stored this much above its code, modulo 256.
constexpr unsigned char TextShift = 0x3C;

constexpr char ShiftedBy(char c, unsigned char amount) {
    return static_cast<char>(static_cast<unsigned char>(static_cast<unsigned char>(c) + amount));
}

// Runs only while compiling, so the program file holds the scrambled bytes and never the plain
// text they were made from.
template <std::size_t N> consteval std::array<char, N - 1> Scrambled(const char (&plain)[N]) {
    std::array<char, N - 1> stored{};
    for (std::size_t i = 0; i < stored.size(); ++i) {
        stored[i] = ShiftedBy(plain[i], TextShift);
    }
    return stored;
}

constexpr auto StoredCaption = Scrambled("kopfquiz");
constexpr auto StoredMessage = Scrambled("Das Programm ist in Ihrem Land nicht erh\xE4ltlich.");
static_assert(StoredCaption.size() == 8 && StoredMessage.size() == 48);

void Unscramble(std::string& text) {
    constexpr auto back = static_cast<unsigned char>(0x100 - TextShift);
    for (char& c : text) {
        c = ShiftedBy(c, back);
    }
}

} // namespace

LanguageGate::LanguageGate()
    : UnwantedLanguageCaption(StoredCaption.begin(), StoredCaption.end()),
      UnwantedLanguageMessage(StoredMessage.begin(), StoredMessage.end()) {}

bool LanguageGate::IsUnwantedUserLanguage(const LocaleEnvironment& environment) {
    const std::string localeName = FormatsLocaleName(environment);
    UserLanguageId = WindowsLanguageId(localeName);
    // As for setlocale, a name is taken as an alias only when it names no locale of its own;
    // so the alias file is not even read for the usual names.
    if (UserLanguageId == UnspecifiedLanguageId) {
        if (const std::optional<std::string> aliased = environment.LocaleAlias(localeName)) {
            UserLanguageId = WindowsLanguageId(*aliased);
        }
    }
    return std::find(UnwantedLanguageIds.begin(), UnwantedLanguageIds.end(), UserLanguageId) !=
           UnwantedLanguageIds.end();
}

void LanguageGate::UnscrambleTexts() {
    if (textsUnscrambled_) {
        return;
    }
    Unscramble(UnwantedLanguageCaption);
    Unscramble(UnwantedLanguageMessage);
    textsUnscrambled_ = true;
}
