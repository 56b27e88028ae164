/*
 * Builds meshes through Primitives and CompoundMesh and checks their geometry and sharing on the
 * CPU, with no window or GL context. The shape cases go through one parameterised test of winding,
 * normals and bounds, while the blade tests measure area, bevel and hub from the triangles
 * themselves. The sharing tests compare mesh pointers: equal descriptions must give the same mesh
 * and different ones must not. The cache behind this lives until World::Reset, so those tests
 * reset the world before they start.
 */
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/render/CompoundMesh.h"
#include "engine/render/Primitives.h"

#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

namespace {

// One row of the shape table. The convex flag turns on a check that works only for a solid around
// the origin; a plane has no thickness and so no inside to look away from.
struct ShapeCase {
    const char* name;
    PrimitiveDesc desc;
    Vector3 size; // expected bounds
    bool convex;  // every face looks away from the centre
};

// A shape uses only some of these fields. The round shapes in the table pass {} for the size,
// which replaces the default of {1, 1, 1}, and their expected bounds follow from radius and height
// alone.
PrimitiveDesc Desc(PrimitiveShape s, Vector3 size = {1, 1, 1}, float radius = 0.5f, float height = 2.f)
{
    PrimitiveDesc d;
    d.shape = s;
    d.size = size;
    d.radius = radius;
    d.height = height;
    return d;
}

void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

class PrimitiveShapes : public ::testing::TestWithParam<ShapeCase> {};

// Front faces wind clockwise in the left-handed world: (b - a) x (c - a) is the outward normal,
// and agrees with the vertex normals.
TEST_P(PrimitiveShapes, FacesPointOutwardsAndAgreeWithNormals)
{
    const ShapeCase& c = GetParam();
    MeshPtr m = Primitives::Create(c.desc);
    ASSERT_TRUE(m);
    ASSERT_EQ(m->normals.size(), m->vertices.size());
    ASSERT_EQ(m->uv.size(), m->vertices.size());
    ASSERT_EQ(m->subMeshes.size(), 1u);
    ASSERT_GT(m->TriangleCount(), 0u);
    for (const Vector3& n : m->normals) EXPECT_NEAR(n.Magnitude(), 1.f, 1e-4f);
    const auto& t = m->subMeshes[0];
    for (size_t i = 0; i < t.size(); i += 3) {
        // Checked before the indices are used below: a bad index has to end the test here, not
        // read past the vertices.
        ASSERT_LT(std::max({t[i], t[i + 1], t[i + 2]}), m->vertices.size());
        Vector3 a = m->vertices[t[i]], b = m->vertices[t[i + 1]], cc = m->vertices[t[i + 2]];
        // Its length is twice the triangle's area, so a value near zero means a collapsed
        // triangle. For a = (0,0,0), b = (0,1,0), c = (1,0,0) it is (0,0,-1), towards a viewer at
        // negative z, who sees the corners run clockwise.
        Vector3 face = Vector3::Cross(b - a, cc - a);
        ASSERT_GT(face.Magnitude(), 1e-9f) << c.name << ": degenerate triangle " << i / 3;
        // On curved shapes the corner normals differ from the face's own, so their sum stands for
        // the triangle. Only the sign of the product counts, and the sum needs no normalising.
        Vector3 avg = m->normals[t[i]] + m->normals[t[i + 1]] + m->normals[t[i + 2]];
        EXPECT_GT(Vector3::Dot(face, avg), 0.f) << c.name << ": triangle " << i / 3 << " winds against its normals";
        if (c.convex) {
            Vector3 centroid = (a + b + cc) / 3.f;
            EXPECT_GT(Vector3::Dot(face, centroid), 0.f) << c.name << ": triangle " << i / 3 << " faces inwards";
        }
    }
    EXPECT_NEAR(m->bounds.size().x, c.size.x, 1e-4f) << c.name;
    EXPECT_NEAR(m->bounds.size().y, c.size.y, 1e-4f) << c.name;
    EXPECT_NEAR(m->bounds.size().z, c.size.z, 1e-4f) << c.name;
}

// The outline is left at the default of PrimitiveDesc. The table expects the same bounds with and
// without a bevel, because the rim keeps the full outline.
PrimitiveDesc BladeDesc(float bevel = 0.f)
{
    PrimitiveDesc d;
    d.shape = PrimitiveShape::Blade;
    d.thickness = 0.1f;
    d.bevel = bevel;
    return d;
}

// A capsule's height includes its round ends: radius 0.5 and height 3 give bounds of 1, 3, 1. The
// short capsule asks for a height of 0.5, less than its diameter of 1, and must come out 1 high,
// as a sphere would.
INSTANTIATE_TEST_SUITE_P(
    All, PrimitiveShapes,
    ::testing::Values(ShapeCase{"box", Desc(PrimitiveShape::Box, {1, 2, 3}), {1, 2, 3}, true},
                      ShapeCase{"sphere", Desc(PrimitiveShape::Sphere, {}, 0.5f), {1, 1, 1}, true},
                      ShapeCase{"capsule", Desc(PrimitiveShape::Capsule, {}, 0.5f, 3.f), {1, 3, 1}, true},
                      ShapeCase{"short capsule", Desc(PrimitiveShape::Capsule, {}, 0.5f, 0.5f), {1, 1, 1}, true},
                      ShapeCase{"cylinder", Desc(PrimitiveShape::Cylinder, {}, 1.f, 0.5f), {2, 0.5f, 2}, true},
                      ShapeCase{"plane", Desc(PrimitiveShape::Plane, {4, 1, 2}), {4, 0, 2}, false},
                      ShapeCase{"blade", BladeDesc(), {0.24f, 1, 0.1f}, false},
                      ShapeCase{"bevelled blade", BladeDesc(0.3f), {0.24f, 1, 0.1f}, false}),
    [](const auto& info) {
        std::string n = info.param.name;
        // GoogleTest does not accept spaces in the names of cases, so "short capsule" becomes
        // "short_capsule".
        for (char& ch : n)
            if (ch == ' ') ch = '_';
        return n;
    });

// Adds up only the triangles that look straight along -z. Side walls and bevel slopes drop out by
// their x or y part, and a hub is not counted because it sits in another sub-mesh.
float FrontArea(const Mesh& m)
{
    float area = 0;
    const auto& t = m.subMeshes[0];
    for (size_t i = 0; i < t.size(); i += 3) {
        Vector3 a = m.vertices[t[i]], b = m.vertices[t[i + 1]], c = m.vertices[t[i + 2]];
        Vector3 face = Vector3::Cross(b - a, c - a);
        if (face.z < 0 && std::fabs(face.x) < 1e-6f && std::fabs(face.y) < 1e-6f) area += face.Magnitude() * 0.5f;
    }
    return area;
}

// A five-pointed star (concave) in either winding: the front face covers exactly its area.
TEST(Blade, ConcaveOutlineIsFilledExactlyInEitherWinding)
{
    std::vector<Vector2> star;
    // Even corners lie at radius 1 and odd ones at 0.4, in steps of 36 degrees from the top. The
    // angle grows, so the list runs counter-clockwise.
    for (int i = 0; i < 10; ++i) {
        float a = kPi * 0.5f + float(i) * kPi / 5.f;
        float r = i % 2 == 0 ? 1.f : 0.4f;
        star.push_back({r * std::cos(a), r * std::sin(a)});
    }
    // Area of the star: ten triangles from the centre.
    float expected = 10 * 0.5f * 1.f * 0.4f * std::sin(kPi / 5.f);
    for (bool reversed : {false, true}) {
        std::vector<Vector2> outline = star;
        if (reversed) std::reverse(outline.begin(), outline.end());
        MeshPtr m = Primitives::CreateBlade(outline, 0.05f);
        ASSERT_TRUE(m);
        EXPECT_NEAR(FrontArea(*m), expected, 1e-4f) << (reversed ? "clockwise" : "counter-clockwise");
        // Front cap, back cap and two triangles per side.
        EXPECT_EQ(m->TriangleCount(), size_t(8 + 8 + 20));
    }
}

TEST(Primitives, BadSizesGiveNoMeshAndALogLine)
{
    World::Reset();
    LogCapture log;
    EXPECT_FALSE(Primitives::Create(Desc(PrimitiveShape::Box, {1, -1, 1})));
    // NAN fails every ordered comparison, so a plain test for "less than or equal to zero" would
    // let it through. It must be refused with the same message as the negative size, which is why
    // the count below is 2.
    EXPECT_FALSE(Primitives::Create(Desc(PrimitiveShape::Sphere, {}, NAN)));
    PrimitiveDesc line = BladeDesc();
    line.outline = {{0, 0}, {1, 0}, {2, 0}};
    EXPECT_FALSE(Primitives::Create(line));
    EXPECT_EQ(log.Count("not positive"), 2);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Blade outline encloses no area: no mesh made"));
    EXPECT_FALSE(Primitives::Create(Desc(PrimitiveShape::None)));
}

TEST(Primitives, SharedMeshesAreOnePerDescription)
{
    World::Reset();
    PrimitiveDesc a = Desc(PrimitiveShape::Sphere, {}, 0.5f), b = a, c = a;
    c.radius = 0.6f;
    MeshPtr ma = Primitives::Shared(a);
    EXPECT_EQ(ma, Primitives::Shared(b));
    EXPECT_NE(ma, Primitives::Shared(c));
    World::Reset();
    // ma still holds the old mesh, so the new one cannot be given the same address and pass for it
    // by chance.
    EXPECT_NE(ma, Primitives::Shared(a)) << "a reset starts a fresh cache";
}

TEST(CompoundMesh, EqualPartListsShareOneMeshAndAnyDifferentValueGetsItsOwn)
{
    World::Reset();
    // Builds a new list on every call, so a hit in the cache can only come from equal values and
    // not from the same vector.
    auto figure = [] {
        std::vector<CompoundPart> parts(2);
        parts[0].primitive = Desc(PrimitiveShape::Capsule, {}, 0.3f);
        parts[0].position = {0, 1, 0};
        parts[1].primitive = Desc(PrimitiveShape::Blade, {}, 0.5f);
        parts[1].primitive.outline = {{0, 0}, {1, 0}, {0.5f, 1}};
        parts[1].position = {0, 1.8f, 0};
        parts[1].subMesh = 1;
        return parts;
    };
    MeshPtr base = CompoundMesh::Build(figure());
    ASSERT_TRUE(base);
    EXPECT_EQ(CompoundMesh::Build(figure()), base) << "an equal list is a hit";
    // Each entry changes one thing in a fresh copy of the figure. The smallest still matters: near
    // 1 a float moves in steps of about 1.2e-7, so adding 1e-6 gives a different value.
    const struct {
        const char* change;
        std::function<void(std::vector<CompoundPart>&)> apply;
    } changes[] = {
        {"a position by a millionth", [](auto& p) { p[0].position.y += 1e-6f; }},
        {"a rotation", [](auto& p) { p[1].rotation.z = 10; }},
        {"a scale", [](auto& p) { p[0].scale.x = -1; }},
        {"the sub-mesh", [](auto& p) { p[1].subMesh = 0; }},
        {"a radius", [](auto& p) { p[0].primitive.radius = 0.30001f; }},
        {"an outline point", [](auto& p) { p[1].primitive.outline[2].x = 0.51f; }},
        {"one more outline point", [](auto& p) { p[1].primitive.outline.push_back({0, 0.5f}); }},
        {"the order of the parts", [](auto& p) { std::swap(p[0], p[1]); }},
        {"a part less", [](auto& p) { p.pop_back(); }},
    };
    // Keeps all earlier meshes alive, so no address is used twice, and lets each new mesh be
    // compared with all those before it and not just with the base.
    std::vector<MeshPtr> seen{base};
    for (const auto& c : changes) {
        SCOPED_TRACE(c.change);
        auto parts = figure();
        c.apply(parts);
        MeshPtr m = CompoundMesh::Build(parts);
        ASSERT_TRUE(m);
        EXPECT_EQ(std::find(seen.begin(), seen.end(), m), seen.end()) << "a mesh of its own";
        EXPECT_EQ(CompoundMesh::Build(parts), m) << "and shared by its equals";
        seen.push_back(m);
    }
    World::Reset();
}

// The bevel: the faces shrink to (1 - bevel) of the outline and slope out to a sharp rim at z = 0
// that keeps the full outline; the hub stands out of both faces in its own sub-mesh.
TEST(Blade, BevelShrinksTheFacesToASharpRimAndTheHubIsItsOwnSubMesh)
{
    std::vector<Vector2> square{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    MeshPtr m = Primitives::CreateBlade(square, 0.1f, 0.4f, 0.1f, 0.3f);
    ASSERT_TRUE(m);
    ASSERT_EQ(m->subMeshes.size(), 2u);
    // A bevel of 0.4 leaves 1 - 0.4 = 0.6 of the unit square's side, so the face measures 0.36 and
    // its corners lie at 0.3.
    EXPECT_NEAR(FrontArea(*m), 0.6f * 0.6f, 1e-4f);
    float rimReach = 0;
    for (uint32_t i : m->subMeshes[0]) {
        const Vector3& v = m->vertices[i];
        // The vertices at z = 0 belong to the rim and must reach the full 0.5. All others of this
        // sub-mesh are corners of the shrunken faces.
        if (std::fabs(v.z) < 1e-6f) rimReach = std::max(rimReach, std::fabs(v.x));
        else EXPECT_LE(std::fabs(v.x), 0.3f + 1e-5f) << "face corners lie inside the rim";
    }
    EXPECT_NEAR(rimReach, 0.5f, 1e-5f);
    Bounds hub;
    bool first = true;
    for (uint32_t i : m->subMeshes[1]) {
        // The box starts at the first hub vertex, so no point from outside the hub can widen it.
        if (first) hub = Bounds(m->vertices[i], {});
        else hub.Encapsulate(m->vertices[i]);
        first = false;
    }
    // The hub's radius of 0.1 gives a width of 0.2, and its depth of 0.3 exceeds the blade's
    // thickness of 0.1.
    EXPECT_NEAR(hub.size().x, 0.2f, 1e-4f);
    EXPECT_NEAR(hub.size().z, 0.3f, 1e-4f) << "the hub stands out of both faces";
}

} // namespace
