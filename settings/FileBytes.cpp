#include "FileBytes.h"

#include "FileDescriptor.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace {

FileReadResult Failure(int error) {
    FileReadResult result;
    result.outcome = FileReadResult::Outcome::Failed;
    result.error = error;
    return result;
}

// Opening never waits: a pipe or a device is opened without blocking and then refused as no
// regular file.
FileReadResult ReadFile(const std::string& path, int openFlags, size_t maxBytes) {
    FileDescriptor file(
        ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | openFlags));
    if (!file.IsOpen()) {
        return errno == ENOENT || errno == ENOTDIR ? FileReadResult{} : Failure(errno);
    }
    struct stat status {};
    if (::fstat(file.Get(), &status) != 0) {
        return Failure(errno);
    }
    if (!S_ISREG(status.st_mode)) {
        return {};
    }
    if (static_cast<uintmax_t>(status.st_size) > maxBytes) {
        return Failure(EFBIG);
    }
    FileReadResult result;
    // One allocation of the right size, with room for the line end that the settings document
    // gives a last line without one; the file may still grow or shrink while it is read.
    result.bytes.reserve(static_cast<size_t>(status.st_size) + 1);

    char buffer[65536];
    for (;;) {
        const ssize_t count = ::read(file.Get(), buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            return Failure(errno);
        }
        if (count == 0) {
            break;
        }
        result.bytes.append(buffer, static_cast<size_t>(count));
        if (result.bytes.size() > maxBytes) {
            return Failure(EFBIG);
        }
    }
    result.outcome = FileReadResult::Outcome::Read;
    return result;
}

} // namespace

FileReadResult ReadWholeFile(const std::string& path) {
    return ReadFile(path, O_NOFOLLOW, std::numeric_limits<size_t>::max());
}

FileReadResult ReadSmallFile(const std::string& path, size_t maxBytes) {
    return ReadFile(path, 0, maxBytes);
}

int WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t count = ::write(fd, bytes.data(), bytes.size());
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            return errno;
        }
        if (count == 0) {
            return ENOSPC;
        }
        bytes.remove_prefix(static_cast<size_t>(count));
    }
    return 0;
}
