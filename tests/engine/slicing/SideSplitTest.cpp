// The first stage of a cut on its own: which side each vertex takes, and how each kind of triangle
// is written into the pieces and leaves outline edges.
#include "engine/slicing/internal/SideSplit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace engine;
using namespace engine::slicing;

namespace {

// Runs the splitting stage on `src` by the plane y = 0 (normal +y), as the slicer does.
struct Split {
    Mesh up, lo;
    SliceWork w;
    bool cut = false;

    explicit Split(const Mesh& src, Plane plane = Plane(Vector3::up(), Vector3{}))
    {
        w.src = &src;
        w.vertexCount = uint32_t(src.vertices.size());
        w.hasNormals = false;
        w.hasUv = false;
        w.piece[UPPER] = &up;
        w.piece[LOWER] = &lo;
        cut = ClassifyVertices(w, plane);
        if (!cut) return;
        up.subMeshes.resize(src.subMeshes.size());
        lo.subMeshes.resize(src.subMeshes.size());
        AssignSideVertices(w);
        w.ResetOutline(16);
        SplitTriangles(w);
    }
    size_t Triangles(int k) const { return (k == UPPER ? up : lo).subMeshes[0].size() / 3; }
};

// A bounding pair of vertices far above and below keeps both sides occupied whatever the triangle.
Mesh TriangleMesh(Vector3 a, Vector3 b, Vector3 c)
{
    Mesh m;
    m.vertices = {a, b, c, {0, 5, 0}, {0, -5, 0}};
    m.subMeshes = {{0, 1, 2}};
    return m;
}

struct TriangleCase {
    const char* name;
    Vector3 a, b, c;
    size_t upper, lower; // triangles each piece gets
    size_t cuts;         // crossing points made
    size_t segsUp, segsLo;
    bool mirrored; // whether the outline of one piece is the other's turned round
};

class SplitTable : public ::testing::TestWithParam<TriangleCase> {};

TEST_P(SplitTable, WritesEachKindOfTriangleToItsPieces)
{
    const TriangleCase& c = GetParam();
    const Mesh src = TriangleMesh(c.a, c.b, c.c);
    Split s(src);
    ASSERT_TRUE(s.cut);
    EXPECT_EQ(s.Triangles(UPPER), c.upper);
    EXPECT_EQ(s.Triangles(LOWER), c.lower);
    EXPECT_EQ(s.w.cuts.size(), c.cuts);
    EXPECT_EQ(s.w.segs[UPPER].size(), c.segsUp);
    EXPECT_EQ(s.w.segs[LOWER].size(), c.segsLo);
    EXPECT_EQ(s.w.mirrored, c.mirrored);
    // Every vertex of a piece lies on its side (or on the plane), and every index is in range.
    for (int k = 0; k < 2; ++k) {
        const Mesh& m = k == UPPER ? s.up : s.lo;
        for (const Vector3& v : m.vertices) EXPECT_TRUE(k == UPPER ? v.y >= -1e-6f : v.y <= 1e-6f);
        for (uint32_t i : m.subMeshes[0]) EXPECT_LT(i, m.vertices.size());
    }
    // Outline edges of the two pieces run opposite ways along the same points.
    if (c.mirrored)
        for (size_t i = 0; i < s.w.segs[UPPER].size(); ++i) {
            EXPECT_EQ(s.w.segs[UPPER][i].from, s.w.segs[LOWER][i].to);
            EXPECT_EQ(s.w.segs[UPPER][i].to, s.w.segs[LOWER][i].from);
        }
}

INSTANTIATE_TEST_SUITE_P(
    Triangles, SplitTable,
    ::testing::Values(
        TriangleCase{"Above", {0, 1, 0}, {1, 1, 0}, {0, 2, 1}, 1, 0, 0, 0, 0, true},
        TriangleCase{"Below", {0, -1, 0}, {0, -2, 1}, {1, -1, 0}, 0, 1, 0, 0, 0, true},
        TriangleCase{"OneAboveTwoBelow", {0, 1, 0}, {1, -1, 0}, {0, -1, 1}, 1, 2, 2, 1, 1, true},
        TriangleCase{"OneBelowTwoAbove", {0, -1, 0}, {1, 1, 0}, {0, 1, 1}, 2, 1, 2, 1, 1, true},
        TriangleCase{"OneOnPlaneOthersOpposite", {0, 0, 0}, {1, 1, 0}, {1, -1, 0}, 1, 1, 1, 1, 1, true},
        TriangleCase{"TouchesAtAVertex", {0, 0, 0}, {1, 1, 0}, {0, 1, 1}, 1, 0, 0, 0, 0, true},
        TriangleCase{"TouchesAlongAnEdge", {0, 0, 0}, {1, 0, 0}, {0, 1, 1}, 1, 0, 0, 1, 0, false},
        TriangleCase{"InPlaneFacingUp", {0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 0, 1, 0, 0, 3, false},
        TriangleCase{"InPlaneFacingDown", {0, 0, 0}, {1, 0, 0}, {0, 0, 1}, 1, 0, 0, 3, 0, false},
        TriangleCase{"WithinToleranceIsOnThePlane", {0, 1e-7f, 0}, {1, 1, 0}, {1, -1, 0}, 1, 1, 1, 1, 1, true}),
    [](const ::testing::TestParamInfo<TriangleCase>& i) { return std::string(i.param.name); });

TEST(SideSplit, NeighboursShareTheCrossingPointOfTheirEdge)
{
    // A quad across the plane as two triangles on the diagonal (0, 2): three crossing edges, one of
    // them shared, so three crossing points, each with one vertex in each piece.
    Mesh m;
    m.vertices = {{0, 1, 0}, {1, 1, 0}, {1, -1, 0}, {0, -1, 0}};
    m.subMeshes = {{0, 1, 2, 0, 2, 3}};
    Split s(m);
    ASSERT_TRUE(s.cut);
    EXPECT_EQ(s.w.cuts.size(), 3u);
    EXPECT_EQ(s.w.geos.size(), 3u);
    EXPECT_EQ(s.up.vertices.size(), 2u + 3u);
    EXPECT_EQ(s.lo.vertices.size(), 2u + 3u);
    EXPECT_EQ(s.w.segs[UPPER].size(), 2u);
    EXPECT_EQ(s.w.segs[LOWER].size(), 2u);
}

struct ClassifyCase {
    const char* name;
    std::vector<Vector3> vertices;
    Plane plane;
    bool cuts;
};

class ClassifyTable : public ::testing::TestWithParam<ClassifyCase> {};

TEST_P(ClassifyTable, CutsOnlyWhenBothSidesHoldAVertex)
{
    const ClassifyCase& c = GetParam();
    Mesh m;
    m.vertices = c.vertices;
    SliceWork w;
    w.src = &m;
    w.vertexCount = uint32_t(m.vertices.size());
    EXPECT_EQ(ClassifyVertices(w, c.plane), c.cuts);
}

Plane ZeroPlane()
{
    Plane p;
    p.normal = Vector3{0, 0, 0};
    return p;
}

const float NaN = std::numeric_limits<float>::quiet_NaN();
const float Inf = std::numeric_limits<float>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Vertices, ClassifyTable,
    ::testing::Values(ClassifyCase{"Crossing", {{0, 1, 0}, {0, -1, 0}, {1, 0, 0}}, Plane(Vector3::up(), Vector3{}), true},
                      ClassifyCase{"AllAbove", {{0, 1, 0}, {0, 2, 0}, {1, 3, 0}}, Plane(Vector3::up(), Vector3{}), false},
                      ClassifyCase{"TouchingOnly", {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}}, Plane(Vector3::up(), Vector3{}), false},
                      ClassifyCase{"NotFinite", {{0, 1, 0}, {0, -1, 0}, {NaN, 0, 0}}, Plane(Vector3::up(), Vector3{}), false},
                      ClassifyCase{"Infinite", {{0, 1, 0}, {0, -1, 0}, {0, 0, Inf}, {1, 1, 1}, {2, 2, 2}}, Plane(Vector3::up(), Vector3{}), false},
                      ClassifyCase{"NoVertices", {}, Plane(Vector3::up(), Vector3{}), false},
                      ClassifyCase{"ZeroNormal", {{0, 1, 0}, {0, -1, 0}}, ZeroPlane(), false},
                      ClassifyCase{"OneVertexBelowAmongMany", {{0, 1, 0}, {1, 1, 0}, {2, 1, 0}, {3, 1, 0}, {4, 1, 0}, {5, -1, 0}},
                                   Plane(Vector3::up(), Vector3{}), true}),
    [](const ::testing::TestParamInfo<ClassifyCase>& i) { return std::string(i.param.name); });

