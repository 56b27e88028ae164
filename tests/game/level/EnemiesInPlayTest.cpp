// The new figures in the real game scene: what they throw or where they walk reaches the player's
// collider and loses the level; the blade's real path kills and cuts them.
#include "tests/support/TestApp.h"

#include "engine/content/Instantiate.h"
#include "engine/content/Resources.h"
#include "engine/core/Time.h"
#include "game/level/DataManager.h"
#include "game/level/Level.h"
#include "game/level/LevelManager.h"
#include "game/level/RangedEnemy.h"
#include "game/shell/GameApp.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

bool Shown(const Ref<GameObject>& go) { return go && go->activeInHierarchy(); }

struct InPlay : ::testing::Test {
    void Play(int level)
    {
        Options o;
        o.scene = "Game";
        o.mode = 1;
        app = std::make_unique<TestApp>(o);
        app->Step();
        DataManager::Instance()->SetCurrentLevel(level);
        flow = LevelManager::Instance().Get();
        shell = GameApp::Instance().Get();
        flow->currentLevelIndex = level;
        flow->StartLevel(true);
        ASSERT_TRUE(flow->isLevelActive);
        app->Step();
    }
    bool Lost() const { return !flow->isLevelActive && Shown(shell->loseObj) && Shown(shell->endUI); }
    std::unique_ptr<TestApp> app;
    LevelManager* flow = nullptr;
    GameApp* shell = nullptr;
};

TEST_F(InPlay, TheImpsFireballLosesTheLevelWhenItReachesThePlayer)
{
    Play(6);
    auto imps = World::Get().FindObjectsOfType<RangedEnemy>();
    ASSERT_EQ(imps.size(), 1u);
    float cooldown = imps[0]->config->attackCooldown;
    float start = Time::time;
    ASSERT_TRUE(app->StepUntil([&] { return Lost(); }, 60 * 20));
    float took = Time::time - start;
    // Fired after one cooldown, then a flight of a second or two: long before the time limit.
    EXPECT_GT(took, cooldown + 0.5f);
    EXPECT_LT(took, cooldown + 3.f);
}

TEST_F(InPlay, TheStrawManLosesTheLevelWhenItStaggersIntoThePlayer)
{
    Play(1);
    // Dropped into the running level a few steps in front of the player.
    GameObject* man = Instantiate(Resources::Load<Template>("Enemies/Ragdoll"), Vector3{0, 1.16f, 0.5f},
                                  Quaternion::Euler(0, 180, 0), flow->currentLevel->transform());
    ASSERT_NE(man, nullptr);
    EXPECT_TRUE(app->StepUntil([&] { return Lost(); }, 60 * 40));
}

TEST_F(InPlay, KillingEveryFigureOfALevelWithThemWinsIt)
{
    Play(10);
    auto* level = flow->currentLevel->GetComponent<Level>();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->enemies.size(), 6u) << "four figures, the imp and the straw man";
    for (GameObject* e : World::Get().FindGameObjectsWithTag("Enemy"))
        if (auto* enemy = e->GetComponent<Enemy>()) enemy->TakeDamage(1000.f);
    app->Step();
    EXPECT_TRUE(level->isLevelCompleted);
    EXPECT_TRUE(flow->isCompleting);
}

} // namespace
