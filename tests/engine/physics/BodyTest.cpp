// Rigid bodies: gravity, force modes, explosions, the kinematic switch, continuous collision and
// interpolation.
#include "tests/engine/physics/PhysicsFixture.h"

#include "engine/geometry/Mesh.h"

using namespace engine;

namespace {

// Builds small scenes from the fixture's helpers, advances them with Step and compares velocities
// and positions with values worked out by hand. The parameterised suites keep the inputs and the
// expected result together in a case struct, so a new case needs only another row. Passing false
// as the last argument of AddBody leaves gravity out, which lets a test attribute the whole
// velocity to the force it applied. The interpolation test replaces the fixture's app with one
// whose frames are shorter than the physics step.
TEST_F(PhysicsTest, FallingBodyMatchesHandWorkedPosition)
{
    auto* ball = Make("Ball", {0, 10, 0});
    ball->AddComponent<SphereCollider>();
    auto* rb = AddBody(ball);
    const float g = 9.81f;
    for (int n = 1; n <= 50; ++n) {
        Step();
        // Semi-implicit Euler: v_n = -g dt n, y_n = y_0 - g dt^2 n (n + 1) / 2.
        float y = 10.f - g * DT * DT * float(n * (n + 1)) / 2.f;
        // At n = 50 the drop is 9.81 x 0.0004 x 1275 = 5.003, so y is 4.997 and the speed is 9.81.
        // Exact integration would give 4.905, which the tolerance would reject.
        ASSERT_NEAR(ball->transform()->GetPosition().y, y, 1e-4f) << "step " << n;
        ASSERT_NEAR(rb->GetVelocity().y, -g * DT * float(n), 1e-4f) << "step " << n;
    }
    EXPECT_EQ(ball->transform()->GetPosition().x, 0.f);
}

struct ForceCase {
    ForceMode mode;
    Vector3 argument;
    float velocityAfterOneStep; // along x, for a body of mass 2
};

class ForceModeTest : public PhysicsTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModeTest, ChangesVelocityAsItsModeSays)
{
    auto* box = Make("Box", {0, 0, 0});
    AddBox(box);
    auto* rb = AddBody(box, 2.f, false);
    rb->AddForce(GetParam().argument, GetParam().mode);
    Step();
    EXPECT_NEAR(rb->GetVelocity().x, GetParam().velocityAfterOneStep, 1e-5f);
    // Continuous forces act over one step only; instantaneous ones once.
    Step(3);
    // A force of 10 that stayed active would add 0.1 per step and reach 0.4 by now.
    EXPECT_NEAR(rb->GetVelocity().x, GetParam().velocityAfterOneStep, 1e-5f);
}

// The first three rows reach 0.1 by different routes: 10 x 0.02 / 2 uses step and mass, 0.2 / 2
// uses mass only, and 5 x 0.02 uses the step only. VelocityChange uses neither, so its 3 arrives
// unchanged.
INSTANTIATE_TEST_SUITE_P(Modes, ForceModeTest,
                         ::testing::Values(ForceCase{ForceMode::Force, {10, 0, 0}, 10 * 0.02f / 2},
                                           ForceCase{ForceMode::Impulse, {10 * 0.02f, 0, 0}, 10 * 0.02f / 2},
                                           ForceCase{ForceMode::Acceleration, {5, 0, 0}, 5 * 0.02f},
                                           ForceCase{ForceMode::VelocityChange, {3, 0, 0}, 3}));

TEST_F(PhysicsTest, ForceEveryStepAddsUpLikeImpulsesOfForceTimesStep)
{
    auto* a = Make("A", {0, 0, 0});
    AddBox(a);
    auto* pushed = AddBody(a, 4.f, false);
    // Ten units apart along z, the two boxes cannot touch while they move along x.
    auto* b = Make("B", {0, 0, 10});
    AddBox(b);
    auto* kicked = AddBody(b, 4.f, false);
    for (int i = 0; i < 25; ++i) {
        pushed->AddForce({8, 0, 0});
        kicked->AddForce({8 * DT, 0, 0}, ForceMode::Impulse);
        Step();
    }
    EXPECT_NEAR(pushed->GetVelocity().x, kicked->GetVelocity().x, 1e-5f);
    // 8 x 0.02 x 25 / 4 = 1.
    EXPECT_NEAR(pushed->GetVelocity().x, 8 * DT * 25 / 4, 1e-5f);
    // Position also depends on when within a step the speed changes, so this catches a difference
    // in timing that equal final velocities would hide.
    EXPECT_NEAR(a->transform()->GetPosition().x, b->transform()->GetPosition().x, 1e-5f);
}