TEST(SideSplit, SideVerticesKeepSourceOrderAndBoundsInEachPiece)
{
    Mesh m;
    m.vertices = {{0, 1, 0}, {5, -2, 0}, {2, 3, -1}, {0, 0, 0}, {-1, -1, 4}};
    m.subMeshes = {{}};
    Split s(m);
    ASSERT_TRUE(s.cut);
    ASSERT_EQ(s.up.vertices.size(), 2u);
    ASSERT_EQ(s.lo.vertices.size(), 2u);
    EXPECT_EQ(s.up.vertices[0], m.vertices[0]);
    EXPECT_EQ(s.up.vertices[1], m.vertices[2]);
    EXPECT_EQ(s.lo.vertices[0], m.vertices[1]);
    EXPECT_EQ(s.lo.vertices[1], m.vertices[4]);
    // Side vertices are placed in their own piece; one on the plane only when a triangle uses it.
    EXPECT_EQ(s.w.place[2], 1u | SliceWork::IN_UPPER);
    EXPECT_EQ(s.w.place[4], 1u | SliceWork::IN_LOWER);
    EXPECT_EQ(s.w.planeRemap[UPPER][s.w.place[3]], NONE);
    EXPECT_EQ(s.w.planeRemap[LOWER][s.w.place[3]], NONE);
    EXPECT_EQ(s.w.sideMin[LOWER], (Vector3{-1, -2, 0}));
    EXPECT_EQ(s.w.sideMax[UPPER], (Vector3{2, 3, 0}));
}

} // namespace
