// The simulation follows the scene whatever happens to it: nested bodies, compounds formed and broken,
// re-parenting, switching off, destruction in the middle of a step, authored fields changed at run time.
#include "tests/engine/physics/PhysicsFixture.h"

#include "engine/physics/ConeTwistJoint.h"

#include <btBulletDynamicsCommon.h>

using namespace engine;

namespace {

// Alters the scene around a running simulation and checks that bodies, overlap queries and
// Bullet's object count still agree with it. FallenY supplies the reference height for a fall from
// rest, using the same step-by-step sum as the integrator instead of the continuous formula. Some
// checks read the result straight after a change and others step first, so where a Step stands is
// part of what is tested. Churn makes its changes from inside FixedUpdate, while steps are under
// way.
float FallenY(float y0, int steps) { return y0 - 9.81f * 0.02f * 0.02f * float(steps * (steps + 1)) / 2.f; }

TEST_F(PhysicsTest, NestedBodiesEachFallAsTheirOwnBody)
{
    auto* parent = Make("Parent", {0, 10, 0});
    AddBox(parent);
    // Interpolation makes the parent's transform move as well, which would drag the child along if
    // its own body did not set its pose.
    AddBody(parent)->interpolation = RigidbodyInterpolation::Interpolate;
    auto* child = Make("Child", {2, 20, 0}, parent->transform());
    AddBox(child);
    AddBody(child);
    for (int n = 1; n <= 30; ++n) {
        Step();
        // After 30 steps the child has fallen 1.825; adding the parent's fall to its own would
        // double that.
        ASSERT_NEAR(child->transform()->GetPosition().y, FallenY(20, n), 1e-3f) << n;
        ASSERT_NEAR(child->transform()->GetPosition().x, 2.f, 1e-4f) << n;
    }
}

TEST_F(PhysicsTest, AddingABodyTurnsStaticCollidersBelowIntoOneCompound)
{
    auto* root = Make("Root", {0, 5, 0});
    auto* big = Make("Big", {-1, 5, 0}, root->transform());
    AddBox(big, {2, 2, 2});
    auto* small = Make("Small", {1, 5, 0}, root->transform());
    AddBox(small, {1, 1, 1});
    Step(5);
    // With no body at or above it, a collider reports null and stays put, though it still takes
    // part in the world.
    EXPECT_EQ(big->GetComponent<Collider>()->attachedRigidbody(), nullptr);
    EXPECT_EQ(root->transform()->GetPosition().y, 5.f);

    auto* rb = AddBody(root, 9.f);
    EXPECT_EQ(big->GetComponent<Collider>()->attachedRigidbody(), rb);
    EXPECT_EQ(small->GetComponent<Collider>()->attachedRigidbody(), rb);
    // Mass follows volume: 8 parts at x = -1, 1 part at x = 1.
    EXPECT_NEAR(rb->worldCenterOfMass().x, -7.f / 9.f, 1e-4f);
    EXPECT_NEAR(rb->worldCenterOfMass().y, 5.f, 1e-4f);
    Step(10);
    // FallenY(5, 10) = 5 - 9.81 x 0.0004 x 55 = 4.784. The root and the small part share it
    // because the compound falls as one.
    EXPECT_NEAR(root->transform()->GetPosition().y, FallenY(5, 10), 1e-3f);
    EXPECT_NEAR(small->transform()->GetPosition().y, FallenY(5, 10), 1e-3f);

    // Without the body they are static again, where they are.
    Destroy(rb);
    // Destruction is deferred, so a step has to pass before the resting position is taken.
    Step();
    Vector3 rest = small->transform()->GetPosition();
    Step(10);
    EXPECT_EQ(small->transform()->GetPosition(), rest);
    EXPECT_EQ(small->GetComponent<Collider>()->attachedRigidbody(), nullptr);
    // Exactly one hit: the collider is back in the world as a static one and the compound has left
    // no second copy.
    EXPECT_EQ(Physics::OverlapBox(rest, {0.1f, 0.1f, 0.1f}).size(), 1u);
}

TEST_F(PhysicsTest, ReparentedColliderJoinsItsNewBody)
{
    auto* a = Make("A", {0, 0, 0});
    auto* rbA = AddBody(a, 1.f, false);
    AddBox(a);
    auto* b = Make("B", {5, 0, 0});
    auto* rbB = AddBody(b, 1.f, false);
    AddBox(b);
    auto* part = Make("Part", {0, 2, 0}, a->transform());
    auto* partCollider = AddBox(part);
    Step();
    EXPECT_EQ(partCollider->attachedRigidbody(), rbA);
    // Two equal boxes at y = 0 and y = 2 balance at 1.
    EXPECT_NEAR(rbA->worldCenterOfMass().y, 1.f, 1e-4f);
    part->transform()->SetParent(b->transform(), true);
    // No Step comes between the re-parenting and these checks, so ownership and both mass centres
    // must already be up to date when read.
    EXPECT_EQ(partCollider->attachedRigidbody(), rbB);
    EXPECT_NEAR(rbA->worldCenterOfMass().y, 0.f, 1e-4f);
    // The part keeps its world position at x = 0 while B is at 5, so the common centre is at 2.5.
    EXPECT_NEAR(rbB->worldCenterOfMass().x, 2.5f, 1e-4f);
    rbB->SetVelocity({0, 0, 1});
    Step(50);
    EXPECT_NEAR(part->transform()->GetPosition().z, 1.f, 1e-3f);
    // A staying at rest shows that it no longer has any tie to the part.
    EXPECT_NEAR(a->transform()->GetPosition().z, 0.f, 1e-5f);
}

TEST_F(PhysicsTest, SwitchedOffBodyLeavesTheWorldAndComesBackAtRest)
{
    auto* ball = Make("Ball", {0, 10, 0});
    ball->AddComponent<SphereCollider>();
    auto* rb = AddBody(ball);
    Step(10);
    ball->SetActive(false);
    Vector3 held = ball->transform()->GetPosition();
    Step(10);
    EXPECT_EQ(ball->transform()->GetPosition(), held);
    EXPECT_TRUE(Physics::OverlapSphere(held, 0.1f).empty());
    ball->SetActive(true);
    // Activation must put the collider back at once, before any step runs.
    EXPECT_EQ(Physics::OverlapSphere(held, 0.1f).size(), 1u);
    Step();
    // The ball was falling at 1.962 when it was switched off; coming back with -0.1962 shows that
    // this speed was dropped.
    EXPECT_NEAR(rb->GetVelocity().y, -9.81f * DT, 1e-4f);
    EXPECT_NEAR(ball->transform()->GetPosition().y, held.y - 9.81f * DT * DT, 1e-4f);
}

// Every physics step it makes a ragdoll piece, joins it to the last one, and destroys the oldest.
class Churn : public Component {
    ENGINE_COMPONENT(Churn)
public:
    // Oldest first. A Ref tests false once its object is destroyed, hence the checks before use.
    std::vector<Ref<GameObject>> made;
    int steps = 0;
    void FixedUpdate() override
    {
        ++steps;
        auto* go = GameObject::Create("Piece" + std::to_string(steps));
        go->transform()->SetPosition({float(steps % 5), 2.f + float(steps % 3), 0});
        go->AddComponent<BoxCollider>()->size = {0.3f, 0.3f, 0.3f};
        go->AddComponent<Rigidbody>();
        if (!made.empty() && made.back()) {
            auto* joint = go->AddComponent<ConeTwistJoint>();
            joint->connectedBody = made.back()->GetComponent<Rigidbody>();
        }
        made.push_back(go);
        if (made.size() > 6) {
            // Odd steps use the deferred path and even steps the immediate one, so joints lose
            // their connected body both at the end of a frame and in the middle of a step.
            if (steps % 2) Destroy(made.front().Get());
            else World::Get().DestroyImmediate(made.front().Get());
            made.erase(made.begin());
        }
        if (steps % 7 == 0 && made.size() > 2 && made[1]) made[1]->SetActive(!made[1]->activeSelf());
        // The child is older than its new parent and so is destroyed first; the other way round,
        // destroying the parent would take a listed piece with it and upset the live count.
        if (steps % 5 == 0 && made.size() > 3 && made[2]) made[2]->transform()->SetParent(made[3]->transform());
    }
};

TEST_F(PhysicsTest, ObjectsMadeMovedAndDestroyedDuringStepsKeepTheWorldWhole)
{
    Wall("Floor", {0, -0.5f, 0}, {20, 1, 20});
    auto* churn = Make("Churn", {0, 0, 0})->AddComponent<Churn>();
    Step(120);
    EXPECT_EQ(churn->steps, 119); // it starts after the first frame's step
    size_t live = 0;
    for (auto& r : churn->made)
        if (r) ++live;
    // The list is trimmed to six after each step, so a smaller count means a piece was destroyed
    // that should have stayed.
    EXPECT_EQ(live, 6u);
    // Floor, the live pieces (one may be switched off), nothing left over from destroyed ones.
    int objects = PhysicsSystem::Get().BulletWorld().getNumCollisionObjects();
    // Step 119 is a multiple of 7, so one piece has just been switched off: the floor and five
    // active pieces make the lower bound.
    EXPECT_GE(objects, 6);
    EXPECT_LE(objects, 7);
}

TEST_F(PhysicsTest, AuthoredFieldsChangedAtRunTimeTakeEffect)
{
    auto* box = Make("Box", {0, 0, 0});
    auto* collider = AddBox(box);
    auto* rb = AddBody(box, 1.f, false);
    Step();
    // The probe covers x from 1.1 to 1.3. The unit box ends at 0.5 and misses it; at size 3 it
    // ends at 1.5 and is found.
    EXPECT_TRUE(Physics::OverlapBox({1.2f, 0, 0}, {0.1f, 0.1f, 0.1f}).empty());
    collider->size = {3, 1, 1};
    Step();
    EXPECT_EQ(Physics::OverlapBox({1.2f, 0, 0}, {0.1f, 0.1f, 0.1f}).size(), 1u);
    box->layer = LayerMask::NameToLayer("Enemy");
    Step();
    EXPECT_TRUE(Physics::OverlapBox({0, 0, 0}, {0.1f, 0.1f, 0.1f}, Quaternion::identity(), LayerMask::GetMask("Player")).empty());
    rb->useGravity = true;
    Step();
    EXPECT_NEAR(rb->GetVelocity().y, -9.81f * DT, 1e-4f);
    // Expected: -0.1962 / 1.2 - 0.1962 = -0.3597. Applying drag after gravity would give -0.327.
    rb->drag = 10;
    Step();
    // Drag divides the velocity by 1 + drag x step each step, before gravity adds to it.
    EXPECT_NEAR(rb->GetVelocity().y, -9.81f * DT / (1 + 10 * DT) - 9.81f * DT, 1e-4f);
    // Freezing has to clear the speed already gained as well as the new push, with gravity still
    // on.
    rb->constraints = RigidbodyConstraints::FreezePosition;
    rb->AddForce({5, 5, 5}, ForceMode::VelocityChange);
    Step();
    EXPECT_EQ(rb->GetVelocity(), Vector3::zero());
}

TEST_F(PhysicsTest, LayersThatDoNotCollidePassThroughEachOther)
{
    int blade = LayerMask::NameToLayer("Blade");
    int player = LayerMask::NameToLayer("Player");
    // The test relies on the layer table already keeping these two apart.
    ASSERT_FALSE(LayerMask::LayersCollide(blade, player));
    Wall("Player", {0, 0, 0}, {4, 0.5f, 4}, player);
    Wall("Floor", {0, -5, 0}, {4, 0.5f, 4});
    auto* b = Make("Blade", {0, 2, 0});
    b->layer = blade;
    AddBox(b, {0.5f, 0.1f, 0.5f});
    AddBody(b);
    Step(100);
    // The floor's top is at -4.75 and the blade's half height is 0.05, so it rests at -4.7.
    EXPECT_NEAR(b->transform()->GetPosition().y, -4.7f, 0.05f); // on the floor, through the player
    // Layer 0 is the one the floor was given by default. The blade is already resting on it, so
    // the change must also release an existing contact and set the body moving.
    Physics::IgnoreLayerCollision(blade, 0);
    Step(50);
    EXPECT_LT(b->transform()->GetPosition().y, -6.f); // and now through the floor too
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(blade, 0));
}

