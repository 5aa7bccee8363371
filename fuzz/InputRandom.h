#pragma once

#include "RandomSource.h"

#include <cstdint>
#include <string_view>

// Random numbers that follow from the fuzz input alone, so every input that fails fails again
// when it is replayed.
class InputRandom final : public RandomSource {
public:
    explicit InputRandom(std::string_view input) {
        // FNV-1a: a cheap hash that spreads small changes of the input over the whole seed.
        for (const char c : input) {
            state_ = (state_ ^ static_cast<unsigned char>(c)) * 0x100000001B3u;
        }
    }

    int32_t RandomBelow(int32_t n) override {
        if (n <= 0) {
            return 0;
        }
        return static_cast<int32_t>(Next() % static_cast<uint64_t>(n));
    }

    // The seed is the input; a clock would make failures unrepeatable.
    void SeedRandom() override {}

private:
    // splitmix64: one multiply-xorshift chain per number, good enough for driving the program.
    uint64_t Next() {
        state_ += 0x9E3779B97F4A7C15u;
        uint64_t z = state_;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
        return z ^ (z >> 31);
    }

    uint64_t state_ = 0xCBF29CE484222325u;
};
