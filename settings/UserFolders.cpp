/*
 * Derives the desktop's folders from environment values. The From functions take raw variable
 * values, null for unset, so tests can call them directly; ProcessUserFolders only hands them the
 * process environment.
 */
#include "UserFolders.h"

#include <cstdlib>
#include <string_view>

namespace {

// Null counts as not absolute, so an unset variable falls through to the next choice.
bool IsAbsolute(const char* path) {
    return path != nullptr && path[0] == '/';
}

// The suffix is appended to home as given, e.g. HOME "/home/u" gives "/home/u/.config".
std::string DesktopFolderFrom(const char* xdgVariable, const char* home, const char* belowHome) {
    if (IsAbsolute(xdgVariable)) {
        return xdgVariable;
    }
    if (IsAbsolute(home)) {
        return std::string(home) + belowHome;
    }
    return {};
}

} // namespace

std::string ConfigurationHomeFrom(const char* xdgConfigHome, const char* home) {
    return DesktopFolderFrom(xdgConfigHome, home, "/.config");
}

std::string DataHomeFrom(const char* xdgDataHome, const char* home) {
    return DesktopFolderFrom(xdgDataHome, home, "/.local/share");
}

std::vector<std::string> ConfigurationDirsFrom(const char* xdgConfigDirs) {
    // A value such as ":" is not empty, so it yields an empty list rather than /etc/xdg.
    if (xdgConfigDirs == nullptr || xdgConfigDirs[0] == '\0') {
        return {"/etc/xdg"};
    }
    std::vector<std::string> folders;
    std::string_view rest = xdgConfigDirs;
    // E.g. "/etc/a::rel:/b" gives "/etc/a" and "/b"; the empty and relative entries are skipped.
    for (;;) {
        const size_t colon = rest.find(':');
        const std::string_view entry = rest.substr(0, colon);
        if (entry.starts_with('/')) {
            folders.emplace_back(entry);
        }
        // The last entry has no colon, and substr up to npos takes the whole rest.
        if (colon == std::string_view::npos) {
            return folders;
        }
        rest.remove_prefix(colon + 1);
    }
}

std::string ProcessUserFolders::ConfigurationHome() const {
    return ConfigurationHomeFrom(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
}

std::string ProcessUserFolders::DataHome() const {
    return DataHomeFrom(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

std::string ProcessUserFolders::AppDataVariable() const {
    const char* value = std::getenv("APPDATA");
    // An unset APPDATA becomes the empty string.
    return value ? value : "";
}

std::vector<std::string> ProcessUserFolders::ConfigurationDirs() const {
    return ConfigurationDirsFrom(std::getenv("XDG_CONFIG_DIRS"));
}
