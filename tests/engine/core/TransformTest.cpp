/*
 * Checks that transforms combine correctly through parents, that reparenting keeps either the
 * world or the local pose, and that child order and active state follow the hierarchy. Expected
 * values are small hand-worked poses, compared with a tolerance because rotations and inverse
 * scales leave rounding errors.
 */
#include "tests/support/TestApp.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f)
{
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(TransformHierarchy, WorldPoseComposesThroughParents)
{
    TestApp app;
    auto* p = GameObject::Create("p");
    p->transform()->SetLocalPosition({1, 0, 0});
    p->transform()->SetLocalRotation(Quaternion::Euler(0, 90, 0));
    p->transform()->SetLocalScale({2, 2, 2});
    auto* c = GameObject::Create("c", p->transform());
    c->transform()->SetLocalPosition({0, 0, 1});
    // +90 about y turns forward (0,0,1) to right (1,0,0); scale 2 doubles the offset.
    ExpectNear(c->transform()->GetPosition(), {3, 0, 0});
    ExpectNear(c->transform()->Forward(), {1, 0, 0});
    ExpectNear(c->transform()->GetLossyScale(), {2, 2, 2});
    // Setting a world position solves for the local one: (1,5,0) less the parent's (1,0,0) is
    // (0,5,0), the turn about y leaves it unchanged, and scale 2 halves it to 2.5.
    c->transform()->SetPosition({1, 5, 0});
    ExpectNear(c->transform()->GetLocalPosition(), {0, 2.5f, 0});
    ExpectNear(p->transform()->InverseTransformPoint({1, 5, 0}), {0, 2.5f, 0});
}

TEST(TransformHierarchy, ReparentKeepsWorldPoseOrLocalPose)
{
    TestApp app;
    auto* a = GameObject::Create("a");
    a->transform()->SetPosition({10, 0, 0});
    auto* b = GameObject::Create("b");
    b->transform()->SetPosition({0, 3, 0});

    // With true the world pose stays, so the local position takes up the parent's offset: 0 - 10 =
    // -10.
    b->transform()->SetParent(a->transform(), true);
    ExpectNear(b->transform()->GetPosition(), {0, 3, 0});
    ExpectNear(b->transform()->GetLocalPosition(), {-10, 3, 0});

    b->transform()->SetParent(nullptr, true);
    // With false the local numbers stay and the object moves in the world, from x = 0 to x = 10.
    // Detaching first restored the local position to (0,3,0).
    b->transform()->SetParent(a->transform(), false);
    ExpectNear(b->transform()->GetLocalPosition(), {0, 3, 0});
    ExpectNear(b->transform()->GetPosition(), {10, 3, 0});
}

TEST(TransformHierarchy, FindByPathAndSiblingOrder)
{
    TestApp app;
    auto* root = GameObject::Create("Canvas");
    auto* panel = GameObject::Create("Panel", root->transform());
    auto* x = GameObject::Create("X", panel->transform());
    auto* y = GameObject::Create("Y", panel->transform());
    auto* z = GameObject::Create("Z", panel->transform());
    EXPECT_EQ(root->transform()->Find("Panel/Y"), y->transform());
    EXPECT_EQ(root->transform()->Find("Panel/Q"), nullptr);
    EXPECT_EQ(y->transform()->GetSiblingIndex(), 1);
    // X, Y, Z becomes Y, Z, X; moving Z to index 0 then gives Z, Y, X.
    x->transform()->SetAsLastSibling();
    EXPECT_EQ(panel->transform()->GetChild(0), y->transform());
    EXPECT_EQ(panel->transform()->GetChild(2), x->transform());
    z->transform()->SetSiblingIndex(0);
    EXPECT_EQ(panel->transform()->GetChild(0), z->transform());
}

TEST(TransformHierarchy, ReparentingUnderInactiveParentDeactivates)
{
    TestApp app;
    auto* off = GameObject::Create("off");
    off->SetActive(false);
    auto* c = GameObject::Create("c");
    EXPECT_TRUE(c->activeInHierarchy());
    c->transform()->SetParent(off->transform());
    EXPECT_FALSE(c->activeInHierarchy());
    // Only the inherited state changed; the object's own flag is kept.
    EXPECT_TRUE(c->activeSelf());
    // A cycle is refused.
    off->transform()->SetParent(c->transform());
    // c already sits under off, so off has to stay a root.
    EXPECT_EQ(off->transform()->GetParent(), nullptr);
}

} // namespace
