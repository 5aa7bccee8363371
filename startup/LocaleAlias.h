#pragma once

#include <istream>
#include <optional>
#include <string>
#include <string_view>

// Looks a name up in a locale alias file of the C library, whose lines read "alias name"
// (russian ru_RU.KOI8-R), separated by blanks or tabs; lines starting with # are comments.
// Aliases are compared without regard to ASCII case and the first line that matches counts, as
// the C library compares them. Returns the locale name the alias stands for, std::nullopt when
// no line names it.
std::optional<std::string> FindLocaleAlias(std::istream& aliasFile, std::string_view name);
