#include "FileBytes.h"

#include "FileDescriptor.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

FileReadResult ReadWholeFile(const std::string& path) {
    FileReadResult result;
    FileDescriptor file(
        ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file.IsOpen()) {
        if (errno != ENOENT && errno != ENOTDIR) {
            result.outcome = FileReadResult::Outcome::Failed;
            result.error = errno;
        }
        return result;
    }
    struct stat status {};
    if (::fstat(file.Get(), &status) != 0) {
        result.outcome = FileReadResult::Outcome::Failed;
        result.error = errno;
        return result;
    }
    if (!S_ISREG(status.st_mode)) {
        return result;
    }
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
            result.outcome = FileReadResult::Outcome::Failed;
            result.error = errno;
            result.bytes.clear();
            return result;
        }
        if (count == 0) {
            break;
        }
        result.bytes.append(buffer, static_cast<size_t>(count));
    }
    result.outcome = FileReadResult::Outcome::Read;
    return result;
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
