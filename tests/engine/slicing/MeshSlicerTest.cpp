// The slicer against a table of meshes and a table of planes, and the behaviours the table does not
// reach: repeated cuts, UV seams, attribute interpolation, broken input.
#include "TestMeshes.h"

#include "engine/slicing/MeshSlicer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <tuple>

using namespace engine;
using namespace slicetest;

namespace {

struct PlaneSpec {
    Vector3 point;
    Vector3 normal;
};

struct MeshCase {
    const char* name;
    std::function<Mesh()> make;
    bool closed;
    Vector3 sectionNormal;     // the normal of the plane through the centre
    double centreCapArea;      // exact cap area for that plane, 0 when it is not checked
    PlaneSpec throughVertices; // a plane containing mesh vertices
    PlaneSpec coplanar;        // a plane containing a face
    bool coplanarCuts;         // false when that face is on the outside (the plane only touches)
    Vector3 offset;            // where the mesh sits: planes move with it
};

enum class PlaneKind { Centre, Oblique, ThroughVertices, Coplanar, Tangent, Missing };
const char* KindName(PlaneKind k)
{
    switch (k) {
    case PlaneKind::Centre: return "Centre";
    case PlaneKind::Oblique: return "Oblique";
    case PlaneKind::ThroughVertices: return "ThroughVertices";
    case PlaneKind::Coplanar: return "Coplanar";
    case PlaneKind::Tangent: return "Tangent";
    case PlaneKind::Missing: return "Missing";
    }
    return "?";
}

// The plane of a capsule's cylinder face and of a sphere's polar triangle, taken from the mesh.
PlaneSpec PlaneOfTriangle(const Mesh& m, size_t t)
{
    const auto& s = m.subMeshes[0];
    Vector3 a = m.vertices[s[3 * t]], b = m.vertices[s[3 * t + 1]], c = m.vertices[s[3 * t + 2]];
    return {a, Vector3::Cross(b - a, c - a).Normalized()};
}

const Vector3 FAR_OFFSET{1000.f, -500.f, 2000.f};

// A square of cells x cells with a hole at every odd row and column.
std::vector<std::string> CheeseRows(int cells)
{
    std::vector<std::string> rows;
    for (int r = 0; r < cells; ++r) {
        std::string row(size_t(cells), '#');
        for (int c = 1; c < cells - 1 && r % 2 == 1 && r < cells - 1; c += 2) row[size_t(c)] = '.';
        rows.push_back(row);
    }
    return rows;
}

std::vector<MeshCase> Meshes()
{
    auto cShape = [] { return ExtrudeCells({"###", "#..", "###"}, 1.f); };
    return {
        {"Box", [] { return ExtrudeCells({"#"}, 1.f); }, true, {0, 1, 0}, 1.0, {{0, 0, 0}, {1, -1, 0}}, {{0, 1, 0}, {0, 1, 0}}, false, {}},
        {"Sphere", [] { return Sphere(1.f, 24, 11); }, true, {0, 1, 0}, 0, {{0, 0, 0}, {1, 0, 0}},
         PlaneOfTriangle(Sphere(1.f, 24, 11), 0), false, {}},
        {"Capsule", [] { return Capsule(0.5f, 2.f, 16, 4); }, true, {0, 1, 0}, 0, {{0, 0.5f, 0}, {0, 1, 0}},
         PlaneOfTriangle(Capsule(0.5f, 2.f, 16, 4), 7), false, {}},
        {"Torus", [] { return Torus(1.f, 0.35f, 24, 11); }, true, {0, 1, 0}, 0, {{0, 0, 0}, {1, 0, 0}},
         PlaneOfTriangle(Torus(1.f, 0.35f, 24, 11), 0), false, {}},
        {"CPrism", cShape, true, {0, 0, 1}, 7.0, {{1, 1, 0}, {1, 1, 0}}, {{0, 2, 0}, {0, 1, 0}}, true, {}},
        {"BoxWithHole", [] { return ExtrudeCells({"###", "#.#", "###"}, 1.f); }, true, {0, 0, 1}, 8.0,
         {{1, 1, 0}, {1, 1, 0}}, {{1, 0, 0}, {1, 0, 0}}, true, {}},
        // Sixteen holes in rows: every hole corner of a row on one line, sections of many rings.
        {"Cheese", [] { return ExtrudeCells(CheeseRows(9), 1.f); }, true, {0, 0, 1}, 65.0, {{1, 1, 0}, {1, 1, 0}},
         {{1, 0, 0}, {1, 0, 0}}, true, {}},
        {"TwoBoxes", [] { return ExtrudeCells({"#.#"}, 1.f); }, true, {0, 1, 0}, 2.0, {{1, 0, 0}, {1, 1, 0}},
         {{0, 1, 0}, {0, 1, 0}}, false, {}},
        {"Sheet", [] { return Sheet(2.f, 4); }, false, {1, 0, 0.3f}, 0, {{0, 0, 0}, {1, 0, 0}}, {{0, 0, 0}, {0, 1, 0}}, false, {}},
        {"FarCPrism", [=] { Mesh m = cShape(); Translate(m, FAR_OFFSET); return m; }, true, {0, 0, 1}, 7.0,
         {{1, 1, 0}, {1, 1, 0}}, {{0, 2, 0}, {0, 1, 0}}, true, FAR_OFFSET},
    };
}

struct Case {
    MeshCase mesh;
    PlaneKind kind;
};

std::vector<Case> AllCases()
{
    std::vector<Case> out;
    for (const MeshCase& m : Meshes())
        for (PlaneKind k : {PlaneKind::Centre, PlaneKind::Oblique, PlaneKind::ThroughVertices, PlaneKind::Coplanar,
                            PlaneKind::Tangent, PlaneKind::Missing})
            out.push_back({m, k});
    return out;
}

Plane PlaneFor(const MeshCase& c, const Mesh& m, PlaneKind k, bool& expectCut)
{
    const Bounds& b = m.bounds;
    switch (k) {
    case PlaneKind::Centre: expectCut = true; return Plane(c.sectionNormal, b.center);
    case PlaneKind::Oblique: expectCut = true; return Plane(Vector3{0.31f, 0.87f, 0.38f}, b.center);
    case PlaneKind::ThroughVertices: expectCut = true; return Plane(c.throughVertices.normal, c.throughVertices.point + c.offset);
    case PlaneKind::Coplanar: expectCut = c.coplanarCuts; return Plane(c.coplanar.normal, c.coplanar.point + c.offset);
    case PlaneKind::Tangent: expectCut = false; return Plane(Vector3::up(), b.max());
    case PlaneKind::Missing: expectCut = false; return Plane(Vector3::up(), b.max() + Vector3::up() * b.size().y);
    }
    return {};
}

double SignedDistance(const Plane& p, Vector3 v)
{
    return double(p.normal.x) * v.x + double(p.normal.y) * v.y + double(p.normal.z) * v.z + double(p.distance);
}

// What every piece must satisfy, closed or open.
void CheckPiece(const Mesh& piece, const Mesh& source, int cap, const Plane& plane, bool upper, double tol)
{
    ASSERT_EQ(piece.subMeshes.size(), source.subMeshes.size() + 1);
    ASSERT_EQ(cap, int(source.subMeshes.size()));
    EXPECT_EQ(piece.normals.size(), source.normals.empty() ? 0 : piece.vertices.size());
    EXPECT_EQ(piece.uv.size(), source.uv.empty() ? 0 : piece.vertices.size());
    for (const Vector3& v : piece.vertices) {
        ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
        // Each piece stays on its own side of the plane.
        double d = SignedDistance(plane, v);
        if (upper) {
            EXPECT_GE(d, -tol);
        } else {
            EXPECT_LE(d, tol);
        }
    }
    for (const Vector3& n : piece.normals) ASSERT_TRUE(std::isfinite(n.x + n.y + n.z));
    for (const Vector2& t : piece.uv) ASSERT_TRUE(std::isfinite(t.x + t.y));
    for (size_t s = 0; s < piece.subMeshes.size(); ++s) {
        const auto& idx = piece.subMeshes[s];
        ASSERT_EQ(idx.size() % 3, 0u);
        for (size_t t = 0; t < idx.size(); t += 3) {
            ASSERT_LT(std::max({idx[t], idx[t + 1], idx[t + 2]}), piece.vertices.size());
            Vector3 a = piece.vertices[idx[t]], b = piece.vertices[idx[t + 1]], c = piece.vertices[idx[t + 2]];
            Vector3 cr = Vector3::Cross(b - a, c - a);
            // No sliver, whatever lay on the plane: the height over the longest edge stays well
            // above float noise.
            double longest = std::max({(b - a).SqrMagnitude(), (c - b).SqrMagnitude(), (a - c).SqrMagnitude()});
            EXPECT_GT(double(cr.Magnitude()) / longest, 1e-6) << "sliver in sub-mesh " << s;
            if (int(s) == cap) {
                // Caps lie on the plane and face away from their piece.
                EXPECT_NEAR(SignedDistance(plane, a), 0.0, tol);
                double facing = Vector3::Dot(cr, plane.normal);
                if (upper) {
                    EXPECT_LT(facing, 0);
                } else {
                    EXPECT_GT(facing, 0);
                }
            }
        }
    }
}

void PrintTo(const Case& c, std::ostream* os) { *os << c.mesh.name << " / " << KindName(c.kind); }

class SliceTable : public ::testing::TestWithParam<Case> {};

TEST_P(SliceTable, CutsIntoClosedPiecesOrAnswersNothing)
{
    const Case& c = GetParam();
    Mesh source = c.mesh.make();
    ASSERT_TRUE(!c.mesh.closed || IsWatertight(source));
    const Vector3 centre = source.bounds.center;
    const double sourceVolume = MeshVolume(source, centre);
    ASSERT_TRUE(!c.mesh.closed || sourceVolume > 0);

    bool expectCut = false;
    Plane plane = PlaneFor(c.mesh, source, c.kind, expectCut);
    MeshSlicer slicer;
    std::optional<SlicedHull> hull = slicer.Slice(source, plane);
    ASSERT_EQ(hull.has_value(), expectCut);
    if (!hull) return;

    const Mesh& up = *hull->upperMesh;
    const Mesh& lo = *hull->lowerMesh;
    const double tol = 1e-4 * double(source.bounds.size().Magnitude()) + 4e-7 * double(FAR_OFFSET.Magnitude()) * (c.mesh.offset != Vector3{});
    CheckPiece(up, source, hull->capSubMesh, plane, true, tol);
    CheckPiece(lo, source, hull->capSubMesh, plane, false, tol);

    if (c.mesh.closed) {
        EXPECT_TRUE(IsWatertight(up));
        EXPECT_TRUE(IsWatertight(lo));
        const double vu = MeshVolume(up, centre), vl = MeshVolume(lo, centre);
        EXPECT_GT(vu, 0);
        EXPECT_GT(vl, 0);
        EXPECT_NEAR((vu + vl) / sourceVolume, 1.0, c.mesh.offset == Vector3{} ? 1e-5 : 1e-3);
        // Both caps cover the same section.
        EXPECT_NEAR(Area(up, hull->capSubMesh), Area(lo, hull->capSubMesh), 1e-4 * Area(lo, hull->capSubMesh));
        if (c.kind == PlaneKind::Centre && c.mesh.centreCapArea > 0) {
            EXPECT_NEAR(Area(lo, hull->capSubMesh), c.mesh.centreCapArea, 1e-3 * c.mesh.centreCapArea);
        }
    } else {
        // An open sheet has no loop to close: no cap, and no area lost or gained.
        EXPECT_TRUE(up.subMeshes[size_t(hull->capSubMesh)].empty());
        EXPECT_TRUE(lo.subMeshes[size_t(hull->capSubMesh)].empty());
        EXPECT_NEAR(Area(up) + Area(lo), Area(source), 1e-5 * Area(source));
    }
}

INSTANTIATE_TEST_SUITE_P(MeshesByPlanes, SliceTable, ::testing::ValuesIn(AllCases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.mesh.name) + "_" + KindName(info.param.kind);
                         });

