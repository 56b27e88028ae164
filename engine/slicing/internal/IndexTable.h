#pragma once
// Open-addressing map from a 64-bit hash key to a small index, for the slicer's crossing points and
// outline points. Cleared in O(1) by a stamp, so that a steady stream of cuts never reallocates it.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine::slicing {

inline constexpr uint32_t NONE = 0xffffffffu;

inline uint64_t Mix(uint64_t h)
{
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ull;
    h ^= h >> 33;
    return h;
}

class IndexTable {
public:
    // Forgets every entry; room for about `expected` of them before the table grows.
    void Reset(size_t expected)
    {
        size_t want = 64;
        while (want < expected * 2) want <<= 1;
        if (slots.size() < want) {
            slots.assign(want, Slot{});
            stamp = 0;
        }
        mask = slots.size() - 1;
        count = 0;
        if (++stamp == 0) { // wrapped: forget every slot for real
            for (Slot& s : slots) s.stamp = 0;
            stamp = 1;
        }
    }
    // The value stored under `hash` for which same(value) holds, or NONE after remembering `fresh`.
    // Keys are compared by the caller through `same`.
    template <class Same>
    uint32_t FindOrInsert(uint64_t hash, uint32_t fresh, Same same)
    {
        if ((count + 1) * 2 > slots.size()) Grow();
        size_t i = size_t(Mix(hash)) & mask;
        for (;;) {
            Slot& s = slots[i];
            if (s.stamp != stamp) {
                s = Slot{hash, fresh, stamp};
                ++count;
                return NONE;
            }
            if (s.hash == hash && same(s.value)) return s.value;
            i = (i + 1) & mask;
        }
    }

private:
    struct Slot {
        uint64_t hash = 0;
        uint32_t value = 0;
        uint32_t stamp = 0;
    };
    void Grow()
    {
        std::vector<Slot> old;
        old.swap(slots);
        slots.assign(old.size() * 2, Slot{});
        mask = slots.size() - 1;
        uint32_t oldStamp = stamp;
        stamp = 1;
        for (const Slot& s : old) {
            if (s.stamp != oldStamp) continue;
            size_t i = size_t(Mix(s.hash)) & mask;
            while (slots[i].stamp == stamp) i = (i + 1) & mask;
            slots[i] = Slot{s.hash, s.value, stamp};
        }
    }
    std::vector<Slot> slots;
    size_t mask = 0;
    size_t count = 0;
    uint32_t stamp = 0;
};

} // namespace engine::slicing
