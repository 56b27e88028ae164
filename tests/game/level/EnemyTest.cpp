/*
 * Exercises what can hurt, kill or remove a level's figures, and how a level finds out that it is
 * finished. The helpers build enemies, a camera and a level root in a bare world; the tests then
 * advance frames or seconds through TestApp and read back health, events, logs and Ref handles.
 * Enemies are configured before the first step, since their health is taken from the settings by
 * then. The LevelPaths fixture separates two routes to completion: a death event that acts at once
 * and a check that runs on a timer. The last test covers trigger volumes.
 */
#include "tests/support/TestApp.h"

#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/level/Level.h"
#include "game/level/LevelManager.h"
#include "game/level/PlayerCollisionHandler.h"
#include "game/level/TrashBin.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

std::shared_ptr<EnemyConfigSO> Config(float health, float distance = 30.f, float time = 5.f)
{
    auto c = std::make_shared<EnemyConfigSO>();
    c->maxHealth = health;
    c->destroyDistance = distance;
    c->destroyTime = time;
    return c;
}

Enemy* MakeEnemy(Transform* parent, Vector3 pos, std::shared_ptr<EnemyConfigSO> config)
{
    World::Get().BeginConstruction();
    GameObject* go = GameObject::Create("Enemy", parent);
    go->tag = "Enemy";
    go->transform()->SetPosition(pos);
    auto* e = go->AddComponent<MeleeEnemy>();
    // A marker value: a current health of 1 after the first step means no settings were applied,
    // while any other figure came from the config.
    e->maxHealth = 1;
    e->config = std::move(config);
    World::Get().EndConstruction();
    return e;
}

void MakeCamera()
{
    GameObject* cam = GameObject::Create("Main Camera");
    // The camera is not moved after creation, so the tests use an enemy's z as its distance from
    // it.
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>();
}

TEST(Targets, DamageDeathAndRepeatedDeaths)
{
    TestApp app;
    auto* go = GameObject::Create("crate");
    auto* c = go->AddComponent<Cuttable>();
    c->maxHealth = 10;
    app.Step();
    int deaths = 0;
    c->OnCuttableDeath.Add([&](Cuttable*) { ++deaths; });
    // Health runs 10, 6, 2, -2: two hits leave the target alive, the third kills it, and the
    // result is not clamped at zero.
    c->TakeDamage(4);
    c->TakeDamage(4);
    EXPECT_EQ(deaths, 0);
    c->TakeDamage(4);
    EXPECT_FLOAT_EQ(c->currentHealth, -2.f);
    EXPECT_EQ(deaths, 1);
    c->TakeDamage(4); // no guard: dies again
    EXPECT_EQ(deaths, 2);
    app.Step();
    EXPECT_NE(app.world().Find("crate"), nullptr); // a plain target is not destroyed by its death
}

TEST(Targets, EnemyTakesItsHealthFromTheSettingsAndDiesInOrder)
{
    TestApp app;
    MakeCamera();
    Enemy* e = MakeEnemy(nullptr, {0, 0, 5}, Config(50));
    Enemy* bare = MakeEnemy(nullptr, {0, 0, 5}, nullptr);
    app.Step();
    EXPECT_FLOAT_EQ(e->currentHealth, 50.f);
    EXPECT_TRUE(app.log().Contains(LogLevel::Error, "Enemy config not assigned!"));
    EXPECT_FLOAT_EQ(bare->currentHealth, 1.f);
    std::vector<std::string> order;
    e->OnCuttableDeath.Add([&](Cuttable*) { order.push_back("cuttable"); });
    e->OnEnemyDeath.Add([&](Enemy*) { order.push_back("enemy"); });
    // A Ref turns false once its object is destroyed. It still holds right after the fatal hit, so
    // listeners can use the enemy, and the removal shows after the next step.
    Ref<GameObject> go = e->gameObject();
    e->TakeDamage(50);
    EXPECT_EQ(order, (std::vector<std::string>{"cuttable", "enemy"}));
    EXPECT_TRUE(go);
    app.Step();
    EXPECT_FALSE(go);
}

