#include "LocaleLanguage.h"

#include "Windows1252.h"

#include <unicode/uloc.h>

#include <cstddef>
#include <iterator>
#include <optional>
#include <string>

namespace {

struct LanguageIdEntry {
    std::string_view name; // language[_TERRITORY][@modifier], as Normalized() writes it
    uint16_t id;
};

// The C library's locale names whose identifier ICU does not give as the C library means them.
// Every other name is ICU's to answer.
constexpr LanguageIdEntry CLibraryNames[] = {
    // The old name of Norwegian Bokmal; ICU reads the identifier back as nb_NO only.
    {"no_NO", 0x0414},
    // Cusco Quechua, which ICU files under Quechua (qu).
    {"quz", 0x006B},
    {"quz_PE", 0x0C6B},
    // The C library writes Serbian in Cyrillic unless @latin says otherwise; ICU assumes Latin
    // for Montenegro.
    {"sr_ME", 0x301A},
    // The C library writes Sindhi for India in Arabic script, which has no identifier; ICU
    // assumes Devanagari, which sd_IN@devanagari names.
    {"sd_IN", UnspecifiedLanguageId},
    // Yugoslavia, as Serbia and Montenegro was called until 2003, from the locales older C
    // libraries shipped: sr_YU in Latin script and sr_YU@cyrillic.
    {"sr_YU", 0x081A},
    {"sr_YU@cyrillic", 0x0C1A},
};

// A name the lookup below can match: lower-case language, upper-case territory (letters or
// digits), lower-case modifier.
constexpr bool IsNormalized(std::string_view name) {
    enum class Part { Language, Territory, Modifier };
    Part part = Part::Language;
    for (const char c : name) {
        const bool lower = c >= 'a' && c <= 'z';
        const bool upperOrDigit = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (c == '_' && part == Part::Language) {
            part = Part::Territory;
        } else if (c == '@' && part != Part::Modifier) {
            part = Part::Modifier;
        } else if (part == Part::Territory ? !upperOrDigit : !lower) {
            return false;
        }
    }
    return !name.empty();
}

constexpr bool TableIsWellFormed() {
    for (size_t i = 0; i < std::size(CLibraryNames); ++i) {
        if (!IsNormalized(CLibraryNames[i].name)) {
            return false;
        }
        for (size_t j = i + 1; j < std::size(CLibraryNames); ++j) {
            if (CLibraryNames[i].name == CLibraryNames[j].name) {
                return false;
            }
        }
    }
    return true;
}
static_assert(TableIsWellFormed(), "every locale name once, written as the lookup builds it");

// The C library's modifiers that choose a script or a variant, as ICU writes them.
struct ModifierEntry {
    std::string_view modifier;
    std::string_view script;
    std::string_view variant;
};

constexpr ModifierEntry Modifiers[] = {
    {"latin", "Latn", ""},
    {"cyrillic", "Cyrl", ""},
    {"devanagari", "Deva", ""},
    {"valencia", "", "VALENCIA"},
};

struct LocaleNameParts {
    std::string_view language;
    std::string_view territory;
    std::string_view modifier;
    bool hasTerritory = false;
};

// Splits language[_TERRITORY][.codeset][@modifier]; the codeset is dropped.
LocaleNameParts Split(std::string_view name) {
    LocaleNameParts parts;
    if (const size_t at = name.find('@'); at != std::string_view::npos) {
        parts.modifier = name.substr(at + 1);
        name = name.substr(0, at);
    }
    if (const size_t dot = name.find('.'); dot != std::string_view::npos) {
        name = name.substr(0, dot);
    }
    const size_t underscore = name.find('_');
    parts.language = name.substr(0, underscore);
    if (underscore != std::string_view::npos) {
        parts.hasTerritory = true;
        parts.territory = name.substr(underscore + 1);
    }
    return parts;
}

bool IsAsciiLetters(std::string_view text) {
    for (const char c : text) {
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) {
            return false;
        }
    }
    return true;
}

