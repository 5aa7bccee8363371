#pragma once

#include "FileDescriptor.h"

// Points the process's standard error at /dev/null for as long as it lives, and back again.
// Some libraries below the sound player write warnings about damaged files or a missing sound
// server straight to standard error and offer no switch to stop them; a failed feedback sound
// must stay silent, on the speakers and on the terminal.
class MutedStandardError {
public:
    MutedStandardError();
    ~MutedStandardError();
    MutedStandardError(const MutedStandardError&) = delete;
    MutedStandardError& operator=(const MutedStandardError&) = delete;

private:
    // Where standard error pointed before; closed once it points there again.
    FileDescriptor saved_;
};
