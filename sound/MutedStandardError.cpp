/*
 * Redirects standard error to /dev/null on construction and restores it on destruction.
 */
#include "MutedStandardError.h"

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

MutedStandardError::MutedStandardError() {
    // Buffered output from before still reaches the real standard error.
    std::fflush(stderr);
    const FileDescriptor null(open("/dev/null", O_WRONLY | O_CLOEXEC));
    if (!null.IsOpen()) {
        return;
    }
    FileDescriptor saved = FileDescriptor::DuplicateOf(STDERR_FILENO);
    if (saved.IsOpen() && dup2(null.Get(), STDERR_FILENO) >= 0) {
        // Only a successful redirect sets saved_, so the destructor restores nothing otherwise.
        saved_ = std::move(saved);
    }
}

MutedStandardError::~MutedStandardError() {
    if (!saved_.IsOpen()) {
        return;
    }
    // Output buffered while muted goes to /dev/null, not to the restored stream.
    std::fflush(stderr);
    dup2(saved_.Get(), STDERR_FILENO);
}
