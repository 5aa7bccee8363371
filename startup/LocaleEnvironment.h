#pragma once

#include <optional>
#include <string>
#include <string_view>

// Where the locale variables and the C library's locale aliases come from. The program reads its
// own process environment and the system's alias file; tests hand in prepared values.
class LocaleEnvironment {
public:
    virtual ~LocaleEnvironment() = default;

    // The variable's value, std::nullopt when it is not set at all. An empty value is returned
    // as it is; what it means is decided by the reader, not here.
    virtual std::optional<std::string> Variable(const char* name) const = 0;

    // The locale name the C library's alias file gives for name (russian: ru_RU.KOI8-R),
    // std::nullopt when it gives none or there is no such file.
    virtual std::optional<std::string> LocaleAlias(std::string_view name) const = 0;
};

class ProcessLocaleEnvironment final : public LocaleEnvironment {
public:
    std::optional<std::string> Variable(const char* name) const override;
    std::optional<std::string> LocaleAlias(std::string_view name) const override;
};

// The name of the user's formats locale (numbers, dates, currency): LC_ALL, else LC_NUMERIC,
// else LANG, where an empty value counts as unset as it does for the C library. Empty when none
// of them holds a name, which leaves the C locale in force. LC_MESSAGES and LANGUAGE choose
// the interface language only and are not consulted.
std::string FormatsLocaleName(const LocaleEnvironment& environment);
