/*
 * Points standard error at /dev/null while the object lives; the destructor restores the saved
 * descriptor. If redirection fails, standard error stays as it was.
 */
#include "MutedStandardError.h"

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

MutedStandardError::MutedStandardError() {
    // Earlier buffered output still reaches the real target.
    std::fflush(stderr);
    const int nullFd = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (nullFd < 0) {
        return;
    }
    savedFd_ = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    if (savedFd_ >= 0 && dup2(nullFd, STDERR_FILENO) < 0) {
        close(savedFd_);
        savedFd_ = -1;
    }
    close(nullFd);
}

MutedStandardError::~MutedStandardError() {
    if (savedFd_ < 0) {
        return;
    }
    std::fflush(stderr);
    dup2(savedFd_, STDERR_FILENO);
    close(savedFd_);
}
