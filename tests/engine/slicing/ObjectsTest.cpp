// Cutting scene objects: the world plane reaches the mesh through the object's placement, and the
// pieces are new objects placed, tagged and dressed like their source.
#include "TestMeshes.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/slicing/SliceObject.h"
#include "engine/slicing/SlicedPiece.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Puts a crate under a shelf where both are rotated and unevenly scaled, so a world plane can't be
// carried into mesh space by moving its point and turning its normal alone. The tests cut the
// source and compare the pieces with it.
class SliceObjects : public ::testing::Test {
protected:
    void SetUp() override
    {
        World::Reset();
        parent = GameObject::Create("Shelf");
        parent->transform()->SetPosition({3, 1, -2});
        parent->transform()->SetRotation(Quaternion::Euler(10, 35, -20));
        parent->transform()->SetLocalScale({2, 1, 1.5f});
        source = GameObject::Create("Crate", parent->transform());
        source->tag = "木";
        source->layer = 5;
        source->transform()->SetLocalPosition({0.5f, -1, 2});
        source->transform()->SetLocalRotation(Quaternion::Euler(0, 0, 30));
        source->transform()->SetLocalScale({1, 3, 0.5f});
        // A 3x3 ring of unit cells with an empty middle, one deep. The offset centres it on the
        // local origin: x and y run from -1.5 to 1.5, z from -0.5 to 0.5.
        Mesh box = slicetest::ExtrudeCells({"###", "#.#", "###"}, 1.f, {-1.5f, -1.5f, -0.5f});
        source->AddComponent<MeshFilter>()->mesh = std::make_shared<Mesh>(box);
        source->AddComponent<MeshRenderer>()->materials = {wood};
    }
    void TearDown() override { World::Reset(); }

    // The mesh is centred on its local origin, so a plane through this point crosses the crate
    // whatever its normal.
    Vector3 WorldCentre() { return source->transform()->TransformPoint(Vector3{}); }

    GameObject* parent = nullptr;
    GameObject* source = nullptr;
    // Two separate allocations, so comparing the pointers tells the outer material from the cap
    // material.
    MaterialPtr wood = std::make_shared<Material>();
    MaterialPtr flesh = std::make_shared<Material>();
};

TEST_F(SliceObjects, PiecesTakeTheSourcePlacementAndMaterials)
{
    const Vector3 normal = Vector3{0.2f, 1.f, 0.1f}.Normalized();
    auto hull = SliceObject(source, WorldCentre(), normal);
    ASSERT_TRUE(hull);
    GameObject* lower = hull->CreateLowerHull(source, flesh);
    GameObject* upper = hull->CreateUpperHull(source, flesh);
    ASSERT_TRUE(lower && upper);
    for (GameObject* piece : {lower, upper}) {
        EXPECT_EQ(piece->transform()->GetParent(), parent->transform());
        EXPECT_EQ(piece->transform()->GetLocalPosition(), source->transform()->GetLocalPosition());
        EXPECT_EQ(piece->transform()->GetLocalScale(), source->transform()->GetLocalScale());
        // Position and scale must match exactly; rotation is compared by the angle between the
        // two, with a small tolerance.
        EXPECT_NEAR(Quaternion::Angle(piece->transform()->GetLocalRotation(), source->transform()->GetLocalRotation()), 0.f, 1e-3f);
        EXPECT_EQ(piece->tag, "木");
        EXPECT_EQ(piece->layer, 5);
        auto* renderer = piece->GetComponent<MeshRenderer>();
        ASSERT_TRUE(renderer);
        // The source has one material, so the cap material lands behind it in slot 1, the same
        // index the marker gives as capSubMesh.
        ASSERT_EQ(renderer->materials.size(), 2u);
        EXPECT_EQ(renderer->materials[0], wood);
        EXPECT_EQ(renderer->materials[1], flesh);
        auto* marker = piece->GetComponent<SlicedPiece>();
        ASSERT_TRUE(marker);
        EXPECT_EQ(marker->capSubMesh, 1);
        EXPECT_FALSE(marker->convexHull.triangles.empty());
    }
    EXPECT_EQ(lower->GetComponent<MeshFilter>()->mesh, hull->lowerMesh);
    EXPECT_EQ(upper->GetComponent<MeshFilter>()->mesh, hull->upperMesh);

    // The cut is where the world plane is, through a rotated, unevenly scaled hierarchy.
    const Plane world(normal, WorldCentre());
    // The upper piece lies on the side the normal points to. Negating the lower piece's distances
    // lets both share one check: a lower vertex at -0.4 becomes 0.4 and passes.
    for (auto [piece, sign] : {std::pair{upper, 1.f}, std::pair{lower, -1.f}}) {
        const Mesh& m = *piece->GetComponent<MeshFilter>()->mesh;
        // Starts far above any real distance, so a mesh without vertices fails the last check
        // instead of passing unnoticed.
        float nearest = 1e9f;
        for (const Vector3& v : m.vertices) {
            float d = sign * world.GetDistanceToPoint(piece->transform()->TransformPoint(v));
            EXPECT_GT(d, -1e-3f);
            nearest = std::min(nearest, d);
        }
        EXPECT_LT(nearest, 1e-3f); // the cap lies on the plane
    }
}