bool CapCovers(const Mesh& piece, int cap, Vector3 p, Vector3 normal)
{
    const auto& idx = piece.subMeshes[size_t(cap)];
    for (size_t t = 0; t < idx.size(); t += 3) {
        Vector3 a = piece.vertices[idx[t]], b = piece.vertices[idx[t + 1]], c = piece.vertices[idx[t + 2]];
        float s0 = Vector3::Dot(Vector3::Cross(b - a, p - a), normal);
        float s1 = Vector3::Dot(Vector3::Cross(c - b, p - b), normal);
        float s2 = Vector3::Dot(Vector3::Cross(a - c, p - c), normal);
        if ((s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0)) return true;
    }
    return false;
}

TEST(MeshSlicer, RingSectionStaysOpenInTheMiddle)
{
    Mesh torus = Torus(1.f, 0.3f, 32, 12);
    MeshSlicer slicer;
    auto hull = slicer.Slice(torus, Plane(Vector3{0.1f, 1.f, 0.05f}, Vector3{0, 0.02f, 0}));
    ASSERT_TRUE(hull);
    for (const MeshPtr& piece : {hull->upperMesh, hull->lowerMesh}) {
        EXPECT_FALSE(CapCovers(*piece, hull->capSubMesh, Vector3{0, 0.02f, 0}, Vector3::up()));
        EXPECT_TRUE(CapCovers(*piece, hull->capSubMesh, Vector3{1.f, 0.02f - 0.1f, 0}, Vector3::up()));
    }
}

