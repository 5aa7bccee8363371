#include "FileReplacement.h"

#include "FileBytes.h"
#include "FileDescriptor.h"
#include "LinkRule.h"
#include "PathParts.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Failure = FileReplacementResult::Failure;

// Attempts at a temporary name before giving up; only leftovers of crashed saves collide.
constexpr int MaxTemporaryNames = 100;
// The file name part kept in the temporary's name, so that it stays within the name limit.
constexpr size_t MaxNameInTemporary = 100;

bool IsDecimal(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The names this program gives its temporary files: ".<name>.kopfquiz-save-<pid>-<attempt>.tmp".
// The tag keeps a file the user named like a temporary out of the clearing away.
// Built by appending: a literal plus a temporary string makes GCC 12 at -O3 warn, falsely, that
// the copy may overlap itself (-Wrestrict), which stops a build with warnings as errors.
std::string TemporaryPrefix(const std::string& target) {
    std::string prefix = ".";
    prefix += FileNamePart(target).substr(0, MaxNameInTemporary);
    prefix += ".kopfquiz-save-";
    return prefix;
}

bool IsTemporaryName(std::string_view name, std::string_view prefix) {
    static constexpr std::string_view Suffix = ".tmp";
    if (!name.starts_with(prefix) || !name.ends_with(Suffix) ||
        name.size() <= prefix.size() + Suffix.size()) {
        return false;
    }
    const std::string_view middle =
        name.substr(prefix.size(), name.size() - prefix.size() - Suffix.size());
    const size_t dash = middle.find('-');
    return dash != std::string_view::npos && IsDecimal(middle.substr(0, dash)) &&
           IsDecimal(middle.substr(dash + 1));
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// True when the name in the folder still leads to the open file, so that a lock on the file
// covers the name.
bool NameLeadsTo(int folder, const char* name, int fd) {
    struct stat byName {};
    struct stat byFd {};
    return ::fstatat(folder, name, &byName, AT_SYMLINK_NOFOLLOW) == 0 && ::fstat(fd, &byFd) == 0 &&
           SameFile(byName, byFd);
}

// True when the open file can be a temporary of this program: the running user's own, and
// empty or beginning as every settings text does, with a section header.
bool LooksLikeOwnTemporary(int fd, const struct stat& status) {
    if (!S_ISREG(status.st_mode) || status.st_uid != ::geteuid()) {
        return false;
    }
    char first = 0;
    const ssize_t count = ::pread(fd, &first, 1, 0);
    return count == 0 || (count == 1 && first == '[');
}

// Removes what saves killed half-way left behind beside the target, and nothing else: a file
// of another user, or one that does not hold what a save writes, stays whatever its name. A
// save holds a lock on its temporary file for as long as the file has a name, so a file that
// can be locked belongs to no save that is still running.
void RemoveStaleTemporaries(const std::string& target) {
    const std::string folder = FolderPart(target);
    const std::string prefix = TemporaryPrefix(target);
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.empty() ? "." : folder.c_str()),
                                                  ::closedir);
    if (!dir) {
        return;
    }
    // Named relative to the folder: the folder's path and a name may be longer together than
    // a path may be.
    const int folderFd = ::dirfd(dir.get());
    while (const dirent* entry = ::readdir(dir.get())) {
        if (!IsTemporaryName(entry->d_name, prefix)) {
            continue;
        }
        const FileDescriptor file(::openat(
            folderFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        struct stat status {};
        if (file.IsOpen() && ::fstat(file.Get(), &status) == 0 &&
            LooksLikeOwnTemporary(file.Get(), status) &&
            ::flock(file.Get(), LOCK_EX | LOCK_NB) == 0 &&
            NameLeadsTo(folderFd, entry->d_name, file.Get())) {
            ::unlinkat(folderFd, entry->d_name, 0);
        }
    }
}

// A temporary file beside the settings file. Where the file system allows, it has no name
// until it is complete, so a save killed while writing leaves nothing behind; otherwise it is
// named at once. Either way it is locked while it has a name, and the name is removed again
// unless it was renamed into place. Every name is relative to the open folder, so that a target
// as long as a path may be still has a temporary beside it.
class TemporaryFile {
public:
    // The folder stays open for as long as the temporary lives.
    explicit TemporaryFile(int folder) : folder_(folder) {}
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile() {
        if (!name_.empty()) {
            ::unlinkat(folder_, name_.c_str(), 0);
        }
    }

    // Returns 0 or the error code of the last attempt.
    int Create(const std::string& target, mode_t mode) {
        target_ = target;
        FileDescriptor file(::openat(folder_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode));
        if (file.IsOpen() && Lock(std::move(file)) == 0) {
            return 0;
        }
        return CreateNamed(mode);
    }

    int Fd() const { return file_.Get(); }

    // Gives a nameless file its temporary name; the name is needed for the rename into place.
    int Name() {
        if (!name_.empty()) {
            return 0;
        }
        const std::string descriptorPath = "/proc/self/fd/" + std::to_string(file_.Get());
        int error = 0;
        for (int attempt = 0; attempt < MaxTemporaryNames; ++attempt) {
            std::string candidate = Candidate(attempt);
            if (::linkat(AT_FDCWD, descriptorPath.c_str(), folder_, candidate.c_str(),
                         AT_SYMLINK_FOLLOW) == 0 ||
                ::linkat(file_.Get(), "", folder_, candidate.c_str(), AT_EMPTY_PATH) == 0) {
                name_ = std::move(candidate);
                return 0;
            }
            error = errno;
            if (error != EEXIST) {
                break;
            }
        }
        return error;
    }

    // The lock stays with a duplicate until the name is gone.
    int Close() { return file_.Close(); }

    // Renames the temporary over the target, which is in the same folder.
    int RenameToTarget() {
        if (::renameat(folder_, name_.c_str(), folder_, FileNamePart(target_).c_str()) != 0) {
            return errno;
        }
        name_.clear();
        return 0;
    }

private:
    std::string Candidate(int attempt) const {
        return TemporaryPrefix(target_) + std::to_string(::getpid()) + "-" +
               std::to_string(attempt) + ".tmp";
    }

    // Returns 0 or the error code; the file is closed unless it was locked.
    int Lock(FileDescriptor file) {
        FileDescriptor lock = FileDescriptor::DuplicateOf(file.Get());
        if (!lock.IsOpen() || ::flock(lock.Get(), LOCK_EX | LOCK_NB) != 0) {
            return errno;
        }
        file_ = std::move(file);
        lock_ = std::move(lock);
        return 0;
    }

    int CreateNamed(mode_t mode) {
        int error = 0;
        for (int attempt = 0; attempt < MaxTemporaryNames; ++attempt) {
            std::string candidate = Candidate(attempt);
            FileDescriptor file(::openat(folder_, candidate.c_str(),
                                         O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                         mode));
            if (!file.IsOpen()) {
                error = errno;
                if (error != EEXIST) {
                    break;
                }
                continue;
            }
            // Another save clearing away leftovers may take the name between the create and
            // the lock; then the name is no longer this file's and the next one is tried.
            const int fd = file.Get();
            if (const int lockError = Lock(std::move(file))) {
                if (lockError != EWOULDBLOCK) {
                    ::unlinkat(folder_, candidate.c_str(), 0);
                    return lockError;
                }
            } else if (NameLeadsTo(folder_, candidate.c_str(), fd)) {
                name_ = std::move(candidate);
                return 0;
            } else {
                file_.Close();
                lock_.Close();
            }
            error = EEXIST;
        }
        return error;
    }

    int folder_;
    std::string target_;
    FileDescriptor file_;
    FileDescriptor lock_;
    std::string name_;
};

// A file-size limit (ulimit -f) must fail the write with EFBIG, not kill the process.
class FileSizeSignalIgnored {
public:
    FileSizeSignalIgnored() {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        ::sigaction(SIGXFSZ, &ignore, &previous_);
    }
    ~FileSizeSignalIgnored() { ::sigaction(SIGXFSZ, &previous_, nullptr); }
    FileSizeSignalIgnored(const FileSizeSignalIgnored&) = delete;
    FileSizeSignalIgnored& operator=(const FileSizeSignalIgnored&) = delete;

private:
    struct sigaction previous_ {};
};

// Makes the rename itself survive a crash. A folder that cannot be synced leaves the new file
// in place all the same, so the outcome does not count.
void SyncFolder(int folder) {
    FileDescriptor dir(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.IsOpen()) {
        ::fsync(dir.Get());
    }
}

// What a file system without owners and permission bits (FAT, and network shares of it)
// answers a change of them with.
bool RefusedByFileSystem(int error) {
    return error == EPERM || error == ENOSYS || error == EOPNOTSUPP;
}

FileReplacementResult Failed(Failure failure, int error) {
    return {failure, error};
}

// Writes the text from the start of the open file and cuts the file to its length.
int WriteFromStart(int fd, std::string_view bytes) {
    if (::lseek(fd, 0, SEEK_SET) != 0) {
        return errno;
    }
    if (const int error = WriteAll(fd, bytes)) {
        return error;
    }
    if (::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0 || ::fsync(fd) != 0) {
        return errno;
    }
    return 0;
}

// Without the atomic rename the file is rewritten where it is, its old bytes kept in memory
// and put back when the new ones do not all fit, so that it is never left short.
FileReplacementResult RewriteInPlace(const std::string& target, std::string_view bytes) {
    const FileReadResult old = ReadWholeFile(target);
    if (old.outcome != FileReadResult::Outcome::Read) {
        return Failed(Failure::Create,
                      old.outcome == FileReadResult::Outcome::Failed ? old.error : ENOENT);
    }
    FileDescriptor file(
        ::open(target.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file.IsOpen()) {
        return Failed(Failure::Create, errno);
    }
    if (const int error = WriteFromStart(file.Get(), bytes)) {
        [[maybe_unused]] const int restored = WriteFromStart(file.Get(), old.bytes);
        return Failed(Failure::Write, error);
    }
    if (const int error = file.Close()) {
        return Failed(Failure::Write, error);
    }
    return {};
}

} // namespace

FileReplacementResult ReplaceFileContents(const std::string& path, std::string_view bytes) {
    if (path.empty()) {
        return Failed(Failure::Create, ENOENT);
    }
    std::string target = path;
    if (const int error = ResolveSettingsLinks(target)) {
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

    const FileSizeSignalIgnored fileSizeLimitFailsTheWrite;
    RemoveStaleTemporaries(target);
    // Opened for its path alone: a folder that may be searched but not read still takes the
    // temporary.
    const std::string folderPath = FolderPart(target);
    const FileDescriptor folder(
        ::open(folderPath.empty() ? "." : folderPath.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!folder.IsOpen()) {
        return Failed(Failure::Create, errno);
    }
    TemporaryFile temporary(folder.Get());
    // A new file gets the permissions a plain create would give it, the umask applied; an
    // existing one is matched exactly below.
    if (const int error = temporary.Create(target, exists ? 0600 : 0666)) {
        // A folder that takes no new file still lets a writable file be rewritten.
        return exists ? RewriteInPlace(target, bytes) : Failed(Failure::Create, error);
    }
    if (exists) {
        if (existing.st_uid != ::geteuid() || existing.st_gid != ::getegid()) {
            // Only a privileged process may give a file away; anyone else keeps ownership of
            // a file it was allowed to write, which is no loss.
            [[maybe_unused]] const int ignored =
                ::fchown(temporary.Fd(), existing.st_uid, existing.st_gid);
        }
        // Where the file system keeps no permission bits the file gets none; the temporary
        // was made private, so nothing becomes readable that was not.
        if (::fchmod(temporary.Fd(), existing.st_mode & 07777) != 0 &&
            !RefusedByFileSystem(errno)) {
            return Failed(Failure::Create, errno);
        }
    }

    if (const int error = WriteAll(temporary.Fd(), bytes)) {
        return Failed(Failure::Write, error);
    }
    if (::fsync(temporary.Fd()) != 0) {
        return Failed(Failure::Write, errno);
    }
    if (const int error = temporary.Name()) {
        return Failed(Failure::Create, error);
    }
    if (const int error = temporary.Close()) {
        return Failed(Failure::Write, error);
    }
    if (const int error = temporary.RenameToTarget()) {
        return Failed(Failure::Create, error);
    }
    SyncFolder(folder.Get());
    return {};
}
