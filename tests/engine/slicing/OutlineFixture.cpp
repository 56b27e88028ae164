/*
 * Turns hand-drawn rings into directed edges between point ids, stored per piece in the work state
 * the constructor prepares.
 */
#include "OutlineFixture.h"

#include <algorithm>

namespace slicetest {

using namespace engine;
using namespace engine::slicing;

Ring Square(float x, float y, float size, bool counterClockwise)
{
    Ring r{{{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}}};
    return counterClockwise ? r : Reversed(r);
}

Ring Reversed(Ring r)
{
    std::reverse(r.points.begin(), r.points.end());
    return r;
}

OutlineFixture::OutlineFixture()
{
    // Axis u cross axis v equals n, so winding reads the same in (u, v) as in (x, y).
    w.n = D3{0, 0, 1};
    w.d = 0;
    w.origin = D3{0, 0, 0};
    w.axisU = D3{1, 0, 0};
    w.axisV = D3{0, 1, 0};
    w.size = 10;
    w.eps = 1e-4;
    w.noise = 1e-9;
    w.ResetOutline(64);
}

void OutlineFixture::Add(const Ring& r, int k, bool open)
{
    const size_t n = r.points.size();
    // Four points give 0-1, 1-2, 2-3, 3-0; `open` drops 3-0. An empty ring never reaches the
    // modulo.
    for (size_t i = 0; i + (open ? 1 : 0) < n; ++i) Edge(r.points[i], r.points[(i + 1) % n], k);
}

void OutlineFixture::Edge(Vector2 a, Vector2 b, int k)
{
    const uint32_t from = Point(a), to = Point(b);
    w.segs[k].push_back(SliceWork::Seg{from, to});
}

} // namespace slicetest
