// The HUD's clock and the end screen's words, stars and reward on the real game scene, headless.
#include "tests/support/TestApp.h"

#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/level/DataManager.h"
#include "game/level/Enemy.h"
#include "game/level/LevelManager.h"
#include "game/presentation/CoinCounter.h"
#include "game/shell/GameApp.h"
#include "game/shell/LevelClockUI.h"
#include "game/shell/LosePanelUI.h"
#include "game/shell/WinPanelUI.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace engine;

namespace {

bool Shown(const Ref<GameObject>& go) { return go && go->activeInHierarchy(); }

void KillAllEnemies()
{
    for (GameObject* e : World::Get().FindGameObjectsWithTag("Enemy"))
        if (auto* enemy = e->GetComponent<Enemy>()) enemy->TakeDamage(1000.f);
}

struct GameScene : ::testing::Test {
    void Start(int mode, const std::function<void()>& prepare = {})
    {
        Options o;
        o.scene = "Game";
        o.mode = mode;
        app = std::make_unique<TestApp>(o);
        if (prepare) {
            prepare();
            PlayerPrefs::Save();
        }
        app->Step();
        flow = LevelManager::Instance().Get();
        shell = GameApp::Instance().Get();
        clock = World::Get().FindObjectOfType<LevelClockUI>();
        ASSERT_NE(clock, nullptr);
    }
    std::string Value() const { return clock->value->text; }
    std::string LoseTitle() const { return shell->loseObj->GetComponent<LosePanelUI>()->title->text; }
    std::string LoseTip() const { return shell->loseObj->GetComponent<LosePanelUI>()->tip->text; }
    std::unique_ptr<TestApp> app;
    LevelManager* flow = nullptr;
    GameApp* shell = nullptr;
    LevelClockUI* clock = nullptr;
};

TEST(LevelClockUI, FormatsMinutesAndSeconds)
{
    const std::pair<int, const char*> cases[] = {{0, "0:00"}, {9, "0:09"}, {10, "0:10"}, {59, "0:59"},
                                                 {60, "1:00"}, {605, "10:05"}, {-3, "0:00"}};
    for (auto [seconds, text] : cases) EXPECT_EQ(LevelClockUI::Format(seconds), text) << seconds;
}

// The limit shows while the level is played, turns red with a tick each second of the last ten
// that the clock counts down, and neither ticks nor moves behind the pause panel.
TEST_F(GameScene, TheCountdownWarnsWithATickEachSecondOfTheLastTen)
{
    Start(1);
    EXPECT_FALSE(Shown(clock->panel)); // the start overlay
    flow->StartLevel(true);
    app->Step();
    EXPECT_TRUE(Shown(clock->panel));
    EXPECT_EQ(Value(), LevelClockUI::Format(int(flow->timeLimit())));
    EXPECT_FALSE(clock->IsWarning());

    flow->levelTimer = 12.f;
    app->StepSeconds(1.5);
    EXPECT_EQ(Value(), "0:11");
    EXPECT_FALSE(clock->IsWarning());
    EXPECT_EQ(clock->Ticks(), 0);
    app->StepSeconds(1.0); // 9.5 left: reads 10, the first second of the warning
    EXPECT_EQ(Value(), "0:10");
    EXPECT_TRUE(clock->IsWarning());
    EXPECT_EQ(clock->value->color, clock->warnColour);
    EXPECT_EQ(clock->Ticks(), 1);
    app->StepSeconds(3.0);
    EXPECT_EQ(Value(), "0:07");
    EXPECT_EQ(clock->Ticks(), 4);

    shell->TogglePause();
    int ticks = clock->Ticks();
    app->StepSeconds(1.0); // ten real seconds behind the panel
    EXPECT_EQ(clock->Ticks(), ticks);
    EXPECT_EQ(Value(), "0:07");
    shell->TogglePause();

    app->StepSeconds(7.5);
    EXPECT_TRUE(shell->IsLosePanelShown());
    EXPECT_EQ(Value(), "0:00");
    EXPECT_EQ(clock->Ticks(), 10); // 10 down to 1, no tick for the 0
    EXPECT_TRUE(Shown(clock->panel)); // behind the lose panel, at 0

    // The banner of the next try hides it; the new try shows the whole limit again.
    flow->RestartLevel();
    app->Step();
    EXPECT_FALSE(Shown(clock->panel));
    app->StepSeconds(3.1);
    EXPECT_TRUE(Shown(clock->panel));
    EXPECT_FALSE(clock->IsWarning());
    EXPECT_EQ(clock->value->color, clock->normalColour);
}

TEST_F(GameScene, InfiniteModeShowsHowLongTheRunHasLasted)
{
    Start(2);
    flow->StartLevel(true);
    app->Step();
    EXPECT_TRUE(Shown(clock->panel));
    EXPECT_EQ(clock->caption->text, "坚持");
    app->StepSeconds(3.2);
    EXPECT_EQ(Value(), "0:03");
    EXPECT_FALSE(clock->IsWarning());
    EXPECT_EQ(clock->Ticks(), 0);
}

// The lose panel says why the run was lost.
TEST_F(GameScene, TheLosePanelNamesTheReason)
{
    Start(1);
    struct Case {
        LoseReason reason;
        const char* title;
    };
    const Case cases[] = {{LoseReason::Time, "时间到！"},
                          {LoseReason::Fireball, "被火球击中！"},
                          {LoseReason::Reached, "被敌人抓住了！"},
                          {LoseReason::None, "挑战失败"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        flow->RestartLevel();
        app->StepSeconds(3.1);
        ASSERT_TRUE(flow->isLevelActive);
        flow->FailLevel(c.reason);
        app->Step();
        ASSERT_TRUE(shell->IsLosePanelShown());
        EXPECT_EQ(LoseTitle(), c.title);
    }
}

// An infinite run's lose panel gives the time survived and the best, which is stored under
// "InfiniteBest"; a stored value that is no length of time reads as no best.
TEST_F(GameScene, TheInfiniteLosePanelGivesTheTimeSurvivedAndTheBest)
{
    Start(2, [] { PlayerPrefs::SetFloat(DataManager::INFINITE_BEST_KEY, -7.f); });
    EXPECT_FLOAT_EQ(DataManager::Instance()->InfiniteBest(), 0.f);
    EXPECT_TRUE(app->log().Contains(LogLevel::Warning, "InfiniteBest"));
    flow->StartLevel(true);
    app->StepSeconds(4.5);
    flow->FailLevel(LoseReason::Reached);
    app->Step();
    EXPECT_EQ(LoseTitle(), "被敌人抓住了！");
    EXPECT_EQ(LoseTip(), "坚持了 0:04\n新纪录！");
    EXPECT_NEAR(PlayerPrefs::GetFloat(DataManager::INFINITE_BEST_KEY), 4.5f, 0.05f);

    flow->RestartLevel();
    app->StepSeconds(2.2);
    flow->FailLevel(LoseReason::Fireball);
    app->Step();
    EXPECT_EQ(LoseTitle(), "被火球击中！");
    EXPECT_EQ(LoseTip(), "坚持了 0:02\n最佳 0:04");
    EXPECT_NEAR(PlayerPrefs::GetFloat(DataManager::INFINITE_BEST_KEY), 4.5f, 0.05f);

    // The best outlives the scene.
    app->Restart(Options{});
    EXPECT_NEAR(PlayerPrefs::GetFloat(DataManager::INFINITE_BEST_KEY), 4.5f, 0.05f);
}

TEST(WinPanelUI, StarsByTheShareOfTheLimitLeft)
{
    struct Case {
        float left, limit;
        int stars;
    };
    const Case cases[] = {{0, 45, 1},    {11.2f, 45, 1}, {11.25f, 45, 2}, {22.4f, 45, 2},
                          {22.5f, 45, 3}, {45, 45, 3},    {5, 0, 3}};
    for (const auto& c : cases) EXPECT_EQ(WinPanelUI::StarsFor(c.left, c.limit), c.stars) << c.left << " of " << c.limit;
}

// The win panel earns its stars by the time left at the winning kill and counts the reward up
// from 0; the level label stays on the won level until the next one starts.
TEST_F(GameScene, TheWinPanelShowsItsStarsAndCountsTheRewardUp)
{
    Start(1);
    struct Case {
        float shareLeft;
        int stars;
    };
    const Case cases[] = {{0.9f, 3}, {0.4f, 2}, {0.1f, 1}};
    auto* panel = shell->winObj->GetComponent<WinPanelUI>();
    ASSERT_NE(panel, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stars);
        int level = flow->currentLevelIndex;
        flow->RestartLevel();
        app->StepSeconds(3.1);
        ASSERT_TRUE(flow->isLevelActive);
        flow->levelTimer = flow->timeLimit() * c.shareLeft;
        KillAllEnemies();
        app->Step();
        app->StepSeconds(2.05);
        ASSERT_TRUE(shell->IsWinPanelShown());
        EXPECT_EQ(panel->stars->Earned(), c.stars);
        int reward = flow->wonReward();
        EXPECT_GT(reward, 0);
        auto* counter = panel->reward->GetComponent<CoinCounter>();
        EXPECT_LT(counter->Shown(), reward); // counting
        app->StepSeconds(0.1);               // one real second behind the end screen
        EXPECT_EQ(panel->reward->text, std::to_string(reward));
        EXPECT_EQ(shell->levelText->text, std::to_string(level));
        flow->Continue();
        app->Step();
        EXPECT_EQ(shell->levelText->text, std::to_string(level + 1));
        // Back to the level just won, for the next case.
        flow->currentLevelIndex = level;
    }
}

} // namespace