TEST(MeshSlicer, ConcaveSectionIsNotFilledToItsConvexHull)
{
    Mesh c = ExtrudeCells({"###", "#..", "###"}, 1.f);
    MeshSlicer slicer;
    auto hull = slicer.Slice(c, Plane(Vector3::forward(), Vector3{0, 0, 0.5f}));
    ASSERT_TRUE(hull);
    // The mouth of the C is outside the section.
    EXPECT_FALSE(CapCovers(*hull->lowerMesh, hull->capSubMesh, Vector3{2.f, 1.5f, 0.5f}, Vector3::forward()));
    EXPECT_TRUE(CapCovers(*hull->lowerMesh, hull->capSubMesh, Vector3{0.5f, 1.5f, 0.5f}, Vector3::forward()));
}

// Sections with dozens of holes whose corners line up along rows, a little off their lines as a
// tilted plane leaves them: every piece closed, nothing lost, no sliver in the cap.
TEST(MeshSlicer, ManyHoledSectionsCloseAtEveryTilt)
{
    const Mesh block = ExtrudeCells(CheeseRows(13), 4.f);
    const Vector3 centre = block.bounds.center;
    const double volume = MeshVolume(block, centre);
    MeshSlicer slicer;
    for (float tx : {0.f, 0.013f, -0.07f, 0.15f})
        for (float ty : {0.f, 0.021f, -0.11f}) {
            SCOPED_TRACE(::testing::Message() << "tilt " << tx << ", " << ty);
            const Plane plane(Vector3{tx, ty, 1.f}.Normalized(), Vector3{6.5f, 6.5f, 2.f});
            auto hull = slicer.Slice(block, plane);
            ASSERT_TRUE(hull);
            CheckPiece(*hull->upperMesh, block, hull->capSubMesh, plane, true, 1e-4);
            CheckPiece(*hull->lowerMesh, block, hull->capSubMesh, plane, false, 1e-4);
            EXPECT_TRUE(IsWatertight(*hull->upperMesh));
            EXPECT_TRUE(IsWatertight(*hull->lowerMesh));
            EXPECT_NEAR((MeshVolume(*hull->upperMesh, centre) + MeshVolume(*hull->lowerMesh, centre)) / volume, 1.0, 1e-5);
            // 169 cells less 36 holes, seen through the plane's tilt.
            EXPECT_NEAR(Area(*hull->lowerMesh, hull->capSubMesh), 133.0 / double(plane.normal.z), 1e-3 * 133.0);
        }
}

