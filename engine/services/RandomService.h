#pragma once
// The engine's random source: one seedable generator per world (xoshiro256**), so a run started with
// the same seed (--seed N) draws the same numbers. Main thread only, like the scripts that use it.
#include <cstdint>

namespace engine {

class RandomService {
public:
    explicit RandomService(uint64_t seed = 0) { InitState(seed); }
    void InitState(uint64_t seed);
    uint64_t seed() const { return seed_; }

    uint64_t NextU64();
    /// [min, max) for integers; min when max <= min.
    int Range(int min, int max);
    /// [min, max] for floats.
    float Range(float min, float max);
    /// [0, 1].
    float value();

private:
    uint64_t seed_ = 0;
    uint64_t s_[4] = {};
};

/// A seed from the machine's entropy, for runs without --seed.
uint64_t EntropySeed();

/// Static access to the current world's random source. Without one, a process-wide
/// generator is used.
struct Random {
    static void InitState(uint64_t seed);
    static int Range(int min, int max);
    static float Range(float min, float max);
    static float value();
};

}  // namespace engine
