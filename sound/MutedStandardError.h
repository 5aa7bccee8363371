#pragma once

#include "FileDescriptor.h"

// Points the process's standard error at /dev/null for as long as it lives, and back again: a
// failed feedback sound must stay silent, on the speakers and on the terminal. It mutes every
// thread, so it is kept to the one library that offers no switch of its own, the MPEG decoder
// below libsndfile, and to the files it decodes.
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