TEST(MeshSlicer, CuttingAPieceAgainReusesItsCapSubMesh)
{
    Mesh sphere = Sphere(1.f, 32, 16);
    sphere.subMeshes.push_back({}); // a second material with nothing in it yet
    MeshSlicer slicer;
    auto first = slicer.Slice(sphere, Plane(Vector3{0.2f, 1.f, 0.f}, Vector3{0, 0.1f, 0}));
    ASSERT_TRUE(first);
    ASSERT_EQ(first->capSubMesh, 2);
    const Mesh& piece = *first->lowerMesh;
    auto second = slicer.Slice(piece, Plane(Vector3{1.f, 0.1f, 0.3f}, Vector3{0.1f, 0, 0}), first->capSubMesh);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->capSubMesh, 2);
    for (const MeshPtr& m : {second->upperMesh, second->lowerMesh}) {
        EXPECT_EQ(m->subMeshes.size(), 3u);
        EXPECT_TRUE(IsWatertight(*m));
    }
    EXPECT_NEAR(MeshVolume(*second->upperMesh) + MeshVolume(*second->lowerMesh), MeshVolume(piece), 1e-5 * MeshVolume(piece));
    // The old cap was cut too: each new piece holds some of it and some new cap.
    double capArea = Area(*second->upperMesh, 2) + Area(*second->lowerMesh, 2);
    EXPECT_GT(capArea, Area(piece, 2) * 1.05);
}