TEST_F(PhysicsTest, TorqueImpulseTurnsByInverseInertia)
{
    auto* cube = Make("Cube", {0, 0, 0});
    AddBox(cube, {2, 2, 2});
    auto* rb = AddBody(cube, 3.f, false);
    // A solid cube of side 2 and mass 3 has I = m (2^2 + 2^2) / 12 = 2 about each axis.
    rb->AddTorque({0, 1, 0}, ForceMode::Impulse);
    Step();
    // An angular impulse of 1 divided by the inertia of 2 gives 0.5.
    EXPECT_NEAR(rb->GetAngularVelocity().y, 0.5f, 1e-4f);
    // VelocityChange bypasses the inertia: the 4 is added as it is, not halved to 2.
    rb->AddTorque({0, 0, 4}, ForceMode::VelocityChange);
    Step();
    EXPECT_NEAR(rb->GetAngularVelocity().z, 4.f, 1e-4f);
}

struct ExplosionCase {
    Vector3 bodyAt;
    float radius;
    Vector3 expectedVelocity; // impulse mode, mass 1
};

class ExplosionTest : public PhysicsTest, public ::testing::WithParamInterface<ExplosionCase> {};

TEST_P(ExplosionTest, PushesAlongTheLineToTheCentreOfMassWithLinearFallOff)
{
    auto* box = Make("Box", GetParam().bodyAt);
    AddBox(box, {0.2f, 0.2f, 0.2f});
    auto* rb = AddBody(box, 1.f, false);
    rb->AddExplosionForce(100.f, {0, 0, 0}, GetParam().radius, 0.f, ForceMode::Impulse);
    // Read without a Step in between: an explosion in impulse mode has to change the velocity at
    // once.
    Vector3 v = rb->GetVelocity();
    Vector3 e = GetParam().expectedVelocity;
    EXPECT_NEAR(v.x, e.x, 1e-3f);
    EXPECT_NEAR(v.y, e.y, 1e-3f);
    EXPECT_NEAR(v.z, e.z, 1e-3f);
}

// The strength is 100 x (1 - distance / radius). At (0, 4, 3) the distance is 5, so 50 remains and
// is split along (0, 0.8, 0.6) into 40 and 30. A radius of 0 switches the fall-off off instead of
// putting every body out of range.
INSTANTIATE_TEST_SUITE_P(Distances, ExplosionTest,
                         ::testing::Values(ExplosionCase{{3, 0, 0}, 10, {70, 0, 0}},
                                           ExplosionCase{{0, 4, 3}, 10, {0, 40, 30}},
                                           ExplosionCase{{-5, 0, 0}, 5, {0, 0, 0}},   // at the edge: no force
                                           ExplosionCase{{0, 0, -12}, 10, {0, 0, 0}}, // beyond the radius
                                           ExplosionCase{{0, 0, -12}, 0, {0, 0, -100}})); // no radius: full force

TEST_F(PhysicsTest, ExplosionAtTheOwnPivotPushesTowardsTheCollidersCentroid)
{
    // Two halves of a cut object keep the whole object's pivot; each half's centroid lies on its side.
    auto* upper = Make("Upper", {0, 5, 0});
    // Shifting the collider by half a unit puts the centroid at y = 5.5 while the pivot stays at
    // 5.
    upper->AddComponent<BoxCollider>()->center = {0, 0.5f, 0};
    auto* lower = Make("Lower", {0, 5, 0});
    auto mesh = std::make_shared<Mesh>();
    // The vertices span y from -1 to -0.2, so the centroid lies 0.6 below the pivot, at 4.4 in the
    // world.
    mesh->vertices = {{-1, -1, -1}, {1, -1, -1}, {-1, -1, 1}, {1, -1, 1}, {-1, -0.2f, -1}, {1, -0.2f, -1}, {-1, -0.2f, 1}, {1, -0.2f, 1}};
    auto* hull = lower->AddComponent<MeshCollider>();
    hull->sharedMesh = mesh;
    hull->convex = true;
    auto* up = AddBody(upper, 1.f, false);
    auto* down = AddBody(lower, 1.f, false);
    EXPECT_NEAR(down->worldCenterOfMass().y, 5 - 0.6f, 1e-3f);
    EXPECT_NEAR(up->worldCenterOfMass().y, 5.5f, 1e-4f);
    // The blast sits exactly on both pivots, where a direction measured to the pivot would have no
    // length. Measured to the centre of mass it is 0.5 up for one half and 0.6 down for the other.
    up->AddExplosionForce(100, upper->transform()->GetPosition(), 20);
    down->AddExplosionForce(100, lower->transform()->GetPosition(), 20);
    Step();
    EXPECT_GT(up->GetVelocity().y, 0.f);
    EXPECT_LT(down->GetVelocity().y, 0.f);
    EXPECT_NEAR(up->GetVelocity().x, 0.f, 1e-5f);
    // Force mode: 100 x (1 - 0.5 / 20) over one step of 0.02 s.
    EXPECT_NEAR(up->GetVelocity().y, 100 * (1 - 0.5f / 20) * DT, 1e-4f);
}

