#pragma once
// Open-addressing map from a 64-bit hash key to a small index, for the slicer's outline points.
// Cleared in O(1) by a stamp, so that a steady stream of cuts never reallocates it; a slot is
// eight bytes (its value, the stamp of the cut that wrote it and a tag of the hash), so that a
// section's points take few cache lines.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine::slicing {

inline constexpr uint32_t NONE = 0xffffffffu;

class IndexTable {
public:
    // Forgets every entry; room for about `expected` of them before the table grows.
    void Reset(size_t expected)
    {
        size_t want = 64;
        while (want < expected * 2) want <<= 1;
        if (slots.size() < want) Resize(want);
        count = 0;
        if (++stamp == 0) { // wrapped: forget every slot for real
            for (Slot& s : slots) s.stamp = 0;
            stamp = 1;
        }
        // The slots are read at random during the cut, and the last cut's streaming has pushed
        // them out of cache: loading them in order now costs far less than a miss per line later.
        for (size_t i = 0; i < slots.size(); i += 64 / sizeof(Slot)) __builtin_prefetch(slots.data() + i);
    }
    // The value stored under `hash` for which same(value) holds, or NONE after remembering `fresh`.
    // The slot comes from the hash's top bits: it must be well mixed. Keys are compared by the
    // caller through `same`; `rehash(value)` gives a stored value's hash again when the table grows.
    template <class Same, class Rehash>
    uint32_t FindOrInsert(uint64_t hash, uint32_t fresh, Same same, Rehash rehash)
    {
        if ((count + 1) * 2 > slots.size()) Grow(rehash);
        const uint16_t tag = uint16_t(hash);
        size_t i = size_t(hash >> shift);
        for (;;) {
            Slot& s = slots[i];
            if (s.stamp != stamp) {
                s = Slot{fresh, stamp, tag};
                ++count;
                return NONE;
            }
            if (s.tag == tag && same(s.value)) return s.value;
            i = (i + 1) & mask;
        }
    }

private:
    struct Slot {
        uint32_t value = 0;
        uint16_t stamp = 0;
        uint16_t tag = 0;
    };
    void Resize(size_t size)
    {
        slots.assign(size, Slot{});
        mask = size - 1;
        shift = 64;
        for (size_t s = size; s > 1; s >>= 1) --shift;
        stamp = 0;
    }
    template <class Rehash>
    void Grow(Rehash rehash)
    {
        std::vector<Slot> old;
        old.swap(slots);
        const uint16_t oldStamp = stamp;
        Resize(old.size() * 2);
        stamp = 1;
        for (const Slot& s : old) {
            if (s.stamp != oldStamp) continue;
            size_t i = size_t(rehash(s.value) >> shift);
            while (slots[i].stamp == stamp) i = (i + 1) & mask;
            slots[i] = Slot{s.value, stamp, s.tag};
        }
    }
    std::vector<Slot> slots;
    size_t mask = 0;
    int shift = 64;
    size_t count = 0;
    uint16_t stamp = 0;
};

} // namespace engine::slicing
