// The outline stage on its own: hand-drawn outlines chained into loops, outer loops told from holes
// by their winding, and each hole given to the smallest outer loop around it.
#include "OutlineFixture.h"

#include "engine/slicing/internal/OutlineLoops.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace engine;
using namespace engine::slicing;
using namespace slicetest;

namespace {

// A polygon of `n` points around (cx, cy), counter-clockwise.
Ring Circle(float cx, float cy, float r, int n)
{
    Ring ring;
    for (int i = 0; i < n; ++i) {
        const float a = 2 * kPi * float(i) / float(n);
        ring.points.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return ring;
}

struct OutlineCase {
    const char* name;
    std::vector<Ring> rings;
    int piece = LOWER;
    std::vector<Ring> openRings = {}; // added without their closing edge
    size_t outers = 0, holes = 0, orphans = 0;
    bool open = false;
    // Per hole held by an outer loop, the area of that outer loop, least first.
    std::vector<double> parentAreas = {};
};

std::vector<OutlineCase> Cases()
{
    std::vector<OutlineCase> out;
    out.push_back({"Square", {Square(0, 0, 1)}, LOWER, {}, 1, 0, 0});
    out.push_back({"SquareWithHole", {Square(0, 0, 4), Square(1, 1, 1, false)}, LOWER, {}, 1, 1, 0, false, {16}});
    out.push_back({"TwoSquares", {Square(0, 0, 1), Square(3, 0, 1)}, LOWER, {}, 2, 0, 0});
    // A hole in an island in a hole: each hole goes to the smallest outer loop around it.
    out.push_back({"Nested",
                   {Square(0, 0, 10), Square(1, 1, 8, false), Square(2, 2, 6), Square(4, 4, 2, false)},
                   LOWER, {}, 2, 2, 0, false, {36, 100}});
    out.push_back({"HoleWithoutOuterIsAnOrphan", {Square(0, 0, 1, false)}, LOWER, {}, 0, 1, 1});
    out.push_back({"HoleBesideItsOuterIsAnOrphan", {Square(0, 0, 1), Square(3, 0, 1, false)}, LOWER, {}, 1, 1, 1});
    out.push_back({"OpenOutlineMakesNoLoop", {}, LOWER, {Square(0, 0, 1)}, 0, 0, 0, true});
    // Two squares sharing a corner: the walk turns at the shared point so the loops stay apart.
    out.push_back({"TouchingAtACorner", {Square(0, 0, 1), Square(1, 1, 1)}, LOWER, {}, 2, 0, 0});
    // The upper cap faces the other way: its outer loops run clockwise in the plane's frame.
    out.push_back({"UpperPieceIsMirrored", {Square(0, 0, 4, false), Square(1, 1, 1)}, UPPER, {}, 1, 1, 0, false, {16}});
    // Many holes in a big outline: the rows index of the outer loop places them.
    {
        OutlineCase c{"ManyHolesInABigOutline", {Circle(0, 0, 4, 96), Square(6, -1, 2)}, LOWER, {}, 2, 11, 0};
        for (int i = 0; i < 10; ++i) c.rings.push_back(Square(-2.5f + 0.5f * float(i), float(i % 3) - 1.f, 0.3f, false));
        c.rings.push_back(Square(6.5f, -0.5f, 0.5f, false));
        c.parentAreas.push_back(4);
        const double circle = 0.5 * 96 * 16 * std::sin(2 * kPi / 96);
        for (int i = 0; i < 10; ++i) c.parentAreas.push_back(circle);
        out.push_back(c);
    }
    return out;
}

class OutlineTable : public ::testing::TestWithParam<OutlineCase> {};

TEST_P(OutlineTable, ChainsLoopsAndNestsHoles)
{
    const OutlineCase& c = GetParam();
    OutlineFixture f;
    for (const Ring& r : c.rings) f.Add(r, c.piece);
    for (const Ring& r : c.openRings) f.Add(r, c.piece, true);
    OutlineLoops loops;
    loops.Build(f.w, c.piece);
    EXPECT_EQ(loops.open, c.open);
    size_t outers = 0, holes = 0, orphans = 0, points = 0;
    std::vector<double> parentAreas;
    for (size_t l = 0; l < loops.LoopCount(); ++l) {
        outers += loops.IsOuter(l);
        holes += loops.IsHole(l);
        orphans += loops.IsOrphan(l);
        points += loops.loopStart[l + 1] - loops.loopStart[l];
        if (loops.IsHole(l) && !loops.IsOrphan(l)) {
            const uint32_t parent = loops.loopParent[l];
            EXPECT_TRUE(loops.IsOuter(parent));
            parentAreas.push_back(loops.loopArea[parent]);
            // The outer loop lists it among its holes.
            const auto* b = loops.children.data() + loops.childStart[parent];
            const auto* e = loops.children.data() + loops.childStart[parent + 1];
            EXPECT_NE(std::find(b, e, uint32_t(l)), e);
        }
    }
    EXPECT_EQ(outers, c.outers);
    EXPECT_EQ(holes, c.holes);
    EXPECT_EQ(orphans, c.orphans);
    std::sort(parentAreas.begin(), parentAreas.end());
    ASSERT_EQ(parentAreas.size(), c.parentAreas.size());
    for (size_t i = 0; i < parentAreas.size(); ++i) EXPECT_NEAR(parentAreas[i], c.parentAreas[i], 1e-4);
    // Every closed ring's points are in a loop, each once.
    size_t ringPoints = 0;
    for (const Ring& r : c.rings) ringPoints += r.points.size();
    EXPECT_EQ(points, ringPoints);
}

INSTANTIATE_TEST_SUITE_P(Outlines, OutlineTable, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<OutlineCase>& i) { return std::string(i.param.name); });

TEST(OutlineLoops, EdgesRunBothWaysBoundNothing)
{
    // A square with a spur: the spur's edge goes out and back, inside the surface.
    OutlineFixture f;
    f.Add(Square(0, 0, 1), LOWER);
    f.Edge({1, 1}, {2, 2}, LOWER);
    f.Edge({2, 2}, {1, 1}, LOWER);
    OutlineLoops loops;
    loops.Build(f.w, LOWER);
    ASSERT_EQ(loops.LoopCount(), 1u);
    EXPECT_EQ(loops.loopStart[1] - loops.loopStart[0], 4u);
    EXPECT_NEAR(loops.loopArea[0], 1.0, 1e-9);
}

TEST(OutlineLoops, SeamsAHairApartAreJoined)
{
    // The last edge ends a float step beside where the first began: the outline is still one loop,
    // though reported as joined rather than closed.
    OutlineFixture f;
    f.Edge({0, 0}, {1, 0}, LOWER);
    f.Edge({1, 0}, {1, 1}, LOWER);
    f.Edge({1, 1}, {0, 1}, LOWER);
    f.Edge({0, 1}, {0, 1e-6f}, LOWER);
    OutlineLoops loops;
    loops.Build(f.w, LOWER);
    EXPECT_TRUE(loops.open);
    ASSERT_EQ(loops.LoopCount(), 1u);
    EXPECT_TRUE(loops.IsOuter(0));
}

} // namespace
