#include "UserFolders.h"

#include <cstdlib>

namespace {

bool IsAbsolute(const char* path) {
    return path != nullptr && path[0] == '/';
}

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

std::string ProcessUserFolders::ConfigurationHome() const {
    return ConfigurationHomeFrom(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
}

std::string ProcessUserFolders::DataHome() const {
    return DataHomeFrom(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

std::string ProcessUserFolders::AppDataVariable() const {
    const char* value = std::getenv("APPDATA");
    return value ? value : "";
}
