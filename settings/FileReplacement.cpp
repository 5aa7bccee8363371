#include "FileReplacement.h"

#include "FileBytes.h"
#include "FileDescriptor.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Failure = FileReplacementResult::Failure;

// The same bound on following links as the kernel's.
constexpr int MaxLinkHops = 40;
// Attempts at a temporary name before giving up; only leftovers of crashed saves collide.
constexpr int MaxTemporaryNames = 100;
// The file name part kept in the temporary's name, so that it stays within the name limit.
constexpr size_t MaxNameInTemporary = 100;

std::string FolderPart(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Follows symbolic links at the end of the path, so that the link stays and the file it points
// to (which need not exist yet) is replaced. Returns the error code when the links loop.
int ResolveLinks(std::string& path) {
    for (int hop = 0; hop <= MaxLinkHops; ++hop) {
        struct stat status {};
        if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
            return 0;
        }
        std::string target(PATH_MAX, '\0');
        const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
        if (length < 0) {
            return errno;
        }
        if (static_cast<size_t>(length) == target.size()) {
            return ENAMETOOLONG;
        }
        target.resize(static_cast<size_t>(length));
        path = target.starts_with('/') ? target : FolderPart(path) + target;
    }
    return ELOOP;
}

// A temporary file beside the settings file, removed again unless it was renamed into place.
class TemporaryFile {
public:
    TemporaryFile() = default;
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile() {
        if (!path_.empty()) {
            file_.Close();
            ::unlink(path_.c_str());
        }
    }

    // Returns 0 or the error code of the last attempt.
    int Create(const std::string& target, mode_t mode) {
        const std::string folder = FolderPart(target);
        const std::string name = target.substr(folder.size(), MaxNameInTemporary);
        int error = 0;
        for (int attempt = 0; attempt < MaxTemporaryNames; ++attempt) {
            std::string candidate = folder + "." + name + "." + std::to_string(::getpid()) + "-" +
                                    std::to_string(attempt) + ".tmp";
            FileDescriptor file(::open(candidate.c_str(),
                                       O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
            if (file.IsOpen()) {
                file_ = std::move(file);
                path_ = std::move(candidate);
                return 0;
            }
            error = errno;
            if (error != EEXIST) {
                break;
            }
        }
        return error;
    }

    int Fd() const { return file_.Get(); }
    int Close() { return file_.Close(); }

    int RenameTo(const std::string& target) {
        if (::rename(path_.c_str(), target.c_str()) != 0) {
            return errno;
        }
        path_.clear();
        return 0;
    }

private:
    FileDescriptor file_;
    std::string path_;
};

// Makes the rename itself survive a crash. A folder that cannot be synced leaves the new file
// in place all the same, so the outcome does not count.
void SyncFolder(const std::string& folder) {
    FileDescriptor dir(
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.IsOpen()) {
        ::fsync(dir.Get());
    }
}

FileReplacementResult Failed(Failure failure, int error) {
    return {failure, error};
}

} // namespace

FileReplacementResult ReplaceFileContents(const std::string& path, std::string_view bytes) {
    if (path.empty()) {
        return Failed(Failure::Create, ENOENT);
    }
    std::string target = path;
    if (const int error = ResolveLinks(target)) {
        return Failed(Failure::Create, error);
    }

    struct stat existing {};
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    if (exists) {
        if (S_ISDIR(existing.st_mode)) {
            return Failed(Failure::Create, EISDIR);
        }
        if (!S_ISREG(existing.st_mode)) {
            return Failed(Failure::Create, EINVAL);
        }
        // A file this process may not write is not replaced behind its owner's back, even
        // though the folder would allow the rename.
        FileDescriptor probe(::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        if (!probe.IsOpen()) {
            return Failed(Failure::Create, errno);
        }
    }

    TemporaryFile temporary;
    // A new file gets the permissions a plain create would give it, the umask applied; an
    // existing one is matched exactly below.
    if (const int error = temporary.Create(target, exists ? 0600 : 0666)) {
        return Failed(Failure::Create, error);
    }
    if (exists) {
        if (existing.st_uid != ::geteuid() || existing.st_gid != ::getegid()) {
            // Only a privileged process may give a file away; anyone else keeps ownership of
            // a file it was allowed to write, which is no loss.
            [[maybe_unused]] const int ignored =
                ::fchown(temporary.Fd(), existing.st_uid, existing.st_gid);
        }
        if (::fchmod(temporary.Fd(), existing.st_mode & 07777) != 0) {
            return Failed(Failure::Create, errno);
        }
    }

    if (const int error = WriteAll(temporary.Fd(), bytes)) {
        return Failed(Failure::Write, error);
    }
    if (::fsync(temporary.Fd()) != 0) {
        return Failed(Failure::Write, errno);
    }
    if (const int error = temporary.Close()) {
        return Failed(Failure::Write, error);
    }
    if (const int error = temporary.RenameTo(target)) {
        return Failed(Failure::Create, error);
    }
    SyncFolder(FolderPart(target));
    return {};
}
