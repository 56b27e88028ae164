// The closed-surface test and the volume on small meshes whose answers are known by hand.
#include "engine/geometry/MeshMeasures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <string>

using namespace engine;

namespace {

// Axis-aligned box from `low` to `high`, outward-wound, eight shared corners.
Mesh Box(Vector3 low, Vector3 high)
{
    Mesh m;
    // The bits of i choose the corner: bit 0 for x, bit 1 for y, bit 2 for z. Corner 5 is
    // therefore high x, low y, high z.
    for (int i = 0; i < 8; ++i)
        m.vertices.push_back({i & 1 ? high.x : low.x, i & 2 ? high.y : low.y, i & 4 ? high.z : low.z});
    const Vector3 centre = (low + high) * 0.5f;
    // Each row walks around the rim of one face, but not in a consistent direction; the test
    // against the centre below settles the winding.
    const int quads[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
    m.subMeshes.emplace_back();
    for (const auto& q : quads) {
        uint32_t a = uint32_t(q[0]), b = uint32_t(q[1]), c = uint32_t(q[2]), d = uint32_t(q[3]);
        const Vector3 n = Vector3::Cross(m.vertices[b] - m.vertices[a], m.vertices[c] - m.vertices[a]);
        // A normal that points towards the centre means the face is wound inward. Swapping b and d
        // reverses the walk but keeps the a-c diagonal. In the unit cube, face 0, 2, 6, 4 first
        // gives (1,0,0) at x = 0 and is turned round.
        if (Vector3::Dot(n, m.vertices[a] - centre) < 0) std::swap(b, d);
        // Two triangles, six indices per face, 36 in all. The cases below rely on this: 18 indices
        // are three faces and 30 are five.
        m.subMeshes[0].insert(m.subMeshes[0].end(), {a, b, c, a, c, d});
    }
    m.RecalculateBounds();
    return m;
}

Mesh UnitCube() { return Box({0, 0, 0}, {1, 1, 1}); }

// Every triangle gets its own three vertices, as exported meshes with hard edges have them.
Mesh Unshared(Mesh m)
{
    // Only positions and indices are carried over. The cube's 8 shared corners become 36 vertices,
    // so the surface closes only if equal positions are matched.
    Mesh out;
    out.subMeshes.resize(m.subMeshes.size());
    for (size_t s = 0; s < m.subMeshes.size(); ++s)
        for (uint32_t i : m.subMeshes[s]) {
            out.subMeshes[s].push_back(uint32_t(out.vertices.size()));
            out.vertices.push_back(m.vertices[i]);
        }
    return out;
}

struct MeasureCase {
    const char* what;
    std::function<Mesh()> make;
    bool watertight;
    double volume;
    // The point the volume is measured about, the origin by default. For a closed surface it
    // affects only the rounding.
    Vector3 about = {};
};

class MeasureTable : public ::testing::TestWithParam<MeasureCase> {};

TEST_P(MeasureTable, ClosedAndVolume)
{
    const MeasureCase& c = GetParam();
    const Mesh m = c.make();
    EXPECT_EQ(IsWatertight(m), c.watertight);
    // The tolerance is relative for volumes above 1 and absolute below, so an expected 0 does not
    // demand an exact match.
    EXPECT_NEAR(MeshVolume(m, c.about), c.volume, 1e-6 * std::max(1.0, std::abs(c.volume)));
}

// Measured about the origin, a cube out here would sum terms in the thousands that cancel down to
// 1 and lose digits.
const Vector3 FAR = {10000, -20000, 5000};

INSTANTIATE_TEST_SUITE_P(Meshes, MeasureTable,
    ::testing::Values(
        MeasureCase{"unit cube", UnitCube, true, 1.0},
        MeasureCase{"box 2 x 3 x 4 off the origin", [] { return Box({1, 2, 3}, {3, 5, 7}); }, true, 24.0},
        MeasureCase{"inward-wound cube: closed, negative volume",
                    [] {
                        Mesh m = UnitCube();
                        // Exchanging two corners of every triangle reverses them all. Neighbours
                        // still agree with each other, so the surface stays closed and only the
                        // sign changes.
                        for (size_t t = 0; t < m.subMeshes[0].size(); t += 3) std::swap(m.subMeshes[0][t + 1], m.subMeshes[0][t + 2]);
                        return m;
                    },
                    true, -1.0},
        MeasureCase{"hard-edged copies weld into one closed cube", [] { return Unshared(UnitCube()); }, true, 1.0},
        MeasureCase{"faces split over two sub-meshes",
                    [] {
                        Mesh m = UnitCube();
                        // The last three faces are copied out before the next line cuts them off.
                        // Edges between the halves match only when both sub-meshes are looked at
                        // together.
                        m.subMeshes.emplace_back(m.subMeshes[0].begin() + 18, m.subMeshes[0].end());
                        m.subMeshes[0].resize(18);
                        return m;
                    },
                    true, 1.0},
        MeasureCase{"one face missing",
                    [] {
                        Mesh m = UnitCube();
                        // Drops the face at z = 1. The three faces through the origin add nothing
                        // and the other three add 1/3 each, so 2/3 remains.
                        m.subMeshes[0].resize(30);
                        return m;
                    },
                    false, 1.0 - 1.0 / 3.0},
        MeasureCase{"one triangle flipped (in a plane through the origin, so the volume stays)",
                    [] {
                        Mesh m = UnitCube();
                        // This triangle lies in the plane x = 0. Its edges now run the same way as
                        // its neighbours', which is enough to fail the closed test.
                        std::swap(m.subMeshes[0][1], m.subMeshes[0][2]);
                        return m;
                    },
                    false, 1.0},
        MeasureCase{"a face used twice",
                    [] {
                        Mesh m = UnitCube();
                        m.subMeshes[0].insert(m.subMeshes[0].end(), m.subMeshes[0].begin(), m.subMeshes[0].begin() + 3);
                        return m;
                    },
                    false, 1.0},
        MeasureCase{"a triangle with two corners at one point",
                    [] {
                        Mesh m = UnitCube();
                        // Has no area, so the volume stays 1, but such a triangle still makes the
                        // mesh count as not closed.
                        m.subMeshes[0].insert(m.subMeshes[0].end(), {0, 0, 7});
                        return m;
                    },
                    false, 1.0},
        MeasureCase{"index past the vertices",
                    [] {
                        Mesh m = UnitCube();
                        // The cube's last valid index is 7. The volume of 1 shows that this
                        // triangle is left out of the sum.
                        m.subMeshes[0].insert(m.subMeshes[0].end(), {0, 1, 8});
                        return m;
                    },
                    false, 1.0},
        MeasureCase{"trailing indices that make no triangle",
                    [] {
                        Mesh m = UnitCube();
                        // 38 indices are 12 triangles and 2 left over; the remainder is ignored
                        // and does not spoil the closed test.
                        m.subMeshes[0].insert(m.subMeshes[0].end(), {0, 1});
                        return m;
                    },
                    true, 1.0},
        MeasureCase{"empty mesh", [] { return Mesh(); }, false, 0.0},
        MeasureCase{"far-away cube measured about its centre", [] { return Box(FAR, FAR + Vector3{1, 1, 1}); }, true, 1.0,
                    FAR + Vector3{0.5f, 0.5f, 0.5f}}),
    [](const auto& info) {
        std::string name;
        // Test names may hold only letters, digits and underscores, so "unit cube" becomes
        // "unit_cube". The descriptions must still differ after this replacement. The cast is
        // needed because isalnum is undefined for negative char values.
        for (const char* p = info.param.what; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

} // namespace
