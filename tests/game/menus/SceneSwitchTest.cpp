// Scene switching through the loading scene, and the main menu, on the real scenes.
#include "tests/support/TestApp.h"

#include "engine/content/SceneManager.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/menus/LoadingSceneLogic.h"
#include "game/menus/MainUI.h"
#include "game/shell/GameApp.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

Options At(const char* scene)
{
    Options o;
    o.scene = scene;
    return o;
}

int ActiveIndex() { return World::Get().ActiveScene()->buildIndex; }

TEST(SceneSwitch, GoesThroughTheLoadingSceneAndShowsCompletionBeforeTheTargetTakesOver)
{
    TestApp app(At("Menu"));
    app.Step();
    // The request is stored at once under both keys, while the loading scene becomes active only
    // with the next step.
    SceneTrigger::GotoTargetSceneSync(3);
    EXPECT_EQ(PlayerPrefs::GetInt("CurrentScene"), 3);
    EXPECT_EQ(PlayerPrefs::GetInt("TargetSceneForLoading"), 3);
    app.Step();
    ASSERT_EQ(World::Get().ActiveScene()->name, "LoadingScene");
    auto* loader = World::Get().FindObjectOfType<LoadingSceneLogic>();
    ASSERT_NE(loader, nullptr);
    app.Step();
    EXPECT_FALSE(PlayerPrefs::HasKey("TargetSceneForLoading")); // deleted once read
    bool sawDone = false;
    // Bounded at 120 steps so that a load that never finishes fails the checks below instead of
    // hanging the test.
    for (int i = 0; i < 120 && ActiveIndex() != 3; ++i) {
        if (loader && loader->statusText && loader->statusText->text == "加载完成！即将进入场景...") {
            sawDone = true;
            EXPECT_EQ(loader->progressText->text, "100%");
            EXPECT_FLOAT_EQ(loader->progressBar->value, 1.f);
        }
        app.Step();
        // Looked up again after each step, because the switch to the target scene takes the loader
        // with it. The old pointer must not be read then, and a null result is handled by the
        // condition above.
        loader = World::Get().FindObjectOfType<LoadingSceneLogic>();
    }
    EXPECT_TRUE(sawDone);
    EXPECT_EQ(ActiveIndex(), 3);
    EXPECT_TRUE(GameApp::Instance());
}

TEST(SceneSwitch, LoadingSceneWithoutARequestOrWithABadIndexStaysAndSaysWhy)
{
    struct Case {
        int index; // -1: no request at all
        const char* status;
    };
    const Case cases[] = {{-1, "错误：无法确定目标场景！"}, {99, "错误：无效场景索引！"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        TestApp app(At("Menu"));
        // With -1 the key is never written, which plays a loading scene opened without a request.
        // 99 is written and read back as an index no scene has.
        if (c.index >= 0) PlayerPrefs::SetInt("TargetSceneForLoading", c.index);
        SceneManager::LoadScene("LoadingScene");
        // Ten steps leave room for a wrong switch to happen, so still being in LoadingScene
        // afterwards means something.
        app.Step(10);
        auto* loader = World::Get().FindObjectOfType<LoadingSceneLogic>();
        ASSERT_NE(loader, nullptr);
        EXPECT_EQ(loader->statusText->text, c.status);
        EXPECT_EQ(World::Get().ActiveScene()->name, "LoadingScene");
    }
}

TEST(MainMenu, ModeButtonsStoreTheModeThenSwitchToTheGame)
{
    TestApp app(At("Menu"));
    app.Step();
    auto* menu = World::Get().FindObjectOfType<MainUI>();
    ASSERT_NE(menu, nullptr);
    menu->OnClick_StartSelect();
    // The selection appears with a delay: it is still hidden after 0.7 seconds and shown by 0.8.
    app.StepSeconds(0.7);
    EXPECT_FALSE(menu->obj_select->activeSelf());
    app.StepSeconds(0.1);
    EXPECT_TRUE(menu->obj_select->activeSelf());
    menu->OnClick_InfiniteMode();
    EXPECT_EQ(PlayerPrefs::GetInt("GameMode"), 2);
    // The mode is stored right at the click, but the scene change takes more steps, here 300 at
    // most.
    ASSERT_TRUE(app.StepUntil([] { return ActiveIndex() == 3; }, 300));
    app.Step();
    EXPECT_EQ(GameApp::Instance()->levelText->text, "∞"); // the game scene saw the new mode at once
}

} // namespace
