// The cap stage on its own: hand-drawn outlines triangulated into a piece's cap, facing away from the
// piece, and the upper cap made as the lower one turned over.
#include "OutlineFixture.h"

#include "engine/slicing/internal/CapBuilder.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace engine::slicing;
using namespace slicetest;

namespace {

// Area of the cap seen along +z (positive for counter-clockwise triangles) and the triangles'
// count, checking that every normal is `normal`.
struct CapMeasure {
    double facingArea = 0;
    size_t triangles = 0;
};

CapMeasure Measure(const Mesh& m, uint32_t firstVertex)
{
    CapMeasure out;
    const auto& idx = m.subMeshes[0];
    for (size_t t = 0; t + 2 < idx.size(); t += 3) {
        const Vector3 a = m.vertices[idx[t]], b = m.vertices[idx[t + 1]], c = m.vertices[idx[t + 2]];
        out.facingArea += 0.5 * Vector3::Cross(b - a, c - a).z;
        ++out.triangles;
        for (int i = 0; i < 3; ++i) EXPECT_GE(idx[t + i], firstVertex) << "a cap corner that is not the cap's own";
    }
    return out;
}

struct CapCase {
    const char* name;
    std::vector<Ring> rings;
    double area;      // the cap's area, counted against its facing: + where it faces +z
    size_t vertices;  // cap vertices made
    size_t triangles; // cap triangles made
};

Ring LShape()
{
    return Ring{{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}};
}

class CapTable : public ::testing::TestWithParam<CapCase> {};

TEST_P(CapTable, TriangulatesEachOuterLoopWithItsHoles)
{
    const CapCase& c = GetParam();
    OutlineFixture f;
    for (const Ring& r : c.rings) f.Add(r, LOWER);
    for (const Ring& r : c.rings) f.Add(Reversed(r), UPPER);
    Mesh up, lo;
    up.subMeshes.resize(1);
    lo.subMeshes.resize(1);
    // A side vertex already in each piece: the cap's own come after it.
    up.vertices = lo.vertices = {Vector3{9, 9, 9}};
    up.normals = lo.normals = {Vector3{}};
    up.uv = lo.uv = {Vector2{}};
    f.w.piece[UPPER] = &up;
    f.w.piece[LOWER] = &lo;
    f.w.hasNormals = f.w.hasUv = true;

    OutlineLoops loops;
    CapBuilder caps;
    loops.Build(f.w, LOWER);
    caps.Build(f.w, loops, LOWER, 0);
    EXPECT_EQ(f.w.capStart[LOWER], 1u);
    const CapMeasure lower = Measure(lo, 1);
    EXPECT_NEAR(lower.facingArea, c.area, 1e-5);
    EXPECT_EQ(lo.vertices.size() - 1, c.vertices);
    EXPECT_EQ(lower.triangles, c.triangles);
    ASSERT_EQ(lo.normals.size(), lo.vertices.size());
    ASSERT_EQ(lo.uv.size(), lo.vertices.size());

    // Mirrored, the upper cap covers the same area facing the other way; built from its own
    // outline, it comes out the same.
    caps.Mirror(f.w, 0);
    const CapMeasure mirrored = Measure(up, 1);
    EXPECT_NEAR(mirrored.facingArea, -c.area, 1e-5);
    EXPECT_EQ(mirrored.triangles, c.triangles);
    Mesh built = up;
    built.vertices.resize(1), built.normals.resize(1), built.uv.resize(1), built.subMeshes[0].clear();
    for (SliceWork::Geo& g : f.w.geos) g.cap[UPPER] = NONE;
    f.w.piece[UPPER] = &built;
    loops.Build(f.w, UPPER);
    caps.Build(f.w, loops, UPPER, 0);
    EXPECT_NEAR(Measure(built, 1).facingArea, -c.area, 1e-5);
    ASSERT_EQ(built.vertices.size(), up.vertices.size());
    for (size_t i = 1; i < up.vertices.size(); ++i) {
        size_t j = 1;
        while (j < built.vertices.size() && !(built.vertices[j] == up.vertices[i] && built.normals[j] == up.normals[i])) ++j;
        ASSERT_LT(j, built.vertices.size()) << "no built cap vertex like mirrored one " << i;
        EXPECT_EQ(up.uv[i], built.uv[j]);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Caps, CapTable,
    ::testing::Values(CapCase{"Square", {Square(0, 0, 1)}, 1.0, 4, 2},
                      CapCase{"ConcaveL", {LShape()}, 3.0, 6, 4},
                      CapCase{"SquareWithHole", {Square(0, 0, 4), Square(1, 1, 1, false)}, 15.0, 8, 8},
                      CapCase{"TwoSquares", {Square(0, 0, 1), Square(3, 0, 1)}, 2.0, 8, 4},
                      CapCase{"IslandInAHole", {Square(0, 0, 10), Square(1, 1, 8, false), Square(2, 2, 6), Square(4, 4, 2, false)},
                              100.0 - 64.0 + 36.0 - 4.0, 16, 16},
                      // An orphan hole is capped facing the way its outline winds.
                      CapCase{"OrphanHole", {Square(0, 0, 1, false)}, -1.0, 4, 2}),
    [](const ::testing::TestParamInfo<CapCase>& i) { return std::string(i.param.name); });

TEST(CapBuilder, CapVerticesFaceAwayFromTheirPiece)
{
    OutlineFixture f;
    f.Add(Square(0, 0, 1), LOWER);
    Mesh lo;
    lo.subMeshes.resize(1);
    f.w.piece[LOWER] = &lo;
    f.w.hasNormals = true;
    OutlineLoops loops;
    CapBuilder caps;
    loops.Build(f.w, LOWER);
    caps.Build(f.w, loops, LOWER, 0);
    ASSERT_EQ(lo.normals.size(), 4u);
    for (const Vector3& n : lo.normals) EXPECT_EQ(n, (Vector3{0, 0, 1})); // the lower piece lies below
    // Cap vertices sit on the outline points, one per point.
    for (const Vector3& v : lo.vertices) EXPECT_EQ(v.z, 0.f);
}

} // namespace
