/*
 * Removes from the process environment the folder variables that are not absolute. The
 * single-folder variables go outright; the colon-separated lists keep only their absolute entries,
 * in order, are rewritten only when something was dropped, and are removed when nothing is left.
 */
#include "FolderVariables.h"

#include <array>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// HOME among them: the sound library, for one, falls back on $HOME/.config for its cookie.
constexpr std::array<const char*, 6> Folders = {"HOME",           "XDG_CONFIG_HOME",
                                                "XDG_DATA_HOME",  "XDG_CACHE_HOME",
                                                "XDG_STATE_HOME", "XDG_RUNTIME_DIR"};
constexpr std::array<const char*, 2> FolderLists = {"XDG_CONFIG_DIRS", "XDG_DATA_DIRS"};

bool IsAbsolute(std::string_view folder) {
    return folder.starts_with('/');
}

// The list's absolute entries, in their order, joined by ':' again.
std::string AbsoluteEntries(std::string_view list) {
    std::string kept;
    for (;;) {
        const size_t colon = list.find(':');
        // Without a colon, substr takes the rest: "a::/usr/share" yields "a", "" and "/usr/share",
        // so relative and empty entries both fall out, leaving "/usr/share".
        const std::string_view entry = list.substr(0, colon);
        if (IsAbsolute(entry)) {
            kept += kept.empty() ? "" : ":";
            kept += entry;
        }
        if (colon == std::string_view::npos) {
            return kept;
        }
        list.remove_prefix(colon + 1);
    }
}

} // namespace

void RemoveRelativeFolderVariables() {
    for (const char* name : Folders) {
        const char* value = std::getenv(name);
        // An empty value is not absolute and is removed too.
        if (value != nullptr && !IsAbsolute(value)) {
            ::unsetenv(name);
        }
    }
    for (const char* name : FolderLists) {
        const char* value = std::getenv(name);
        if (value == nullptr) {
            continue;
        }
        const std::string kept = AbsoluteEntries(value);
        if (kept.empty()) {
            ::unsetenv(name);
        } else if (kept != value) {
            ::setenv(name, kept.c_str(), 1);
        }
    }
}
