// Colliders from meshes: reduced convex hulls for moving pieces, triangles for static scenery.
#include "tests/engine/physics/PhysicsFixture.h"

#include "engine/physics/internal/PhysicsState.h"
#include "engine/geometry/Mesh.h"

#include <cmath>

using namespace engine;

namespace {

// A UV sphere with rings x segments vertices.
std::shared_ptr<Mesh> SphereMesh(float radius, int rings, int segments)
{
    auto mesh = std::make_shared<Mesh>();
    std::vector<uint32_t> tris;
    for (int r = 0; r <= rings; ++r)
        for (int s = 0; s < segments; ++s) {
            // Rows run from pole to pole inclusive, so 24 rings and 32 segments give 25 * 32 = 800
            // vertices. All vertices of the first and the last row fall on a pole.
            float theta = kPi * float(r) / float(rings), phi = 2 * kPi * float(s) / float(segments);
            mesh->vertices.push_back({radius * std::sin(theta) * std::cos(phi), radius * std::cos(theta),
                                      radius * std::sin(theta) * std::sin(phi)});
        }
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            // The modulo joins the last vertex of a row to its first: with 32 segments, s = 31
            // pairs with s = 0. c and d are the same two columns one row down.
            uint32_t a = uint32_t(r * segments + s), b = uint32_t(r * segments + (s + 1) % segments);
            uint32_t c = a + uint32_t(segments), d = b + uint32_t(segments);
            tris.insert(tris.end(), {a, c, b, b, c, d});
        }
    mesh->subMeshes.push_back(tris);
    return mesh;
}

TEST_F(PhysicsTest, ConvexHullOfADenseMeshHasAtMost64Points)
{
    auto* piece = Make("Piece", {0, 0, 0});
    auto* mc = piece->AddComponent<MeshCollider>();
    mc->sharedMesh = SphereMesh(1.f, 24, 32);
    mc->convex = true;
    AddBody(piece, 1.f, false);
    // Makes sure the mesh is far above the hull limit, so that the point count below proves a
    // reduction.
    ASSERT_GT(mc->sharedMesh->vertices.size(), 700u);
    Step();
    auto* hull = dynamic_cast<btConvexHullShape*>(mc->state->built.shape.get());
    ASSERT_NE(hull, nullptr);
    EXPECT_LE(hull->getNumPoints(), MeshCollider::MAX_HULL_POINTS);
    // The reduction must not go too far either: enough points have to remain, and the bounds must
    // stay within 5% of the unit sphere.
    EXPECT_GE(hull->getNumPoints(), 20);
    Bounds b = mc->bounds();
    EXPECT_NEAR(b.extents.x, 1.f, 0.05f);
    EXPECT_NEAR(b.extents.y, 1.f, 0.05f);
}

TEST_F(PhysicsTest, ConvexPieceRestsOnTheFloorAtItsMeshSurface)
{
    Wall("Floor", {0, -0.5f, 0}, {10, 1, 10});
    auto cube = std::make_shared<Mesh>();
    // Each bit of i picks the sign of one coordinate: i = 5 has bits 0 and 2 set and gives (0.25,
    // -0.25, 0.25). The mesh has no triangles, so the hull must come from the vertices alone.
    for (int i = 0; i < 8; ++i) cube->vertices.push_back({i & 1 ? 0.25f : -0.25f, i & 2 ? 0.25f : -0.25f, i & 4 ? 0.25f : -0.25f});
    auto* piece = Make("Piece", {0, 1, 0});
    // Scaling x and z but not y gives half sizes of 0.5, 0.25 and 0.5. The piece should therefore
    // rest at height 0.25, and its bounds should show the scale in x.
    piece->transform()->SetLocalScale({2, 1, 2});
    auto* mc = piece->AddComponent<MeshCollider>();
    mc->sharedMesh = cube;
    mc->convex = true;
    AddBody(piece);
    Step(150);
    EXPECT_NEAR(piece->transform()->GetPosition().y, 0.25f, 0.03f);
    EXPECT_NEAR(mc->bounds().extents.x, 0.5f, 0.03f);
}

TEST_F(PhysicsTest, TriangleMeshGroundCarriesBodiesAndAnswersRays)
{
    auto ground = std::make_shared<Mesh>();
    ground->vertices = {{-5, 0, -5}, {5, 0, -5}, {-5, 0, 5}, {5, 0, 5}};
    // The two triangles share the diagonal x + z = 0. The ball lands on the second one and the ray
    // below strikes the first, so both are tested.
    ground->subMeshes.push_back({0, 2, 1, 1, 2, 3});
    auto* floor = Make("Floor", {0, 0, 0});
    floor->AddComponent<MeshCollider>()->sharedMesh = ground;
    auto* ball = Make("Ball", {1, 2, 1});
    ball->AddComponent<SphereCollider>()->radius = 0.5f;
    AddBody(ball);
    Step(150);
    EXPECT_NEAR(ball->transform()->GetPosition().y, 0.5f, 0.03f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({-2, 3, -2}, Vector3::down(), hit, 10));
    EXPECT_EQ(hit.collider->gameObject(), floor);
    EXPECT_NEAR(hit.point.y, 0.f, 1e-3f);
    // The absolute value accepts a normal that points to either side of the flat mesh.
    EXPECT_GT(std::fabs(hit.normal.y), 0.999f);
}

TEST_F(PhysicsTest, MeshColliderWithoutMeshIsHarmlessUntilItGetsOne)
{
    auto* piece = Make("Piece", {0, 0, 0});
    auto* mc = piece->AddComponent<MeshCollider>();
    // The body exists before there is a shape to give it, and the step below has to cope with
    // that.
    auto* rb = AddBody(piece, 1.f, false);
    Step();
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 0.1f).empty());
    mc->sharedMesh = SphereMesh(0.5f, 6, 8);
    mc->convex = true;
    // No step runs between setting the mesh and these checks, so the reads themselves must bring
    // the new shape into effect.
    EXPECT_NEAR(rb->worldCenterOfMass().y, 0.f, 1e-3f);
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 0.1f).size(), 1u);
    // A mesh of bad numbers builds nothing.
    auto bad = std::make_shared<Mesh>();
    bad->vertices = {{NAN, 0, 0}, {INFINITY, 1, 1}};
    mc->sharedMesh = bad;
    // The piece had a working hull until now. After the bad mesh is set, the query must find
    // nothing, not the old shape.
    Step();
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 0.1f).empty());
}

} // namespace