TEST_F(PhysicsTest, ObjectsMarkedForDestructionLeaveTheSimulationAtTheNextStep)
{
    auto* floor = Wall("Floor", {0, -0.5f, 0}, {10, 1, 10});
    auto* ball = Make("Ball", {0, 0.5f, 0});
    ball->AddComponent<SphereCollider>();
    AddBody(ball);
    Step(20);
    EXPECT_NEAR(ball->transform()->GetPosition().y, 0.5f, 0.01f);
    // Destroyed during a frame with further steps to come: the ball falls through at once.
    Ref<GameObject> floorRef(floor);
    Destroy(floor);
    // Stepping physics directly keeps the frame from ending. Five steps drop the ball 9.81 x
    // 0.0004 x 15 = 0.059, to about 0.441; losing even one step to the floor would leave it near
    // 0.461 and fail the limit.
    for (int i = 0; i < 5; ++i) PhysicsSystem::Get().FixedStep(DT);
    EXPECT_LT(ball->transform()->GetPosition().y, 0.45f);
    EXPECT_TRUE(floorRef) << "it still exists until the end of the frame";
    // A full frame reaches the point where marked objects are really destroyed.
    Step();
    EXPECT_FALSE(floorRef);
}

TEST_F(PhysicsTest, SceneChangeEmptiesTheWorld)
{
    Wall("Floor", {0, -0.5f, 0}, {20, 1, 20});
    AddBody(Make("Ball", {0, 3, 0}))->gameObject()->AddComponent<SphereCollider>();
    Step(3);
    EXPECT_EQ(PhysicsSystem::Get().BulletWorld().getNumCollisionObjects(), 2);
    World::Get().CreateScene("Empty");
    // Counted before any step, so changing the scene must itself remove the objects.
    EXPECT_EQ(PhysicsSystem::Get().BulletWorld().getNumCollisionObjects(), 0);
    // Nothing is asserted afterwards; the emptied world only has to survive being stepped.
    Step(3);
}

} // namespace
