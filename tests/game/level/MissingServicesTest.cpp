// The level flow and the shell of the real game scene when one of the scene's services they call
// is gone: each does the rest of its work instead of stopping at the missing one.
#include "tests/support/TestApp.h"

#include "game/level/DataManager.h"
#include "game/level/Enemy.h"
#include "game/level/LevelManager.h"
#include "game/shell/GameApp.h"

#include <gtest/gtest.h>

#include <functional>

using namespace engine;

namespace {

void KillAllEnemies()
{
    for (GameObject* e : World::Get().FindGameObjectsWithTag("Enemy"))
        if (auto* enemy = e->GetComponent<Enemy>()) enemy->TakeDamage(1000.f);
}

bool Shown(const Ref<GameObject>& go) { return go && go->activeInHierarchy(); }

// A won level whose completion delay meets a missing store or shell still ends its completion: a
// flow left completing refuses restart, home and pause for the rest of the scene.
TEST(MissingServices, EachStepDoesTheRestOfItsWork)
{
    struct Case {
        const char* gone;
        std::function<Component*()> service;
        std::function<void(LevelManager*, GameApp*)> act;
        std::function<void(LevelManager*, GameApp*)> check;
    };
    auto win = [](LevelManager* flow, GameApp*) {
        flow->StartLevel(false);
        ASSERT_TRUE(flow->isLevelActive);
    };
    const Case cases[] = {
        {"the progress store", [] { return DataManager::Instance().Get(); }, win,
         [](LevelManager* flow, GameApp* shell) {
             EXPECT_FALSE(flow->isCompleting);
             EXPECT_EQ(flow->currentLevelIndex, 2);
             EXPECT_TRUE(Shown(shell->winObj)); // the win panel, with nothing paid
         }},
        {"the shell", [] { return GameApp::Instance().Get(); }, win,
         [](LevelManager* flow, GameApp*) {
             EXPECT_FALSE(flow->isCompleting);
             EXPECT_EQ(flow->currentLevelIndex, 2);
             EXPECT_GT(DataManager::Instance()->Coin(), 0); // paid and saved all the same
             flow->RestartLevel();
             EXPECT_FALSE(flow->isLevelActive);
         }},
        {"the level flow", [] { return LevelManager::Instance().Get(); },
         [](LevelManager*, GameApp* shell) {
             shell->ToggleMainUI(); // playing
             shell->TogglePause();
         },
         [](LevelManager*, GameApp* shell) {
             EXPECT_TRUE(shell->IsPausing());
             EXPECT_TRUE(Shown(shell->pauseUI));
             shell->OnBackKey();
             EXPECT_FALSE(shell->IsPausing());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gone);
        Options o;
        o.scene = "Game";
        TestApp app(o);
        app.Step(); // every component has started
        LevelManager* flow = LevelManager::Instance().Get();
        GameApp* shell = GameApp::Instance().Get();
        ASSERT_NE(flow, nullptr);
        ASSERT_NE(shell, nullptr);
        Component* gone = c.service();
        ASSERT_NE(gone, nullptr);
        if (gone == flow) flow = nullptr;
        if (gone == shell) shell = nullptr;
        World::Get().DestroyImmediate(gone);
        // Called here, not from a frame: a dead reference would throw into the test.
        try {
            c.act(flow, shell);
        } catch (const DeadReferenceError&) {
            ADD_FAILURE() << "stopped at the missing service";
        }
        app.Step();
        KillAllEnemies();
        app.StepSeconds(2.5);
        c.check(flow, shell);
        EXPECT_FALSE(app.log().Contains("Use of a destroyed object"));
    }
}

} // namespace
