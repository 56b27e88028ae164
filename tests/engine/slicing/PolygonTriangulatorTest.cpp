// Cap triangulation: every polygon in the table must come out exactly covered, with each boundary
// edge in exactly one triangle (the condition for a watertight cap) and no triangle flipped.
#include "engine/slicing/PolygonTriangulator.h"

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
        {"PetalsMeetingAtTheCentre", {Petals(20)}},
    };
}

class TriangulatorTable : public ::testing::TestWithParam<PolygonCase> {};

TEST_P(TriangulatorTable, CoversThePolygonExactlyUsingEveryBoundaryEdgeOnce)
{
    const PolygonCase& c = GetParam();
    std::vector<Point2d> pts;
    std::vector<uint32_t> starts;
    double area = 0;
    for (const Ring& r : c.rings) {
        starts.push_back(uint32_t(pts.size()));
        pts.insert(pts.end(), r.begin(), r.end());
        area += SignedArea(r);
    }
    // Points in the same place are the same vertex (rings touching there).
    std::vector<uint32_t> ids(pts.size());
    std::map<std::pair<double, double>, uint32_t> weld;
    for (uint32_t i = 0; i < pts.size(); ++i) ids[i] = weld.emplace(std::make_pair(pts[i].x, pts[i].y), i).first->second;
    std::vector<uint32_t> tris;
    PolygonTriangulator tri;
    tri.Triangulate(pts.data(), pts.size(), starts.data(), starts.size(), tris, 1e-12, ids.data());

    ASSERT_EQ(tris.size() % 3, 0u);
    if (weld.size() == pts.size()) {
        EXPECT_EQ(tris.size() / 3, pts.size() - 2 + 2 * (c.rings.size() - 1));
    }
    double sum = 0;
    std::map<std::pair<uint32_t, uint32_t>, int> edges;
    for (size_t t = 0; t < tris.size(); t += 3) {
        const Point2d &a = pts[tris[t]], &b = pts[tris[t + 1]], &cc = pts[tris[t + 2]];
        double cr = (b.x - a.x) * (cc.y - a.y) - (b.y - a.y) * (cc.x - a.x);
        EXPECT_GT(cr, 0) << "flipped or flat triangle";
        sum += cr * 0.5;
        for (int e = 0; e < 3; ++e) ++edges[{ids[tris[t + e]], ids[tris[t + (e + 1) % 3]]}];
    }
    EXPECT_NEAR(sum, area, 1e-9 * std::fabs(area));
    for (size_t r = 0; r < starts.size(); ++r) {
        uint32_t b = starts[r], e = r + 1 < starts.size() ? starts[r + 1] : uint32_t(pts.size());
        for (uint32_t i = b; i < e; ++i) {
            uint32_t j = i + 1 < e ? i + 1 : b;
            EXPECT_EQ(edges[std::make_pair(ids[i], ids[j])], 1) << "boundary edge " << i << "-" << j;
            EXPECT_EQ(edges.count(std::make_pair(ids[j], ids[i])), 0u);
        }
    }
    // No edge is used twice the same way (that would be an overlap).
    for (const auto& [e, n] : edges) EXPECT_EQ(n, 1);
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