bool IsDigits(std::string_view text) {
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

// The shapes the C library's names take: a language of two or three letters, a territory of two
// letters or a region of three digits (es_419). Anything else never reaches ICU, whose parser
// accepts far more (ru-RU, three-letter codes for two-letter languages) than the C library does.
bool HasLocaleShape(const LocaleNameParts& parts) {
    const size_t languageLength = parts.language.size();
    if (languageLength < 2 || languageLength > 3 || !IsAsciiLetters(parts.language)) {
        return false;
    }
    if (!parts.hasTerritory) {
        return true;
    }
    return (parts.territory.size() == 2 && IsAsciiLetters(parts.territory)) ||
           (parts.territory.size() == 3 && IsDigits(parts.territory));
}

std::string Normalized(const LocaleNameParts& parts, bool withModifier) {
    std::string key = AsciiLower(parts.language);
    if (parts.hasTerritory) {
        key += '_' + AsciiUpper(parts.territory);
    }
    if (withModifier) {
        key += '@' + AsciiLower(parts.modifier);
    }
    return key;
}

std::optional<uint16_t> FindCLibraryName(std::string_view key) {
    for (const LanguageIdEntry& entry : CLibraryNames) {
        if (entry.name == key) {
            return entry.id;
        }
    }
    return std::nullopt;
}

// A locale as ICU names it: language[_Script][_TERRITORY][_VARIANT].
struct IcuLocale {
    std::string language;
    std::string script;
    std::string territory;
    std::string variant;

    std::string Id() const {
        std::string id = language;
        if (!script.empty()) {
            id += '_' + script;
        }
        if (!territory.empty() || !variant.empty()) {
            id += '_' + territory;
        }
        if (!variant.empty()) {
            id += '_' + variant;
        }
        return id;
    }
};

// Whether an ICU call succeeded and left a terminated text in the buffer.
bool IsComplete(UErrorCode status) {
    return U_SUCCESS(status) && status != U_STRING_NOT_TERMINATED_WARNING;
}

// The identifier ICU has for exactly this locale. For a territory or script it has no identifier
// for, ICU answers with the language's own (0x0019 for ru_UA); such an answer is recognised by
// ICU's name for it, which then is not the locale asked for.
std::optional<uint16_t> ExactIcuId(const IcuLocale& locale) {
    const std::string id = locale.Id();
    const uint32_t lcid = uloc_getLCID(id.c_str());
    if (lcid == 0 || lcid > 0xFFFF) {
        return std::nullopt;
    }
    char name[ULOC_FULLNAME_CAPACITY];
    UErrorCode status = U_ZERO_ERROR;
    uloc_getLocaleForLCID(lcid, name, sizeof name, &status);
    if (!IsComplete(status) || name != id) {
        return std::nullopt;
    }
    return static_cast<uint16_t>(lcid);
}

// The script ICU expects for the language in the territory (Cyrl for sr_RS, Latn for uz_UZ);
// ICU names the locales of languages written in several scripts with it.
std::string LikelyScript(const IcuLocale& locale) {
    char maximized[ULOC_FULLNAME_CAPACITY];
    UErrorCode status = U_ZERO_ERROR;
    uloc_addLikelySubtags(locale.Id().c_str(), maximized, sizeof maximized, &status);
    if (!IsComplete(status)) {
        return {};
    }
    char script[ULOC_SCRIPT_CAPACITY];
    uloc_getScript(maximized, script, sizeof script, &status);
    return IsComplete(status) ? std::string(script) : std::string();
}

std::optional<uint16_t> IcuId(IcuLocale locale) {
    if (const std::optional<uint16_t> id = ExactIcuId(locale)) {
        return id;
    }
    // Only a territory is completed: a language alone keeps its neutral identifier (ru stays
    // 0x0019 and does not become Russian in Russia).
    if (!locale.script.empty() || locale.territory.empty()) {
        return std::nullopt;
    }
    locale.script = LikelyScript(locale);
    if (locale.script.empty()) {
        return std::nullopt;
    }
    return ExactIcuId(locale);
}

std::optional<uint16_t> Lookup(const LocaleNameParts& parts, bool withModifier) {
    if (const std::optional<uint16_t> id = FindCLibraryName(Normalized(parts, withModifier))) {
        return id;
    }
    IcuLocale locale{AsciiLower(parts.language), {}, AsciiUpper(parts.territory), {}};
    if (withModifier) {
        const std::string modifier = AsciiLower(parts.modifier);
        for (const ModifierEntry& entry : Modifiers) {
            if (entry.modifier == modifier) {
                locale.script = entry.script;
                locale.variant = entry.variant;
                return IcuId(locale);
            }
        }
        return std::nullopt;
    }
    return IcuId(locale);
}

bool IsCLocale(const LocaleNameParts& parts) {
    const std::string language = AsciiLower(parts.language);
    return !parts.hasTerritory && (language == "c" || language == "posix");
}

} // namespace

uint16_t WindowsLanguageId(std::string_view localeName) {
    if (localeName.empty()) {
        return InvariantLanguageId;
    }
    const LocaleNameParts parts = Split(localeName);
    if (IsCLocale(parts)) {
        return InvariantLanguageId;
    }
    if (!HasLocaleShape(parts)) {
        return UnspecifiedLanguageId;
    }
    if (!parts.modifier.empty()) {
        if (const std::optional<uint16_t> id = Lookup(parts, true)) {
            return *id;
        }
    }
    return Lookup(parts, false).value_or(UnspecifiedLanguageId);
}