TEST_F(PhysicsTest, KinematicSwitchStopsABodyAndSwitchingBackDropsItFromRest)
{
    auto* ball = Make("Ball", {0, 10, 0});
    ball->AddComponent<SphereCollider>();
    auto* rb = AddBody(ball);
    Step(20);
    rb->isKinematic = true;
    Step();
    // The reference pose is taken after one kinematic step, so the test demands stillness from
    // here on.
    Vector3 held = ball->transform()->GetPosition();
    Step(20);
    EXPECT_EQ(ball->transform()->GetPosition(), held);
    EXPECT_EQ(rb->GetVelocity(), Vector3::zero());
    rb->AddForce({0, 1000, 0}, ForceMode::Impulse); // ignored while kinematic
    Step();
    EXPECT_EQ(ball->transform()->GetPosition(), held);

    rb->isKinematic = false;
    Step();
    // One step of gravity from rest gives -0.1962. The 3.924 gained in the first 20 steps, or the
    // impulse sent while kinematic, would show up here if either had been kept.
    EXPECT_NEAR(rb->GetVelocity().y, -9.81f * DT, 1e-4f);
}

TEST_F(PhysicsTest, KinematicChildFollowsItsMovingParent)
{
    auto* carrier = Make("Carrier", {0, 0, 0});
    auto* blade = Make("Blade", {0, 1, 0}, carrier->transform());
    AddBox(blade, {0.5f, 0.02f, 0.5f});
    auto* rb = AddBody(blade);
    rb->isKinematic = true;
    for (int i = 1; i <= 30; ++i) {
        // The carrier has no body; only its transform moves, and the blade's body has to pick the
        // motion up from the hierarchy. The blade sits on the carrier's yaw axis, so turning
        // changes its rotation but not its position: after 30 rounds x is 3 and the yaw is 90
        // degrees.
        carrier->transform()->SetPosition({0.1f * float(i), 0, 0});
        carrier->transform()->SetRotation(Quaternion::Euler(0, 3.f * float(i), 0));
        Step();
    }
    Vector3 expected = blade->transform()->GetPosition();
    EXPECT_NEAR(expected.x, 3.f, 1e-4f);
    // The checks from here compare the simulated body with the transform, since the transform
    // alone would follow its parent without any physics.
    EXPECT_NEAR(rb->GetPosition().x, expected.x, 1e-4f);
    EXPECT_NEAR(rb->GetPosition().y, 1.f, 1e-4f);
    EXPECT_LT(Quaternion::Angle(rb->GetRotation(), blade->transform()->GetRotation()), 0.01f);
    // The query must find the collider at its new place, and the one at the starting point must
    // find nothing left behind.
    auto found = Physics::OverlapBox(expected, {0.1f, 0.1f, 0.1f});
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->gameObject(), blade);
    EXPECT_TRUE(Physics::OverlapBox({0, 1, 0}, {0.1f, 0.1f, 0.1f}).empty());
}

TEST_F(PhysicsTest, StuckBladeRidesWithTheBodyItStuckIn)
{
    auto* target = Make("Target", {0, 0, 0});
    AddBox(target, {1, 1, 1});
    auto* targetBody = AddBody(target, 1.f, false);
    auto* blade = Make("Blade", {0, 0, -3});
    AddBox(blade, {0.4f, 0.02f, 0.4f});
    auto* bladeBody = AddBody(blade, 0.1f, false);
    bladeBody->interpolation = RigidbodyInterpolation::Interpolate;
    Step();
    // As a hit does: kinematic, interpolation off, child of the target keeping its world pose.
    bladeBody->isKinematic = true;
    bladeBody->interpolation = RigidbodyInterpolation::None;
    blade->transform()->SetParent(target->transform(), true);
    targetBody->SetVelocity({2, 0, 0});
    // 50 steps of 0.02 s at speed 2 carry the target 2 units.
    Step(50);
    EXPECT_NEAR(target->transform()->GetPosition().x, 2.f, 0.05f);
    // The tolerance is tight because parenting moves the blade's transform directly.
    EXPECT_NEAR(blade->transform()->GetPosition().x, target->transform()->GetPosition().x, 1e-4f);
    // The body may trail the transform by a step, and one step at this speed is 2 x 0.02 = 0.04,
    // within the 0.05 allowed.
    EXPECT_NEAR(bladeBody->GetPosition().x, blade->transform()->GetPosition().x, 0.05f);
    // The blade's own collider belongs to its kinematic body, not to the target's compound.
    EXPECT_EQ(blade->GetComponent<Collider>()->attachedRigidbody(), bladeBody);
}

