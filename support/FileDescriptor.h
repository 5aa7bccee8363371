#pragma once

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include <utility>

// Owns one open file descriptor and closes it when it goes out of scope. Close() is there for
// the writer that must see whether closing failed.
class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept {
        if (this != &other) {
            Reset();
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() { Reset(); }

    // A second descriptor of the same open file, closed on exec like every descriptor the
    // program opens; not open when fd is not, or when the process has none left.
    static FileDescriptor DuplicateOf(int fd) {
        return FileDescriptor(::fcntl(fd, F_DUPFD_CLOEXEC, 0));
    }

    int Get() const { return fd_; }
    bool IsOpen() const { return fd_ >= 0; }

    // Returns 0, or the error of the close call.
    int Close() {
        const int fd = std::exchange(fd_, -1);
        return (fd >= 0 && ::close(fd) != 0) ? errno : 0;
    }

private:
    void Reset() {
        if (fd_ >= 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }

    int fd_ = -1;
};
