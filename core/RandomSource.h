#pragma once

#include <cstdint>
#include <random>

// The program's one source of random numbers, shared by the exercise generator and the choice
// of feedback sounds. Tests replace it by a scripted sequence.
class RandomSource {
public:
    virtual ~RandomSource() = default;

    // Uniform in 0 .. n-1; 0 when n is 0 or negative.
    virtual int32_t RandomBelow(int32_t n) = 0;
    virtual void SeedRandom() = 0;
};

class SystemRandom final : public RandomSource {
public:
    int32_t RandomBelow(int32_t n) override;
    // Seeds from the low 32 bits of the monotonic clock in nanoseconds.
    void SeedRandom() override;

private:
    std::mt19937 engine_;
};
