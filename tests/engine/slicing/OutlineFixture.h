#pragma once
// A hand-drawn cut outline for the outline and cap stages: the plane z = 0 with u along x and v
// along y, rings of points given counter-clockwise for an outer loop of the lower piece's cap.
#include "engine/slicing/internal/SliceWork.h"

#include <vector>

namespace slicetest {

struct Ring {
    std::vector<engine::Vector2> points; // in order; the last joins the first
};

// A square with its corner at (x, y); counter-clockwise, or clockwise for a hole.
Ring Square(float x, float y, float size, bool counterClockwise = true);
// The same ring run the other way.
Ring Reversed(Ring r);

struct OutlineFixture {
    engine::slicing::SliceWork w;
    OutlineFixture();
    uint32_t Point(engine::Vector2 p) { return w.GeoAt(engine::Vector3{p.x, p.y, 0}); }
    // Adds the ring's edges to piece k's outline; `open` leaves the closing edge out.
    void Add(const Ring& r, int k, bool open = false);
    void Edge(engine::Vector2 a, engine::Vector2 b, int k);
};

} // namespace slicetest
