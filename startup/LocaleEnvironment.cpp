/*
 * Backs LocaleEnvironment with getenv and the system's alias file, and picks the formats locale
 * name by trying LC_ALL, LC_NUMERIC and LANG in that order.
 */
#include "LocaleEnvironment.h"

#include "LocaleAlias.h"

#include <array>
#include <cstdlib>
#include <fstream>

namespace {

// Where the C library reads its aliases from when setlocale meets a name that is no locale.
constexpr const char* CLibraryAliasFile = "/usr/share/locale/locale.alias";

} // namespace

std::optional<std::string> ProcessLocaleEnvironment::Variable(const char* name) const {
    const char* value = std::getenv(name);
    if (value == nullptr) {
        return std::nullopt;
    }
    return std::string(value);
}

std::optional<std::string> ProcessLocaleEnvironment::LocaleAlias(std::string_view name) const {
    // A missing file leaves the stream failed, so the first getline fails and the lookup gives
    // std::nullopt.
    std::ifstream aliasFile(CLibraryAliasFile);
    return FindLocaleAlias(aliasFile, name);
}

std::string FormatsLocaleName(const LocaleEnvironment& environment) {
    constexpr std::array<const char*, 3> precedence{"LC_ALL", "LC_NUMERIC", "LANG"};
    for (const char* name : precedence) {
        std::optional<std::string> value = environment.Variable(name);
        // With LC_ALL set to "" and LANG to de_DE.UTF-8, the result is de_DE.UTF-8.
        if (value && !value->empty()) {
            return *value;
        }
    }
    return {};
}