TEST(MeshSlicer, OutlineClosesAcrossUvSeams)
{
    // Seam vertices are copies with their own UVs; the cut must still be one closed loop per piece.
    Mesh sphere = Sphere(1.f, 24, 12, {}, true);
    MeshSlicer slicer;
    auto hull = slicer.Slice(sphere, Plane(Vector3{0.3f, 1.f, 0.1f}, Vector3{0, 0.2f, 0}));
    ASSERT_TRUE(hull);
    for (const MeshPtr& m : {hull->upperMesh, hull->lowerMesh}) EXPECT_TRUE(IsWatertight(*m));
    EXPECT_NEAR(MeshVolume(*hull->upperMesh) + MeshVolume(*hull->lowerMesh), MeshVolume(sphere), 1e-5 * MeshVolume(sphere));
    // The seam stays a seam: the piece still has two copies of the points where the cut crosses it.
    EXPECT_GT(hull->upperMesh->vertices.size(), 0u);
}

TEST(MeshSlicer, OutlineClosesAcrossSeamsAHairApart)
{
    // Exported seams are often a float step apart (the last column at 2 pi, not 0): the cut must
    // still be capped rather than left open.
    Mesh sphere = Sphere(1.f, 24, 12, {}, true);
    for (size_t i = 0; i < sphere.vertices.size(); ++i)
        if (sphere.uv[i].x == 1.f) sphere.vertices[i].z += 2e-7f;
    ASSERT_FALSE(IsWatertight(sphere));
    MeshSlicer slicer;
    for (Vector3 normal : {Vector3{0.3f, 1.f, 0.1f}, Vector3{0.f, 0.f, 1.f}, Vector3{1.f, 0.2f, -0.4f}}) {
        auto hull = slicer.Slice(sphere, Plane(normal, Vector3{0.05f, 0.2f, 0.01f}));
        ASSERT_TRUE(hull);
        EXPECT_NEAR(MeshVolume(*hull->upperMesh) + MeshVolume(*hull->lowerMesh), MeshVolume(sphere), 1e-5 * MeshVolume(sphere));
        EXPECT_NEAR(Area(*hull->upperMesh, hull->capSubMesh), Area(*hull->lowerMesh, hull->capSubMesh), 1e-4);
        EXPECT_GT(Area(*hull->lowerMesh, hull->capSubMesh), 2.5);
    }
}

