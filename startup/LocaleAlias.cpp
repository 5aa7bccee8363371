/*
 * Reads an alias file line by line and returns the second word of the first line whose first word
 * matches the name without regard to ASCII case. Blanks separate the words, and a matching line
 * without a second word is skipped rather than ending the search.
 */
#include "LocaleAlias.h"

#include "Windows1252.h"

#include <cstddef>
#include <string>

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}

// The next word of line from position on, and position moved behind it.
std::string_view NextWord(std::string_view line, std::size_t& position) {
    while (position < line.size() && IsBlank(line[position])) {
        ++position;
    }
    const std::size_t start = position;
    while (position < line.size() && !IsBlank(line[position])) {
        ++position;
    }
    return line.substr(start, position - start);
}

} // namespace

std::optional<std::string> FindLocaleAlias(std::istream& aliasFile, std::string_view name) {
    // An empty name could match no line anyway, since lines with an empty first word are skipped.
    if (name.empty()) {
        return std::nullopt;
    }
    const std::string wanted = AsciiLower(name);
    std::string line;
    while (std::getline(aliasFile, line)) {
        std::size_t position = 0;
        const std::string_view alias = NextWord(line, position);
        if (alias.empty() || alias.front() == '#' || AsciiLower(alias) != wanted) {
            continue;
        }
        const std::string_view localeName = NextWord(line, position);
        if (!localeName.empty()) {
            return std::string(localeName);
        }
    }
    return std::nullopt;
}
