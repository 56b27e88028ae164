/*
 * Drives the camera controller through enemy targeting, turning and shakes, with frames stepped by
 * hand at 60 to the second. Enemies are bare objects known by their tag and position, and the
 * tests read the chosen target and the camera's direction after a while. The shake tests watch
 * Time::timeScale, a global that the slow motion lowers and later gives back, so they count real
 * frames instead of game time.
 */
#include "tests/support/TestApp.h"

#include "engine/core/Time.h"
#include "game/presentation/CameraController.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

struct Rig : ::testing::Test {
    TestApp app;
    CameraController* rig = nullptr;
    // One frame is stepped after the camera is built, so the controller has started before a test
    // adds enemies or triggers a shake.
    void SetUp() override
    {
        GameObject* cam = GameObject::Create("Main Camera");
        cam->tag = "MainCamera";
        rig = cam->AddComponent<CameraController>();
        app.Step();
    }
    GameObject* Enemy(const char* name, Vector3 p)
    {
        GameObject* e = GameObject::Create(name);
        e->tag = "Enemy";
        e->transform()->SetPosition(p);
        return e;
    }
    // In degrees, from 0 when the camera looks along dir to 180 when it looks the opposite way.
    float AngleFromForward(Vector3 dir) { return Vector3::Angle(rig->transform()->Forward(), dir); }
};

TEST_F(Rig, NearestEnemyWinsAndTiesGoToTheFirstFound)
{
    // Both a and b are 5 units away (3 and 4 on the axes). The 0.55 s waits give the controller
    // time to choose its target again, also after a is destroyed.
    GameObject* a = Enemy("a", {3, 0, 4});
    Enemy("b", {-3, 0, 4}); // same distance, found later
    Enemy("far", {0, 0, 20});
    app.StepSeconds(0.55);
    EXPECT_EQ(rig->target.Get(), a);
    Destroy(a);
    app.StepSeconds(0.55);
    EXPECT_EQ(rig->target->name, "b");
}

TEST_F(Rig, TurnsAtMostThirtyDegreesAheadAndBackToForwardWithoutEnemies)
{
    GameObject* side = Enemy("side", {10, 0, 0});
    side->transform()->SetRotation(Quaternion::LookRotation({0, 0, 1})); // its look-ahead point stays ahead of it
    app.StepSeconds(0.55);
    ASSERT_EQ(rig->target.Get(), side);
    float previous = AngleFromForward({1, 0, 0});
    // The enemy starts 90 degrees to the side. A frame may close at most 30 * 5 / 60 = 2.5 degrees
    // of that, and the angle must not grow again beyond rounding.
    for (int i = 0; i < 20; ++i) {
        app.Step();
        float now = AngleFromForward({1, 0, 0});
        // Each frame blends a fraction of at most 30 degrees.
        EXPECT_LE(previous - now, 30.f * 5.f / 60.f + 0.01f);
        EXPECT_LT(now, previous + 1e-3f);
        previous = now;
    }
    Destroy(side);
    app.StepSeconds(3);
    EXPECT_FALSE(rig->target);
    // The way back is a blend that closes in on forward, so a small remainder is allowed.
    EXPECT_LT(AngleFromForward({0, 0, 1}), 2.f);
}

TEST_F(Rig, SliceShakeSlowsTimeForHalfARealSecondAndIgnoresTriggersMeanwhile)
{
    Vector3 origin = rig->transform()->GetPosition();
    rig->TriggerSliceShake();
    EXPECT_TRUE(rig->isShaking);
    EXPECT_FLOAT_EQ(Time::timeScale, 0.3f);
    rig->TriggerSliceShake(); // ignored: one shake, one slow motion
    rig->TriggerCollisionShake();
    // 27 frames are 0.45 s and six more make 0.55 s, on either side of the half second. Counted in
    // game time at 0.3 it would last about 1.67 s, and the scale would still be low at the second
    // check.
    app.Step(int(0.45 * 60));
    EXPECT_FLOAT_EQ(Time::timeScale, 0.3f);
    app.Step(int(0.1 * 60));
    EXPECT_FLOAT_EQ(Time::timeScale, 1.f);
    app.StepSeconds(0.3);
    EXPECT_FALSE(rig->isShaking);
    EXPECT_EQ(rig->transform()->GetPosition(), origin);
}

TEST_F(Rig, ACutHoldsTheActionAMomentBeforeTheSlowMotion)
{
    app.Step();
    float before = Time::time;
    rig->TriggerSliceShake();
    // The scale already reads 0.3 while game time stands still, so the hold does not show in
    // timeScale. By the fifth frame time moves again.
    app.Step(2);
    EXPECT_FLOAT_EQ(Time::time, before) << "the hit-stop";
    EXPECT_FLOAT_EQ(Time::timeScale, 0.3f);
    app.Step(3);
    EXPECT_GT(Time::time, before) << "then slow motion";
}

TEST_F(Rig, CollisionShakeHasNoSlowMotion)
{
    rig->TriggerCollisionShake();
    EXPECT_TRUE(rig->isShaking);
    EXPECT_FLOAT_EQ(Time::timeScale, 1.f);
    app.StepSeconds(0.25);
    EXPECT_FALSE(rig->isShaking);
}

TEST_F(Rig, SlowMotionLeavesATimeScaleThatAnotherScreenSetMeanwhile)
{
    rig->TriggerSliceShake();
    app.Step(5);
    Time::timeScale = 0.1f; // the pause panel opens during the slow motion
    // 60 frames run well past the end of the slow motion. It puts the scale back to 1 only if
    // nobody else has changed it; otherwise the pause would be undone.
    app.Step(60);
    EXPECT_FLOAT_EQ(Time::timeScale, 0.1f);
}

} // namespace