TEST_F(SliceObjects, CuttingAPieceAgainKeepsOneCapSubMeshAndMaterial)
{
    auto first = SliceObject(source, WorldCentre(), Vector3::up());
    ASSERT_TRUE(first);
    GameObject* piece = first->CreateUpperHull(source, flesh);
    ASSERT_TRUE(piece);
    // Mesh bounds are in local space, so their centre goes through the piece's transform to give a
    // world point inside the bounds of what the first cut left.
    const Vector3 at = piece->transform()->TransformPoint(piece->GetComponent<MeshFilter>()->mesh->bounds.center);
    auto second = SliceObject(piece, at, Vector3::right());
    ASSERT_TRUE(second);
    // The piece already has an outer and a cap sub-mesh. The second cap must join the existing
    // one, leaving two and not three.
    EXPECT_EQ(second->capSubMesh, 1);
    EXPECT_EQ(second->upperMesh->subMeshes.size(), 2u);
    // An empty cross-section keeps the cap material the first cut gave.
    GameObject* again = second->CreateLowerHull(piece, nullptr);
    ASSERT_TRUE(again);
    const auto& materials = again->GetComponent<MeshRenderer>()->materials;
    ASSERT_EQ(materials.size(), 2u);
    EXPECT_EQ(materials[1], flesh);
    EXPECT_TRUE(IsWatertight(*second->lowerMesh));
}

TEST_F(SliceObjects, NothingToCutAnswersNothing)
{
    GameObject* bare = GameObject::Create("Bare");
    EXPECT_FALSE(SliceObject(bare, Vector3{}, Vector3::up()));
    EXPECT_FALSE(SliceObject(nullptr, Vector3{}, Vector3::up()));
    // The crate's scaled half extents are 1.5, 4.5 and 0.25, a reach of about 4.75, and the shelf
    // at most doubles that. A plane 100 units up therefore misses it.
    EXPECT_FALSE(SliceObject(source, WorldCentre() + Vector3{0, 100, 0}, Vector3::up()));
    // A zero normal has no direction and so defines no plane.
    EXPECT_FALSE(SliceObject(source, WorldCentre(), Vector3::zero()));

    // This cut succeeds, so the null below can only come from the object handed to
    // CreateLowerHull, which has no MeshFilter.
    auto hull = SliceObject(source, WorldCentre(), Vector3::up());
    ASSERT_TRUE(hull);
    LogCapture log;
    EXPECT_EQ(hull->CreateLowerHull(bare, flesh), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Cannot build a cut piece of Bare: it has no mesh holder"));
}

} // namespace
