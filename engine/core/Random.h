#pragma once
// The engine's one random generator; seedable for repeatable runs.
#include <cstdint>
#include <functional>

namespace engine {

class Random {
public:
    static void InitState(uint64_t seed);
    // Integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // Float in [min, max].
    static float Range(float min, float max);
    // Float in [0, 1].
    static float value();
    static uint64_t NextU64();
    // Numbers drawn since the last seeding: a replay that draws one more or one less has diverged.
    static uint64_t Draws();

    // A number from the device's entropy source, for what must differ between devices (an
    // installation's identity), never from the seed.
    static uint32_t DeviceEntropy();
    // Recording: each device number drawn is handed to `tap`. Replay: they come from `source`
    // instead, in the order drawn. Null: neither.
    static void SetEntropyTap(std::function<void(uint32_t)> tap);
    static void SetEntropySource(std::function<uint32_t()> source);
};

} // namespace engine
