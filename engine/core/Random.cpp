/*
 * Draws seeded numbers from one shared 64-bit Mersenne Twister through NextU64, which counts them,
 * while device entropy takes a separate path outside that count.
 */
#include "engine/core/Random.h"
#include "engine/core/Statics.h"

#include <random>
#include <utility>

namespace engine {

namespace {
std::mt19937_64& Gen()
{
    static std::mt19937_64 g(12345);
    return g;
}
uint64_t g_draws = 0;
std::function<void(uint32_t)> g_entropyTap;
std::function<uint32_t()> g_entropySource;
StaticReset g_reset([] {
    Gen().seed(12345);
    g_draws = 0;
    g_entropyTap = nullptr;
    g_entropySource = nullptr;
});
} // namespace

void Random::InitState(uint64_t seed)
{
    Gen().seed(seed);
    g_draws = 0;
}

uint64_t Random::NextU64()
{
    ++g_draws;
    return Gen()();
}

uint64_t Random::Draws() { return g_draws; }

uint32_t Random::DeviceEntropy()
{
    // Numbers from a set source skip the tap.
    if (g_entropySource) return g_entropySource();
    std::random_device device;
    uint32_t v = device();
    if (g_entropyTap) g_entropyTap(v);
    return v;
}

void Random::SetEntropyTap(std::function<void(uint32_t)> tap) { g_entropyTap = std::move(tap); }

void Random::SetEntropySource(std::function<uint32_t()> source) { g_entropySource = std::move(source); }

int Random::Range(int minInclusive, int maxExclusive)
{
    // Returns before drawing, so an empty range leaves Draws unchanged and the modulo below never
    // divides by zero.
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened first, since a span such as -2000000000 to 2000000000 overflows int.
    uint64_t span = uint64_t(int64_t(maxExclusive) - int64_t(minInclusive));
    return int(int64_t(minInclusive) + int64_t(NextU64() % span));
}

// The top 53 bits fit a double exactly; scaling by 1/(2^53 - 1) makes the largest draw give 1.
float Random::value() { return float(double(NextU64() >> 11) * (1.0 / 9007199254740991.0)); }

float Random::Range(float min, float max) { return min + (max - min) * value(); }

} // namespace engine
