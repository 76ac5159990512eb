/*
 * Produces repeatable random numbers from a 64-bit seed. InitState spreads the seed over four
 * state words, NextU64 steps them, and the integer and float draws are built on NextU64, so each
 * draw shifts the ones after it. The static Random calls go to the current world's generator, or
 * to a shared one when there is none.
 */
#include "engine/services/RandomService.h"

#include <random>

#include "engine/services/Services.h"

namespace engine {

namespace {

uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

uint64_t Rotl(uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

// Built and seeded from entropy on first use, so its draws differ between runs unless
// Random::InitState reseeds it.
RandomService& Fallback() {
    static RandomService r(EntropySeed());
    return r;
}

RandomService& Current() {
    Services* s = Services::Current();
    return s != nullptr && s->random ? *s->random : Fallback();
}

}  // namespace

void RandomService::InitState(uint64_t seed) {
    seed_ = seed;
    uint64_t x = seed;
    // SplitMix advances x through its reference, so the words come from four different inputs.
    // Even seed 0 gives a state that isn't all zero, from which the generator could never leave.
    for (uint64_t& word : s_) word = SplitMix(x);
}

uint64_t RandomService::NextU64() {
    const uint64_t result = Rotl(s_[1] * 5, 7) * 9;
    // Taken before s_[1] changes below; the order of these steps fixes the sequence a seed gives.
    const uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 45);
    return result;
}

int RandomService::Range(int min, int max) {
    if (max <= min) return min;
    // Widened to 64 bits first, since max - min can overflow int. For a span of 10 the limit is
    // UINT64_MAX - 5, a multiple of 10, so each remainder is equally frequent below it.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    // Rejection keeps every value equally likely.
    const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t r = NextU64();
    while (r >= limit) r = NextU64();
    return static_cast<int>(min + static_cast<int64_t>(r % span));
}

float RandomService::value() {
    // 24 random bits over 2^24 - 1 reach both ends.
    return static_cast<float>(NextU64() >> 40) / static_cast<float>((1u << 24) - 1);
}

float RandomService::Range(float min, float max) {
    return min + (max - min) * value();
}

uint64_t EntropySeed() {
    std::random_device rd;
    return (static_cast<uint64_t>(rd()) << 32) ^ rd();
}

void Random::InitState(uint64_t seed) {
    Current().InitState(seed);
}

int Random::Range(int min, int max) {
    return Current().Range(min, max);
}

float Random::Range(float min, float max) {
    return Current().Range(min, max);
}

float Random::value() {
    return Current().value();
}

}  // namespace engine
