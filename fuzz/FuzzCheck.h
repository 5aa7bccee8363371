#pragma once

#include <cstdio>
#include <cstdlib>

// A property that must hold for every input. A failure aborts like a crash, so libFuzzer keeps
// the input as an artifact and the run fails.
inline void Check(bool holds, const char* property) {
    if (!holds) {
        std::fprintf(stderr, "check failed: %s\n", property);
        std::abort();
    }
}
