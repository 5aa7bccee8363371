#include "LocaleEnvironment.h"

#include <array>
#include <cstdlib>

std::optional<std::string> ProcessLocaleEnvironment::Variable(const char* name) const {
    const char* value = std::getenv(name);
    if (value == nullptr) {
        return std::nullopt;
    }
    return std::string(value);
}

std::string FormatsLocaleName(const LocaleEnvironment& environment) {
    constexpr std::array<const char*, 3> precedence{"LC_ALL", "LC_NUMERIC", "LANG"};
    for (const char* name : precedence) {
        std::optional<std::string> value = environment.Variable(name);
        if (value && !value->empty()) {
            return *value;
        }
    }
    return {};
}
