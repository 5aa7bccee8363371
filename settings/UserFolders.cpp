#include "UserFolders.h"

#include <cstdlib>

namespace {

bool IsAbsolute(const char* path) {
    return path != nullptr && path[0] == '/';
}

} // namespace

std::string ConfigurationHomeFrom(const char* xdgConfigHome, const char* home) {
    if (IsAbsolute(xdgConfigHome)) {
        return xdgConfigHome;
    }
    if (IsAbsolute(home)) {
        return std::string(home) + "/.config";
    }
    return {};
}

std::string ProcessUserFolders::ConfigurationHome() const {
    return ConfigurationHomeFrom(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
}

std::string ProcessUserFolders::AppDataVariable() const {
    const char* value = std::getenv("APPDATA");
    return value ? value : "";
}
