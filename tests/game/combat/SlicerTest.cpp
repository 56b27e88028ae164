// Blades against targets: damage, sticking, cutting, hit sounds and the distance rule.
#include "tests/support/TestApp.h"

#include "engine/audio/AudioSystem.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Resources.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshFilter.h"
#include "engine/slicing/SliceObject.h"
#include "game/combat/CutPiece.h"
#include "game/combat/SlicerController.h"
#include "game/level/Enemy.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

TEST(Slicing, TheRealEnemyFigureCutsIntoTwoPieces)
{
    TestApp app;
    GameObject* e = Instantiate(Resources::Load<Template>("Enemies/Melee"), Vector3{0, 0.98f, 5}, Quaternion::Euler(0, 180, 0));
    ASSERT_NE(e, nullptr);
    ASSERT_TRUE(e->GetComponent<MeshFilter>()->sharedMesh());
    auto hull = SliceObject(e, {0, 1.1f, 5}, {0, 1, 0});
    ASSERT_TRUE(hull);
    GameObject* lower = hull->CreateLowerHull(e, nullptr);
    GameObject* upper = hull->CreateUpperHull(e, nullptr);
    ASSERT_NE(lower, nullptr);
    ASSERT_NE(upper, nullptr);
    // The pivot sits at 0.98: the plane at world height 1.1 is local height 0.12.
    EXPECT_LT(lower->GetComponent<MeshFilter>()->mesh->bounds.max().y, 0.17f);
    EXPECT_GT(upper->GetComponent<MeshFilter>()->mesh->bounds.min().y, 0.07f);
}

} // namespace

namespace {

TEST(Slicing, PiecesFlyApartFromTheBurst)
{
    TestApp app;
    GameObject* e = Instantiate(Resources::Load<Template>("Enemies/Melee"), Vector3{0, 0.98f, 5}, Quaternion::Euler(0, 180, 0));
    app.Step();
    auto* slicer = GameObject::Create("blade")->AddComponent<SlicerController>();
    auto hull = SliceObject(e, {0, 1.1f, 5}, Vector3(0.4f, 1, 0).Normalized());
    ASSERT_TRUE(hull);
    GameObject* lower = hull->CreateLowerHull(e, nullptr);
    GameObject* upper = hull->CreateUpperHull(e, nullptr);
    slicer->AddHullComponents(lower);
    slicer->AddHullComponents(upper);
    Destroy(e);
    Vector3 l0 = lower->GetComponent<Rigidbody>()->worldCenterOfMass();
    Vector3 u0 = upper->GetComponent<Rigidbody>()->worldCenterOfMass();
    app.Step(6);
    Vector3 l1 = lower->GetComponent<Rigidbody>()->worldCenterOfMass();
    Vector3 u1 = upper->GetComponent<Rigidbody>()->worldCenterOfMass();
    EXPECT_EQ(lower->layer, 9);
    EXPECT_GT(Vector3::Distance(u1, l1), Vector3::Distance(u0, l0) + 0.05f);
    EXPECT_GT(upper->GetComponent<Rigidbody>()->GetVelocity().Magnitude(), 1.f);
}

} // namespace

namespace {

TEST(Slicing, PiecesLandOnTheGroundThenGoAway)
{
    TestApp app;
    GameObject* ground = GameObject::Create("Ground");
    ground->transform()->SetPosition({0, -0.25f, 5});
    ground->AddComponent<BoxCollider>()->size = {20, 0.5f, 20};
    GameObject* e = Instantiate(Resources::Load<Template>("Enemies/Melee"), Vector3{0, 1.f, 5}, Quaternion::Euler(0, 180, 0));
    app.Step();
    auto* slicer = GameObject::Create("blade")->AddComponent<SlicerController>();
    auto hull = SliceObject(e, {0, 1.1f, 5}, Vector3(0.4f, 1, 0).Normalized());
    ASSERT_TRUE(hull);
    Ref<GameObject> lower = hull->CreateLowerHull(e, nullptr);
    Ref<GameObject> upper = hull->CreateUpperHull(e, nullptr);
    slicer->AddHullComponents(lower.Get());
    slicer->AddHullComponents(upper.Get());
    Destroy(e);
    app.StepSeconds(1.5);
    ASSERT_TRUE(lower);
    ASSERT_TRUE(upper);
    EXPECT_GT(lower->transform()->GetPosition().y, -0.5f);
    EXPECT_GT(upper->transform()->GetPosition().y, -0.5f);
    EXPECT_EQ(CutPiece::LiveCount(), 2);
    app.StepSeconds(9);
    EXPECT_FALSE(lower);
    EXPECT_FALSE(upper);
    EXPECT_EQ(CutPiece::LiveCount(), 0);
}

} // namespace
