/*
 * Walks the symbolic links at the end of a settings path one at a time, rewriting the path in
 * place, and checks each link's owners before reading it. The walk stops with 0 at the first path
 * that is no link or cannot be examined.
 */
#include "LinkRule.h"

#include "PathParts.h"

#include <cerrno>
#include <climits>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The same bound on following links as the kernel's.
constexpr int MaxLinkHops = 40;

bool MayFollow(const std::string& link, const struct stat& linkStatus) {
    if (linkStatus.st_uid == ::geteuid()) {
        return true;
    }
    const std::string folder = FolderPart(link);
    struct stat folderStatus {};
    struct stat fileStatus {};
    // An empty folder part means the link sits in the working directory, so "." is checked.
    return ::stat(folder.empty() ? "." : folder.c_str(), &folderStatus) == 0 &&
           folderStatus.st_uid == linkStatus.st_uid && ::stat(link.c_str(), &fileStatus) == 0 &&
           fileStatus.st_uid == linkStatus.st_uid;
}

} // namespace

int ResolveSettingsLinks(std::string& path) {
    // Forty links can be followed; a forty-first is followed and then ends the loop with ELOOP.
    for (int hop = 0; hop <= MaxLinkHops; ++hop) {
        struct stat status {};
        if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
            return 0;
        }
        if (!MayFollow(path, status)) {
            return EACCES;
        }
        std::string target(PATH_MAX, '\0');
        const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
        if (length < 0) {
            return errno;
        }
        // A target that fills the whole buffer may have been cut short, so it is refused.
        if (static_cast<size_t>(length) == target.size()) {
            return ENAMETOOLONG;
        }
        target.resize(static_cast<size_t>(length));
        // A relative target counts from the link's folder, e.g. "/home/a/x.ini" leading to "b.ini"
        // gives "/home/a/b.ini".
        path = target.starts_with('/') ? target : FolderPart(path) + target;
    }
    return ELOOP;
}
