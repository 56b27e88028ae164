/*
 * Draws all its values from one shared generator with a fixed starting seed, so the same calls in
 * the same order repeat their results.
 */
#include "engine/core/Random.h"
#include "engine/core/Statics.h"

#include <random>

namespace engine {

namespace {
std::mt19937_64& Gen()
{
    static std::mt19937_64 g(12345);
    return g;
}
StaticReset g_reset([] { Gen().seed(12345); });
} // namespace

void Random::InitState(uint64_t seed) { Gen().seed(seed); }

uint64_t Random::NextU64() { return Gen()(); }

int Random::Range(int minInclusive, int maxExclusive)
{
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened first, since the span between far-apart ints can overflow an int.
    uint64_t span = uint64_t(int64_t(maxExclusive) - int64_t(minInclusive));
    return int(int64_t(minInclusive) + int64_t(NextU64() % span));
}

// Keeps the top 53 bits and divides by 2^53 - 1, so both ends can occur.
float Random::value() { return float(double(NextU64() >> 11) * (1.0 / 9007199254740991.0)); }

float Random::Range(float min, float max) { return min + (max - min) * value(); }

} // namespace engine
