// The ranged enemy's cooldown and the flight of its projectiles, on the real templates.
#include "tests/support/TestApp.h"

#include "engine/content/Instantiate.h"
#include "engine/content/Resources.h"
#include "engine/core/Time.h"
#include "engine/physics/SphereCollider.h"
#include "game/level/RangedEnemy.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace engine;

namespace {

std::shared_ptr<EnemyConfigSO> Cooldown(float seconds)
{
    auto c = std::make_shared<EnemyConfigSO>();
    c->maxHealth = 10;
    c->attackCooldown = seconds;
    c->destroyDistance = 1000;
    return c;
}

GameObject* MakePlayer(Vector3 at)
{
    GameObject* p = GameObject::Create("Player");
    p->tag = "Player";
    p->transform()->SetPosition(at);
    return p;
}

RangedEnemy* MakeRanged(Vector3 at, std::shared_ptr<EnemyConfigSO> config)
{
    GameObject* go = Instantiate(Resources::Load<Template>("Enemies/Ranged"), at, Quaternion::Euler(0, 180, 0));
    if (!go) return nullptr;
    auto* e = go->GetComponent<RangedEnemy>();
    e->config = std::move(config);
    return e;
}

std::vector<GameObject*> Projectiles()
{
    std::vector<GameObject*> out;
    for (auto* c : World::Get().FindObjectsOfType<SphereCollider>())
        if (c->gameObject()->name == "Fireball" && !c->gameObject()->IsDestroyRequested()) out.push_back(c->gameObject());
    return out;
}

// Frames until the enemy has fired `n` projectiles in all.
int FramesUntilShots(TestApp& app, size_t n, int limit)
{
    for (int i = 1; i <= limit; ++i) {
        app.Step();
        if (Projectiles().size() >= n) return i;
    }
    return -1;
}

TEST(RangedEnemy, FiresOnTheFrameTheCooldownGathersAndDropsTheExcess)
{
    TestApp app; // 60 frames a second
    MakePlayer({0, 1, -200});
    ASSERT_NE(MakeRanged({0, 1, 0}, Cooldown(3)), nullptr);
    int first = FramesUntilShots(app, 1, 400);
    // 3 seconds are 180 frames of 1/60 s; summed in floats they may need one frame more.
    EXPECT_GE(first, 180);
    EXPECT_LE(first, 181);
    int second = FramesUntilShots(app, 2, 400);
    EXPECT_GE(second, 180);
    EXPECT_LE(second, 181);
    // Behind the end screen time runs ten times slower: about one shot every 30 seconds.
    Time::timeScale = 0.1f;
    int slow = FramesUntilShots(app, 3, 4000);
    Time::timeScale = 1.f;
    EXPECT_NEAR(slow / 60.0, 30.0, 0.1);
}

TEST(RangedEnemy, LobsSteeplyThenFlattensOutOnArrival)
{
    TestApp app;
    GameObject* player = MakePlayer({0, 1, 0});
    RangedEnemy* e = MakeRanged({0, 1, 20}, Cooldown(100));
    ASSERT_NE(e, nullptr);
    e->attackTimer = 100; // fire on the first frame
    app.Step();
    auto shots = Projectiles();
    ASSERT_EQ(shots.size(), 1u);
    Ref<GameObject> shot = shots[0];
    Vector3 goal = player->transform()->GetPosition();
    Vector3 from = e->transform()->GetPosition();
    float peak = 0;
    int frames = 1;
    for (; shot && frames < 600; ++frames) {
        Vector3 at = shot->transform()->GetPosition();
        float before = Vector3::Distance(from, goal);
        float step = Vector3::Distance(from, at);
        if (before > 10.f / 60.f + 0.5f) {
            // A full step along the nose, tilted up by 42 degrees, then by 45 x the share still to go.
            EXPECT_NEAR(step, 10.f / 60.f, 1e-4f) << frames;
            float tilt = Vector3::Angle(goal - from, at - from);
            EXPECT_NEAR(tilt, std::min(42.f, 45.f * before / 20.f), 0.05f) << "at distance " << before;
            EXPECT_GT((at - from).Normalized().y, (goal - from).Normalized().y) << "the nose points above the player";
        }
        peak = std::max(peak, at.y);
        from = at;
        app.Step();
    }
    EXPECT_FALSE(shot) << "destroyed on arrival";
    EXPECT_LT(Vector3::Distance(from, goal), 0.5f);
    EXPECT_GT(peak, 4.f) << "a lob, not a straight line";
    EXPECT_LT(frames, 300);
}

struct Arrival {
    float startDistance;
    bool movedFirst; // whether the first step moved it
};

TEST(RangedEnemy, ArrivalDestroysWithinHalfAUnitAndNeverOvershoots)
{
    for (Arrival a : {Arrival{0.4f, false}, Arrival{0.6f, true}}) {
        TestApp app;
        MakePlayer({0, 1, 0});
        RangedEnemy* e = MakeRanged({0, 1, a.startDistance}, Cooldown(100));
        e->speed = 60; // one unit a frame
        e->attackTimer = 100;
        app.Step();
        auto shots = Projectiles();
        if (!a.movedFirst) {
            EXPECT_TRUE(shots.empty()) << a.startDistance << ": destroyed in its first step";
            continue;
        }
        ASSERT_EQ(shots.size(), 1u);
        Ref<GameObject> shot = shots[0];
        // A step of one unit is cut to the 0.6 left.
        EXPECT_NEAR(Vector3::Distance(shot->transform()->GetPosition(), {0, 1, a.startDistance}), 0.6f, 1e-4f);
        app.Step();
        EXPECT_FALSE(shot);
    }
}

TEST(RangedEnemy, WithoutAPlayerItWarnsOnceAndNeverFires)
{
    TestApp app;
    MakeRanged({0, 1, 0}, Cooldown(0.5f));
    app.StepSeconds(5);
    EXPECT_EQ(app.log().Count("未找到带有'player'标签的目标！"), 1);
    EXPECT_TRUE(Projectiles().empty());
}

TEST(RangedEnemy, KillingItFreezesItsProjectilesInFlight)
{
    TestApp app;
    MakePlayer({0, 1, -20});
    RangedEnemy* e = MakeRanged({0, 1, 0}, Cooldown(0.25f));
    app.StepSeconds(0.6); // two flights at once
    auto shots = Projectiles();
    ASSERT_EQ(shots.size(), 2u);
    e->TakeDamage(100);
    app.Step();
    std::vector<Vector3> before;
    for (auto* s : shots) before.push_back(s->transform()->GetPosition());
    app.StepSeconds(1);
    auto after = Projectiles();
    ASSERT_EQ(after.size(), 2u);
    for (size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i]->transform()->GetPosition(), before[i]);
}

} // namespace
