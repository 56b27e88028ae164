#pragma once
// Writes triangles over an index list from its start, growing it only when the list it had is
// full: a list reused from an earlier cut keeps its room and nothing is zeroed again, and a
// triangle costs three stores instead of three checked appends.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine::slicing {

struct TriangleWriter {
    std::vector<uint32_t>* list = nullptr;
    uint32_t* data = nullptr;
    size_t room = 0, n = 0;

    void Start(std::vector<uint32_t>& l)
    {
        list = &l;
        data = l.data();
        room = l.size();
        n = 0;
    }
    // Room for `count` more indices.
    void Ensure(size_t count)
    {
        if (n + count > room) Grow(count);
    }
    void Put(uint32_t a, uint32_t b, uint32_t c)
    {
        data[n] = a;
        data[n + 1] = b;
        data[n + 2] = c;
        n += 3;
    }
    // Cuts the list to what was written; the number of triangles.
    size_t Finish()
    {
        list->resize(n);
        return n / 3;
    }
    [[gnu::noinline]] void Grow(size_t count)
    {
        size_t want = std::max(n + count, room + room / 4 + 1024);
        if (n + count <= list->capacity()) want = std::min(want, list->capacity()); // no new block
        list->resize(want);
        data = list->data();
        room = want;
    }
};

} // namespace engine::slicing
