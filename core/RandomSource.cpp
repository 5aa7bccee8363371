#include "RandomSource.h"

#include <ctime>

int32_t SystemRandom::RandomBelow(int32_t n) {
    if (n <= 0) {
        return 0;
    }
    // uniform_int_distribution rejects the excess of the engine's range, so no value is
    // favoured the way a plain modulo would favour the small ones.
    std::uniform_int_distribution<int32_t> distribution(0, n - 1);
    return distribution(engine_);
}

void SystemRandom::SeedRandom() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const auto nanoseconds =
        static_cast<uint64_t>(now.tv_sec) * 1'000'000'000u + static_cast<uint64_t>(now.tv_nsec);
    engine_.seed(static_cast<uint32_t>(nanoseconds));
}