struct BladeCase {
    const char* name;
    Vector3 size;
    CollisionDetectionMode mode;
    // Selects which side of the wall the furthest position has to be on.
    bool stopped;
};

class FastBladeTest : public PhysicsTest, public ::testing::WithParamInterface<BladeCase> {};

TEST_P(FastBladeTest, ThinWallStopsAFastThinBladeOnlyWithContinuousCollision)
{
    // The wall fills z from 4.9 to 5.1. At 100 units per second the blade advances 2 per step, so
    // its centre lands on 4 and then 6; even the blade 0.6 deep spans 3.7 to 4.3 and then 5.7 to
    // 6.3, never overlapping the wall.
    Wall("Wall", {0, 0, 5}, {4, 4, 0.2f});
    auto* blade = Make("Blade", {0, 0, 0});
    AddBox(blade, GetParam().size);
    auto* rb = AddBody(blade, 1.f, false);
    rb->interpolation = RigidbodyInterpolation::Interpolate;
    rb->collisionDetectionMode = GetParam().mode;
    rb->AddForce({0, 0, 100}, ForceMode::Impulse); // 100 units per second
    float furthest = 0;
    for (int i = 0; i < 40; ++i) {
        Step();
        // The furthest point is kept because a blade that bounces back, or passes and flies on,
        // cannot be judged by its last position alone.
        furthest = std::max(furthest, rb->GetPosition().z);
    }
    if (GetParam().stopped) EXPECT_LT(furthest, 5.f) << GetParam().name;
    else EXPECT_GT(furthest, 5.1f) << GetParam().name << ": the wall should be thin enough to pass without sweeping";
}

// The discrete row is the control: it shows that the wall is thin enough to be missed, so the
// other rows pass because of sweeping.
INSTANTIATE_TEST_SUITE_P(Blades, FastBladeTest,
                         ::testing::Values(BladeCase{"edge first", {0.6f, 0.02f, 0.6f}, CollisionDetectionMode::Continuous, true},
                                           BladeCase{"face first", {0.6f, 0.6f, 0.02f}, CollisionDetectionMode::Continuous, true},
                                           BladeCase{"dynamic", {0.6f, 0.02f, 0.6f}, CollisionDetectionMode::ContinuousDynamic, true},
                                           BladeCase{"discrete", {0.6f, 0.02f, 0.6f}, CollisionDetectionMode::Discrete, false}));

TEST_F(PhysicsTest, InterpolatedBodyMovesSmoothlyBetweenSteps)
{
    // The old app goes first so that two are never alive together; assigning the new one directly
    // would build it before destroying the old.
    app.reset();
    Options o;
    o.fixedDt = 1.0 / 60.0; // frames shorter than the physics step
    app = std::make_unique<TestApp>(o);
    auto* smooth = Make("Smooth", {0, 0, 0});
    AddBox(smooth);
    auto* rbSmooth = AddBody(smooth, 1.f, false);
    rbSmooth->interpolation = RigidbodyInterpolation::Interpolate;
    auto* plain = Make("Plain", {0, 0, 10});
    AddBox(plain);
    auto* rbPlain = AddBody(plain, 1.f, false);
    rbSmooth->SetVelocity({6, 0, 0});
    rbPlain->SetVelocity({6, 0, 0});
    // A few frames pass before the first sample so that interpolation has earlier steps to work
    // from.
    Step(6);
    float lastSmooth = smooth->transform()->GetPosition().x;
    float lastPlain = plain->transform()->GetPosition().x;
    bool plainStood = false;
    for (int i = 0; i < 30; ++i) {
        Step();
        float s = smooth->transform()->GetPosition().x;
        float p = plain->transform()->GetPosition().x;
        // One step behind the simulation, advancing by velocity x frame time every frame.
        EXPECT_NEAR(s - lastSmooth, 6.f / 60.f, 1e-3f);
        // The clock minus the time covered by completed steps is the part of a step still pending.
        // With 0.015 s pending, the pose is the body's x - 0.12 + 0.09, which is 0.03 behind.
        EXPECT_NEAR(s, rbSmooth->GetPosition().x - 6.f * DT + 6.f * float(engine::World::Get().ScaledClock() -
                                                                              PhysicsSystem::Get().StepCount() * double(DT)),
                    1e-3f);
        // Exact equality is intended, since a pose that was not written keeps the same value. 30
        // frames cover 0.5 s, about 25 steps, so some frames run none.
        if (p == lastPlain) plainStood = true;
        lastSmooth = s;
        lastPlain = p;
    }
    EXPECT_TRUE(plainStood) << "without interpolation the pose changes only on frames with a step";
}

} // namespace