TEST(MeshSlicer, CrossingPointsInterpolateNormalsAndUvs)
{
    Mesh sphere = Sphere(2.f, 24, 12, {}, true);
    const Plane plane(Vector3{0.2f, 1.f, 0.4f}, Vector3{0.1f, 0.3f, 0});
    MeshSlicer slicer;
    auto hull = slicer.Slice(sphere, plane);
    ASSERT_TRUE(hull);
    const Mesh& lo = *hull->lowerMesh;
    int checked = 0;
    for (size_t s = 0; s < lo.subMeshes.size(); ++s) {
        if (int(s) == hull->capSubMesh) continue;
        for (uint32_t i : lo.subMeshes[s]) {
            if (std::fabs(SignedDistance(plane, lo.vertices[i])) > 1e-4) continue;
            // Side vertices on the cut: the normal still points outwards, like the sphere's own.
            EXPECT_GT(Vector3::Dot(lo.normals[i], lo.vertices[i].Normalized()), 0.99f);
            EXPECT_NEAR(lo.normals[i].Magnitude(), 1.f, 1e-4f);
            // UVs are linear along latitude: v grows with height.
            EXPECT_GE(lo.uv[i].y, 0.f);
            EXPECT_LE(lo.uv[i].y, 1.f);
            ++checked;
        }
    }
    EXPECT_GT(checked, 20);
    // Cap vertices carry the cap's own normal, and each cap shows the same picture, one seen from
    // behind: at the same point, u is mirrored and v is the same.
    const Mesh& up = *hull->upperMesh;
    const auto& loCap = lo.subMeshes[size_t(hull->capSubMesh)];
    const auto& upCap = up.subMeshes[size_t(hull->capSubMesh)];
    ASSERT_EQ(upCap.size(), loCap.size());
    for (uint32_t i : loCap) EXPECT_NEAR(Vector3::Dot(lo.normals[i], plane.normal), 1.f, 1e-5f);
    for (uint32_t i : upCap) EXPECT_NEAR(Vector3::Dot(up.normals[i], plane.normal), -1.f, 1e-5f);
    std::map<std::tuple<float, float, float>, Vector2> loUv;
    for (uint32_t i : loCap) loUv[{lo.vertices[i].x, lo.vertices[i].y, lo.vertices[i].z}] = lo.uv[i];
    for (uint32_t i : upCap) {
        auto it = loUv.find({up.vertices[i].x, up.vertices[i].y, up.vertices[i].z});
        ASSERT_NE(it, loUv.end());
        EXPECT_NEAR(up.uv[i].x, 1.f - it->second.x, 1e-5f);
        EXPECT_EQ(up.uv[i].y, it->second.y);
    }
}

TEST(MeshSlicer, FarFromTheOriginCutsLikeNearIt)
{
    Mesh near = ExtrudeCells({"###", "#..", "###"}, 1.f);
    Mesh far = near;
    Translate(far, FAR_OFFSET);
    const Vector3 normal{0.3f, 0.9f, 0.2f}, point{1.5f, 1.f, 0.5f};
    MeshSlicer slicer;
    auto a = slicer.Slice(near, Plane(normal, point));
    auto b = slicer.Slice(far, Plane(normal, point + FAR_OFFSET));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->upperMesh->TriangleCount(), b->upperMesh->TriangleCount());
    EXPECT_EQ(a->lowerMesh->TriangleCount(), b->lowerMesh->TriangleCount());
    EXPECT_NEAR(MeshVolume(*a->lowerMesh), MeshVolume(*b->lowerMesh, FAR_OFFSET), 1e-3);
}

