#pragma once

#include <cstdint>
#include <string_view>

// The identifier of the invariant locale, the counterpart of the C and POSIX locales; also
// the answer for an empty name, which leaves the C locale in force.
inline constexpr uint16_t InvariantLanguageId = 0x007F;
// The identifier given to a locale that has no published identifier of its own, such as a
// language in a country it has no identifier for (ru_UA, ar_SD) or a name nobody knows.
inline constexpr uint16_t UnspecifiedLanguageId = 0x1000;

// Turns a locale name of the form language[_TERRITORY][.codeset][@modifier] into its Windows
// language identifier (low 10 bits the primary language, high 6 bits the sublanguage), as ICU
// knows them, corrected where ICU reads a name otherwise than the C library means it.
//
// - The codeset is ignored. Case does not matter (ru_ru names the same locale as ru_RU).
// - A modifier that selects a script or variant with an identifier of its own chooses it
//   (sr_RS@latin, uz_UZ@cyrillic, ca_ES@valencia); any other modifier (de_DE@euro,
//   be_BY@latin) is ignored.
// - A language without a territory (ru, de) gives the language's neutral identifier, e.g.
//   0x0019 for Russian, which names no country.
// - C, POSIX and the empty name give InvariantLanguageId; every other name without a published
//   identifier gives UnspecifiedLanguageId. So does an alias such as russian, which only the
//   C library's alias file turns into a locale name (FindLocaleAlias).
//
// Never fails: every name, however malformed, yields one of these values.
uint16_t WindowsLanguageId(std::string_view localeName);
