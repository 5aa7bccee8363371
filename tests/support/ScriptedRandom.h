#pragma once

#include "RandomSource.h"

#include <deque>
#include <vector>

// A random source that answers with a prepared sequence and remembers every bound it was asked
// for, so a test can check both which numbers were drawn and in what order.
class ScriptedRandom final : public RandomSource {
public:
    explicit ScriptedRandom(std::initializer_list<int32_t> values = {}) : script_(values) {}

    void Push(std::initializer_list<int32_t> values) { script_.insert(script_.end(), values); }

    int32_t RandomBelow(int32_t n) override {
        requestedBounds.push_back(n);
        if (script_.empty()) {
            exhausted = true;
            return 0;
        }
        const int32_t value = script_.front();
        script_.pop_front();
        return value;
    }
    void SeedRandom() override { ++seedCount; }

    std::vector<int32_t> requestedBounds;
    bool exhausted = false;
    int seedCount = 0;

private:
    std::deque<int32_t> script_;
};