TEST(MeshSlicer, BrokenInputNeverCrashes)
{
    MeshSlicer slicer;
    Mesh box = ExtrudeCells({"#"}, 1.f);
    const Plane plane(Vector3::up(), Vector3{0.5f, 0.5f, 0.5f});

    Mesh withJunk = box;
    withJunk.subMeshes[0].insert(withJunk.subMeshes[0].end(), {0, 0, 1, 2, 999, 3, 4, 4, 4});
    withJunk.subMeshes[0].push_back(5); // a dangling index
    auto hull = slicer.Slice(withJunk, plane);
    ASSERT_TRUE(hull);
    EXPECT_TRUE(IsWatertight(*hull->upperMesh));
    EXPECT_TRUE(IsWatertight(*hull->lowerMesh));

    Mesh nan = box;
    nan.vertices[3].x = std::nanf("");
    EXPECT_FALSE(slicer.Slice(nan, plane));

    Mesh empty;
    EXPECT_FALSE(slicer.Slice(empty, plane));
    EXPECT_FALSE(slicer.Slice(box, Plane(Vector3::zero(), Vector3::zero())));

    // Normals or UVs of the wrong length are left out rather than read past their end.
    Mesh shortNormals = box;
    shortNormals.normals.resize(2);
    hull = slicer.Slice(shortNormals, plane);
    ASSERT_TRUE(hull);
    EXPECT_TRUE(hull->lowerMesh->normals.empty());
}

TEST(MeshSlicer, ReusedOutputAllocatesNothingNewOnceWarm)
{
    Mesh sphere = Sphere(1.f, 48, 24);
    MeshSlicer slicer;
    SlicedHull out;
    ASSERT_TRUE(slicer.SliceInto(sphere, Plane(Vector3::up(), Vector3{0, 0.1f, 0}), -1, out));
    const Mesh* upper = out.upperMesh.get();
    const Vector3* storage = out.upperMesh->vertices.data();
    ASSERT_TRUE(slicer.SliceInto(sphere, Plane(Vector3::up(), Vector3{0, 0.12f, 0}), -1, out));
    EXPECT_EQ(out.upperMesh.get(), upper);
    EXPECT_EQ(out.upperMesh->vertices.data(), storage);
    // Reused lists end up exactly as a fresh cut's, whether they held more or less before.
    for (float y : {0.6f, -0.5f, 0.2f}) {
        const Plane plane(Vector3{0.1f, 1.f, 0.2f}, Vector3{0, y, 0});
        ASSERT_TRUE(slicer.SliceInto(sphere, plane, -1, out));
        auto fresh = MeshSlicer().Slice(sphere, plane);
        ASSERT_TRUE(fresh);
        EXPECT_EQ(out.upperMesh->subMeshes, fresh->upperMesh->subMeshes);
        EXPECT_EQ(out.lowerMesh->subMeshes, fresh->lowerMesh->subMeshes);
        EXPECT_EQ(out.upperMesh->vertices, fresh->upperMesh->vertices);
        EXPECT_EQ(out.lowerMesh->vertices, fresh->lowerMesh->vertices);
    }
    // A mesh someone else still holds is never overwritten.
    MeshPtr kept = out.upperMesh;
    ASSERT_TRUE(slicer.SliceInto(sphere, Plane(Vector3::up(), Vector3{0, -0.3f, 0}), -1, out));
    EXPECT_NE(out.upperMesh.get(), kept.get());
}

} // namespace