TEST(Targets, EnemiesFarFromTheCameraDieAfterTheirTime)
{
    struct Case {
        const char* what;
        float distance;
        bool dies;
    };
    // The limit itself does not count as far: 31 is beyond the default 30, exactly 30 is not.
    const Case cases[] = {{"31 units away", 31.f, true}, {"exactly 30 units", 30.f, false}, {"near", 5.f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestApp app;
        MakeCamera();
        Enemy* e = MakeEnemy(nullptr, {0, 0, c.distance}, Config(10));
        Ref<GameObject> go = e->gameObject();
        int deaths = 0;
        e->OnEnemyDeath.Add([&](Enemy*) { ++deaths; });
        // 4.9 seconds stay just under the default destroyTime of 5, and the further 0.2 passes it
        // at 5.1.
        app.StepSeconds(4.9);
        EXPECT_TRUE(go);
        app.StepSeconds(0.2);
        EXPECT_EQ(!go, c.dies);
        EXPECT_EQ(deaths, c.dies ? 1 : 0);
    }
}

TEST(Targets, OutOfSightTimeAddsUpOverSeparateSpells)
{
    TestApp app;
    MakeCamera();
    Enemy* e = MakeEnemy(nullptr, {0, 0, 40}, Config(10));
    Ref<GameObject> go = e->gameObject();
    app.StepSeconds(3.0);
    e->transform()->SetPosition({0, 0, 10});
    // Ten seconds in range neither add to the gathered time nor clear it. The far spells sum to
    // 3.0 + 1.9 = 4.9, still alive, then 5.05, dead; a reset on coming back into range would leave
    // the enemy alive at the end.
    app.StepSeconds(10);
    EXPECT_TRUE(go);
    e->transform()->SetPosition({0, 0, 40});
    app.StepSeconds(1.9);
    EXPECT_TRUE(go);
    app.StepSeconds(0.15);
    EXPECT_FALSE(go);
}

struct LevelPaths : ::testing::Test {
    // As a member, the app is constructed before SetUp runs, so the world is there when the flow
    // object is created.
    TestApp app;
    LevelManager* flow = nullptr;
    int completions = 0;
    void SetUp() override
    {
        flow = GameObject::Create("flow")->AddComponent<LevelManager>();
        flow->isLevelActive = true;
        flow->levelEndDelay = 100; // the routine is counted, not awaited
    }
    Level* MakeLevel(int enemies, std::vector<Enemy*>& out)
    {
        World::Get().BeginConstruction();
        GameObject* root = GameObject::Create("Level");
        auto* level = root->AddComponent<Level>();
        World::Get().EndConstruction();
        // The enemies join the root before the caller's first step, and out keeps creation order,
        // so e[0] is the level's first enemy. At z = 5 the distance rule does not touch them.
        for (int i = 0; i < enemies; ++i) out.push_back(MakeEnemy(root->transform(), {0, 0, 5}, Config(10)));
        return level;
    }
    bool Completed() { return flow->isCompleting; }
};

TEST_F(LevelPaths, EmptyLevelCompletesAtTheFirstCheckWithALog)
{
    std::vector<Enemy*> e;
    MakeLevel(0, e);
    // Brackets the first timed check: nothing at 0.45 seconds, completed by 0.55.
    app.StepSeconds(0.45);
    EXPECT_FALSE(Completed());
    app.StepSeconds(0.1);
    EXPECT_TRUE(Completed());
    EXPECT_TRUE(app.log().Contains(LogLevel::Info, "Level completed"));
}

TEST_F(LevelPaths, LastDeathCompletesAtOnceWithoutALog)
{
    std::vector<Enemy*> e;
    Level* level = MakeLevel(2, e);
    app.Step();
    e[0]->TakeDamage(10);
    EXPECT_FALSE(Completed());
    // No step lies between this hit and the expectations, so completion must come from the death
    // event itself. The missing log line tells this route from the timed check, which writes one.
    e[1]->TakeDamage(10);
    EXPECT_TRUE(Completed());
    EXPECT_TRUE(level->isLevelCompleted);
    EXPECT_FALSE(app.log().Contains("Level completed"));
}

TEST_F(LevelPaths, VanishedFirstEntryCompletesAtTheNextCheckButASecondOneDoesNot)
{
    std::vector<Enemy*> e;
    MakeLevel(2, e);
    app.Step();
    Destroy(e[1]->gameObject()); // removed by a trash volume: no death event
    // Long enough for a timed check to run while e[0] is still there, which keeps the level open.
    app.StepSeconds(1.0);
    EXPECT_FALSE(Completed());
    Destroy(e[0]->gameObject());
    app.StepSeconds(0.55);
    EXPECT_TRUE(Completed());
}

TEST_F(LevelPaths, InactiveEnemyIsNeverListed)
{
    std::vector<Enemy*> e;
    World::Get().BeginConstruction();
    GameObject* root = GameObject::Create("Level");
    root->AddComponent<Level>();
    World::Get().EndConstruction();
    Enemy* hidden = MakeEnemy(root->transform(), {0, 0, 5}, Config(10));
    // Switched off before the first step, so the level completes at its first check like an empty
    // one, although this enemy is still alive.
    hidden->gameObject()->SetActive(false);
    app.StepSeconds(0.55);
    EXPECT_TRUE(Completed());
}

TEST(Triggers, PlayerLayerFailsTheLevelAndTrashRemovesAnything)
{
    TestApp app;
    auto* flow = GameObject::Create("flow")->AddComponent<LevelManager>();
    flow->isLevelActive = true;
    flow->gameMode = 1;

    auto* zone = GameObject::Create("zone");
    zone->AddComponent<BoxCollider>()->isTrigger = true;
    zone->AddComponent<PlayerCollisionHandler>();
    zone->transform()->SetPosition({0, 0, 0});

    // Tagged "Player" but on another layer: nothing.
    auto* impostor = GameObject::Create("impostor");
    impostor->tag = "Player";
    impostor->AddComponent<Rigidbody>()->isKinematic = true;
    impostor->AddComponent<BoxCollider>();
    // Starts outside the zone and is moved in after a few steps, so that the trigger sees an
    // entry.
    impostor->transform()->SetPosition({0, 0, 10});
    app.Step(3);
    impostor->transform()->SetPosition({0, 0, 0});
    app.Step(3);
    EXPECT_TRUE(flow->isLevelActive);

    auto* player = GameObject::Create("player");
    // The reverse of the impostor: the right layer and no tag, which shows that the handler goes
    // by layer.
    player->layer = LayerMask::NameToLayer("Player");
    player->AddComponent<Rigidbody>()->isKinematic = true;
    player->AddComponent<BoxCollider>();
    player->transform()->SetPosition({0, 0, 10});
    app.Step(3);
    // FailLevel needs the shell for the lose panel; without one the call is logged and skipped.
    player->transform()->SetPosition({0, 0, 0});
    app.Step(3);
    EXPECT_FALSE(flow->isLevelActive);

    auto* bin = GameObject::Create("bin");
    bin->AddComponent<BoxCollider>()->isTrigger = true;
    bin->AddComponent<TrashBin>();
    bin->transform()->SetPosition({20, 0, 0});
    auto* junk = GameObject::Create("junk");
    // Not kinematic, unlike the bodies above, so it falls from y = 3 into the bin. It has neither
    // the player's tag nor its layer, and x = 20 keeps it clear of the zone at the origin.
    junk->AddComponent<Rigidbody>();
    junk->AddComponent<BoxCollider>();
    junk->transform()->SetPosition({20, 3, 0});
    Ref<GameObject> r = junk;
    app.StepSeconds(2);
    EXPECT_FALSE(r);
}

} // namespace
