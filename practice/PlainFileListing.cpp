#include "PlainFileListing.h"

#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>

namespace {

struct DirectoryCloser {
    void operator()(DIR* directory) const { closedir(directory); }
};
using DirectoryHandle = std::unique_ptr<DIR, DirectoryCloser>;

bool IsDotEntry(const char* name) {
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

} // namespace

std::vector<std::string> ListPlainFiles(const std::string& folder) {
    std::vector<std::string> names;
    const DirectoryHandle directory(opendir(folder.c_str()));
    if (!directory) {
        return names;
    }
    const int directoryFd = dirfd(directory.get());
    // A read error ends the listing like its end does; what was read so far is kept.
    while (const dirent* entry = readdir(directory.get())) {
        if (IsDotEntry(entry->d_name)) {
            continue;
        }
        // Follows links, so a link counts as what it leads to and a broken one fails here.
        struct stat status {};
        if (fstatat(directoryFd, entry->d_name, &status, 0) != 0) {
            continue;
        }
        if (S_ISREG(status.st_mode)) {
            names.emplace_back(entry->d_name);
        }
    }
    return names;
}
