// Cap triangulation: every polygon in the table must come out exactly covered, with each boundary
// edge in exactly one triangle (the condition for a watertight cap) and no triangle flipped.
#include "engine/slicing/PolygonTriangulator.h"
#include "engine/slicing/internal/SweepTriangulator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>

using namespace engine;

namespace {

using Ring = std::vector<Point2d>;

struct PolygonCase {
    const char* name;
    std::vector<Ring> rings; // outer counter-clockwise, holes clockwise
    // Whether the sweep must take it: rings that touch it always gives back, and outlines that
    // run on top of each other's lines it may (its result there would have slivers).
    bool sweepTakes = true;
};

double SignedArea(const Ring& r)
{
    double a = 0;
    for (size_t i = 0; i < r.size(); ++i) {
        const Point2d &p = r[i], &q = r[(i + 1) % r.size()];
        a += p.x * q.y - q.x * p.y;
    }
    return a * 0.5;
}

Ring Rect(double x0, double y0, double x1, double y1, bool hole = false, int perSide = 1)
{
    Ring r;
    auto side = [&](double ax, double ay, double bx, double by) {
        for (int i = 0; i < perSide; ++i) r.push_back({ax + (bx - ax) * i / perSide, ay + (by - ay) * i / perSide});
    };
    side(x0, y0, x1, y0);
    side(x1, y0, x1, y1);
    side(x1, y1, x0, y1);
    side(x0, y1, x0, y0);
    if (hole) std::reverse(r.begin(), r.end());
    return r;
}

Ring Circle(double cx, double cy, double radius, int n, bool hole = false)
{
    Ring r;
    for (int i = 0; i < n; ++i) {
        double a = 2 * M_PI * i / n;
        r.push_back({cx + radius * std::cos(a), cy + radius * std::sin(a)});
    }
    if (hole) std::reverse(r.begin(), r.end());
    return r;
}

Ring Comb(int teeth)
{
    Ring r{{0, 0}, {double(teeth), 0}};
    for (int i = teeth; i > 0; --i) {
        r.push_back({double(i), 3});
        r.push_back({i - 0.5, 3});
        r.push_back({i - 0.5, 1});
        r.push_back({i - 1.0, 1});
    }
    r.back() = {0, 3};
    return r;
}

// A slice of cheese: a grid of square holes in rows, their sides carrying points, and the noise
// of a real section (a hair off their lines), so hole corners line up along shared lines.
std::vector<Ring> Cheese(int cells)
{
    std::vector<Ring> rings{Rect(0, 0, cells, cells, false, 3 * cells)};
    for (int k = 1; k < cells; k += 2)
        for (int i = 1; i < cells; i += 2) {
            Ring hole = Rect(i, k, i + 1, k + 1, true, 2);
            for (size_t j = 0; j < hole.size(); ++j) hole[j].y += (j % 3 == 0 ? 1 : -1) * 1e-15 * double(k);
            rings.push_back(hole);
        }
    return rings;
}

// Petals that all meet at the centre: every reflex point of the outline is in the same place.
Ring Petals(int n)
{
    Ring r;
    for (int k = 0; k < n; ++k) {
        const double a = 2 * M_PI * k / n, b = 2 * M_PI * (k + 0.4) / n;
        r.push_back({0, 0});
        r.push_back({std::cos(a), std::sin(a)});
        r.push_back({std::cos(b), std::sin(b)});
    }
    return r;
}

// The cheese again, its outline notched along the holes' lines (the notches are holes cut open
// at the border): outline edges and hole edges lie on one line with gaps between them.
std::vector<Ring> NotchedCheese(int cells)
{
    std::vector<Ring> rings = Cheese(cells);
    Ring outer;
    for (int i = 0; i < cells; ++i) outer.push_back({double(i), 0});
    for (int k = 0; k < cells; ++k) {
        if (k % 2 == 1) {
            outer.push_back({cells - 0.5, double(k)});
            outer.push_back({cells - 0.5, k + 1.0});
            continue;
        }
        outer.push_back({double(cells), double(k)});
        if (k + 1 < cells) outer.push_back({double(cells), k + 1.0});
    }
    for (int i = cells; i > 0; --i) outer.push_back({double(i), double(cells)});
    for (int k = cells; k > 0; --k) outer.push_back({0, double(k)});
    rings[0] = outer;
    return rings;
}

// Stars with holes of three to seven corners at random sizes and turns, in general position.
std::vector<Ring> StarWithHoles(unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(0, 1);
    std::vector<Ring> rings{{}};
    for (int i = 0; i < 48; ++i) {
        const double a = 2 * M_PI * i / 48, r = 10 * (0.75 + 0.25 * u(rng));
        rings[0].push_back({r * std::cos(a), r * std::sin(a)});
    }
    for (int gy = -3; gy <= 3; ++gy)
        for (int gx = -3; gx <= 3; ++gx) {
            const int corners = 3 + int(u(rng) * 5);
            const double cx = 1.5 * gx + 0.3 * u(rng), cy = 1.5 * gy + 0.3 * u(rng), r = 0.2 + 0.4 * u(rng), turn = u(rng) * 6;
            Ring hole;
            for (int k = corners - 1; k >= 0; --k)
                hole.push_back({cx + r * std::cos(turn + 2 * M_PI * k / corners), cy + r * std::sin(turn + 2 * M_PI * k / corners)});
            rings.push_back(hole);
        }
    return rings;
}

std::vector<PolygonCase> Cases()
{
    return {
        {"Square", {Rect(0, 0, 1, 1)}},
        {"SquareWithCollinearSides", {Rect(0, 0, 2, 1, false, 7)}},
        {"CShape", {{{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 2}, {3, 2}, {3, 3}, {0, 3}}}},
        {"Comb", {Comb(12)}},
        {"SquareHole", {Rect(0, 0, 3, 3), Rect(1, 1, 2, 2, true)}},
        {"TwoHolesWithCollinearPoints", {Rect(0, 0, 5, 2, false, 5), Rect(1, 0.5, 2, 1.5, true, 3), Rect(3, 0.5, 4, 1.5, true, 2)}},
        {"Annulus", {Circle(0, 0, 1, 64), Circle(0, 0, 0.6, 48, true)}},
        {"HoleNearTheBoundary", {Rect(0, 0, 4, 4), {{1, 0.01}, {1, 3.5}, {3, 3.5}, {3, 0.01}}}},
        {"HoleTouchingTheBoundary", {Rect(0, 0, 4, 4, false, 2), {{2, 0}, {1, 1}, {3, 1}}}},
        {"CheeseOfFourHoles", Cheese(5)},
        {"CheeseOfHundredHoles", Cheese(21)},
        {"NotchedCheese", NotchedCheese(9), false},
        {"TwoHolesTouchingAtACorner", {Rect(0, 0, 5, 3), Rect(1, 1, 2, 2, true), {{2, 2}, {3, 2}, {3, 1}}}},
        {"StarWithHoles1", StarWithHoles(1)},
        {"StarWithHoles2", StarWithHoles(2)},
        {"StarWithHoles3", StarWithHoles(3)},
        {"PetalsMeetingAtTheCentre", {Petals(20)}},
    };
}

struct Flattened {
    std::vector<Point2d> pts;
    std::vector<uint32_t> starts, ids;
    double area = 0;
    bool touching = false; // some point is in the same place as another (rings touch there)
};

Flattened Flatten(const PolygonCase& c)
{
    Flattened f;
    for (const Ring& r : c.rings) {
        f.starts.push_back(uint32_t(f.pts.size()));
        f.pts.insert(f.pts.end(), r.begin(), r.end());
        f.area += SignedArea(r);
    }
    // Points in the same place are the same vertex (rings touching there).
    f.ids.resize(f.pts.size());
    std::map<std::pair<double, double>, uint32_t> weld;
    for (uint32_t i = 0; i < f.pts.size(); ++i) f.ids[i] = weld.emplace(std::make_pair(f.pts[i].x, f.pts[i].y), i).first->second;
    f.touching = weld.size() != f.pts.size();
    return f;
}

void ExpectExactCover(const PolygonCase& c, const Flattened& f, const std::vector<uint32_t>& tris)
{
    ASSERT_EQ(tris.size() % 3, 0u);
    if (!f.touching) {
        EXPECT_EQ(tris.size() / 3, f.pts.size() - 2 + 2 * (c.rings.size() - 1));
    }
    double sum = 0;
    std::map<std::pair<uint32_t, uint32_t>, int> edges;
    for (size_t t = 0; t < tris.size(); t += 3) {
        const Point2d &a = f.pts[tris[t]], &b = f.pts[tris[t + 1]], &cc = f.pts[tris[t + 2]];
        double cr = (b.x - a.x) * (cc.y - a.y) - (b.y - a.y) * (cc.x - a.x);
        EXPECT_GT(cr, 0) << "flipped or flat triangle";
        sum += cr * 0.5;
        for (int e = 0; e < 3; ++e) ++edges[{f.ids[tris[t + e]], f.ids[tris[t + (e + 1) % 3]]}];
    }
    EXPECT_NEAR(sum, f.area, 1e-9 * std::fabs(f.area));
    for (size_t r = 0; r < f.starts.size(); ++r) {
        uint32_t b = f.starts[r], e = r + 1 < f.starts.size() ? f.starts[r + 1] : uint32_t(f.pts.size());
        for (uint32_t i = b; i < e; ++i) {
            uint32_t j = i + 1 < e ? i + 1 : b;
            EXPECT_EQ(edges[std::make_pair(f.ids[i], f.ids[j])], 1) << "boundary edge " << i << "-" << j;
            EXPECT_EQ(edges.count(std::make_pair(f.ids[j], f.ids[i])), 0u);
        }
    }
    // No edge is used twice the same way (that would be an overlap).
    for (const auto& [e, n] : edges) EXPECT_EQ(n, 1);
}

class TriangulatorTable : public ::testing::TestWithParam<PolygonCase> {};

TEST_P(TriangulatorTable, CoversThePolygonExactlyUsingEveryBoundaryEdgeOnce)
{
    const PolygonCase& c = GetParam();
    const Flattened f = Flatten(c);
    std::vector<uint32_t> tris;
    PolygonTriangulator tri;
    tri.Triangulate(f.pts.data(), f.pts.size(), f.starts.data(), f.starts.size(), tris, 1e-12, f.ids.data());
    ExpectExactCover(c, f, tris);
}

// The sweep on the same shapes: what it takes comes out with the same guarantees, and what it
// gives back (touching rings, always) it leaves untouched for the ear clipper.
TEST_P(TriangulatorTable, SweepCoversTheSameShapesOrGivesThemBack)
{
    const PolygonCase& c = GetParam();
    const Flattened f = Flatten(c);
    std::vector<uint32_t> tris{7, 7, 7};
    slicing::SweepTriangulator sweep;
    const bool done = sweep.Triangulate(f.pts.data(), f.pts.size(), f.starts.data(), f.starts.size(), tris, 1e-12);
    if (f.touching) EXPECT_FALSE(done);
    else if (c.sweepTakes) EXPECT_TRUE(done);
    ASSERT_GE(tris.size(), 3u);
    EXPECT_EQ(tris[0], 7u);
    tris.erase(tris.begin(), tris.begin() + 3);
    if (done) ExpectExactCover(c, f, tris);
    else EXPECT_TRUE(tris.empty());
}

INSTANTIATE_TEST_SUITE_P(Polygons, TriangulatorTable, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<PolygonCase>& info) { return std::string(info.param.name); });

TEST(PolygonTriangulator, SelfTouchingOrCrossingRingStillGetsEveryEdge)
{
    // A bow tie crosses itself: no valid triangulation exists, but the outline must still be closed.
    std::vector<Point2d> pts{{0, 0}, {2, 2}, {2, 0}, {0, 2}, {-1, 1}};
    uint32_t start = 0;
    std::vector<uint32_t> tris;
    PolygonTriangulator tri;
    tri.Triangulate(pts.data(), pts.size(), &start, 1, tris);
    EXPECT_EQ(tris.size() / 3, pts.size() - 2);
    std::map<std::pair<uint32_t, uint32_t>, int> edges;
    for (size_t t = 0; t < tris.size(); t += 3)
        for (int e = 0; e < 3; ++e) ++edges[{tris[t + e], tris[t + (e + 1) % 3]}];
    for (uint32_t i = 0; i < pts.size(); ++i) EXPECT_EQ(edges[std::make_pair(i, uint32_t((i + 1) % pts.size()))], 1);
}

} // namespace
