// The back key (Escape) in every state of the game scene and on the menu's pages, on the real
// scenes, headless.
#include "tests/game/menus/MenuScene.h"
#include "tests/support/TestApp.h"

#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "game/level/Enemy.h"
#include "game/level/LevelManager.h"
#include "game/menus/BackKey.h"
#include "game/prompts/HUDMgr.h"
#include "game/prompts/Toast.h"
#include "game/shell/GameApp.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace engine;

namespace {

bool Shown(const Ref<GameObject>& go) { return go && go->activeInHierarchy(); }

void Back(TestApp& app)
{
    app.pointer().PressKey(KeyCode::Escape);
    app.Step();
}

int ToastsSaying(const std::string& text)
{
    int n = 0;
    for (Toast* t : World::Get().FindObjectsOfType<Toast>())
        if (t->toastText && t->toastText->text == text) ++n;
    return n;
}

void KillAllEnemies()
{
    for (GameObject* e : World::Get().FindGameObjectsWithTag("Enemy"))
        if (auto* enemy = e->GetComponent<Enemy>()) enemy->TakeDamage(1000.f);
}

Options GameScene()
{
    Options o;
    o.scene = "Game";
    o.mode = 1;
    return o;
}

// Each state a level can be in: the back key opens the pause panel there and never leaves the
// scene; a second press closes it again and gives back the time scale of that state.
TEST(BackKey, InALevelEveryStateOpensThePausePanel)
{
    struct Case {
        const char* state;
        std::function<void(TestApp&, LevelManager*, GameApp*)> reach;
        float timeScaleAfter; // once the panel is closed again
    };
    const Case cases[] = {
        {"start overlay", [](TestApp&, LevelManager*, GameApp*) {}, 1.f},
        {"playing", [](TestApp& a, LevelManager* f, GameApp*) { f->StartLevel(true); a.Step(); }, 1.f},
        {"banner after 下一关",
         [](TestApp& a, LevelManager* f, GameApp*) {
             f->StartLevel(true);
             a.Step();
             KillAllEnemies();
             a.StepSeconds(2.2);
             f->Continue();
             a.Step();
         },
         1.f},
        {"win panel",
         [](TestApp& a, LevelManager* f, GameApp*) {
             f->StartLevel(true);
             a.Step();
             KillAllEnemies();
             a.StepSeconds(2.2);
         },
         0.1f},
        {"lose panel",
         [](TestApp& a, LevelManager* f, GameApp*) {
             f->StartLevel(true);
             a.Step();
             f->FailLevel();
             a.Step();
         },
         0.1f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        TestApp app(GameScene());
        app.Step();
        LevelManager* flow = LevelManager::Instance().Get();
        GameApp* shell = GameApp::Instance().Get();
        c.reach(app, flow, shell);
        Back(app);
        EXPECT_TRUE(shell->IsPausing());
        EXPECT_TRUE(Shown(shell->pauseUI));
        EXPECT_FLOAT_EQ(Time::timeScale, 0.1f);
        app.Step(30);
        EXPECT_EQ(World::Get().ActiveScene()->name, "Game");
        Back(app);
        EXPECT_FALSE(shell->IsPausing());
        EXPECT_FALSE(Shown(shell->pauseUI));
        EXPECT_FLOAT_EQ(Time::timeScale, c.timeScaleAfter);
        EXPECT_EQ(World::Get().ActiveScene()->name, "Game");
    }
}

TEST(BackKey, DuringTheCompletionDelayThePausePanelComesWithTheWinPanel)
{
    TestApp app(GameScene());
    app.Step();
    LevelManager* flow = LevelManager::Instance().Get();
    GameApp* shell = GameApp::Instance().Get();
    flow->StartLevel(true);
    app.Step();
    KillAllEnemies();
    app.Step();
    ASSERT_TRUE(flow->isCompleting);
    Back(app);
    EXPECT_FALSE(shell->IsPausing()); // the win is still being paid
    app.StepSeconds(2.1);
    EXPECT_TRUE(shell->IsWinPanelShown());
    EXPECT_TRUE(shell->IsPausing());
    EXPECT_TRUE(Shown(shell->pauseUI));
    EXPECT_GT(shell->pauseUI->transform()->GetSiblingIndex(), shell->endUI->transform()->GetSiblingIndex());
}

TEST(BackKey, ThePausedBannerWaitsAndThePanelsHomeLeavesTheStartOverlayForTheMenu)
{
    TestApp app(GameScene());
    app.Step();
    LevelManager* flow = LevelManager::Instance().Get();
    GameApp* shell = GameApp::Instance().Get();
    shell->NextLevel(1);
    app.Step();
    Back(app);
    app.StepSeconds(4.0); // 40 s of the banner at the pause panel's pace would have started it
    EXPECT_FALSE(flow->isLevelActive);
    Back(app);
    app.StepSeconds(3.1);
    EXPECT_TRUE(flow->isLevelActive);

    // From the start overlay the pause panel's home button is the way to the menu.
    TestApp again(GameScene());
    again.Step();
    Back(again);
    shell = GameApp::Instance().Get();
    ASSERT_TRUE(shell->IsPausing());
    shell->PauseHome();
    EXPECT_TRUE(again.StepUntil([] { return World::Get().ActiveScene()->buildIndex == 1; }, 300));
}

// A prompt over the level takes the key first and closes; the pause panel stays shut.
TEST(BackKey, APromptOverTheLevelClosesFirst)
{
    TestApp app(GameScene());
    app.Step();
    GameApp* shell = GameApp::Instance().Get();
    LevelManager::Instance()->StartLevel(true);
    app.Step();
    shell->AddCoin();
    app.Step();
    ASSERT_TRUE(HUDMgr::AnyShown());
    Back(app);
    app.Step(40);
    EXPECT_FALSE(HUDMgr::AnyShown());
    EXPECT_FALSE(shell->IsPausing());
    Back(app);
    EXPECT_TRUE(shell->IsPausing());
}

TEST(BackKey, OnTheMenuTwoPressesWithinTwoSecondsQuit)
{
    struct Case {
        const char* name;
        double between; // real seconds between the presses
        bool quits;
    };
    const Case cases[] = {{"quick", 1.0, true}, {"slow", 2.5, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestApp app;
        app.ExpectQuit(); // the way out it tests quits the game
        menus::StartMenu(app);
        Application::quitRequested = false;
        Back(app);
        EXPECT_EQ(ToastsSaying(BackKey::QUIT_TEXT), 1);
        EXPECT_FALSE(Application::quitRequested);
        app.StepSeconds(c.between);
        Back(app);
        EXPECT_EQ(Application::quitRequested, c.quits);
        if (!c.quits) EXPECT_GE(ToastsSaying(BackKey::QUIT_TEXT), 1); // asked again
        Application::quitRequested = false;
    }
}

// The menu's pages with their own way out keep it: the key presses it, and never arms the quit.
TEST(BackKey, MenuPagesLeaveByTheirOwnWayOut)
{
    struct Case {
        const char* page;
        const char* open; // the button that opens it
    };
    const Case cases[] = {
        {"SelectPanel", "TitlePanel/StartSelectButton"},
        {"WeaponGallery", "TitlePanel/GalleryButton"},
        {"EnergyPanel/PowerAdd", "EnergyPanel/PowerTag/add"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        TestApp app;
        app.ExpectQuit(); // the way out it tests quits the game
        menus::StartMenu(app);
        Application::quitRequested = false;
        menus::Press(c.open);
        app.StepSeconds(1.5);
        ASSERT_TRUE(menus::UI(c.page)->activeInHierarchy());
        Back(app);
        app.StepSeconds(1.5);
        EXPECT_FALSE(menus::UI(c.page)->activeInHierarchy());
        EXPECT_EQ(ToastsSaying(BackKey::QUIT_TEXT), 0);
        Back(app);
        Back(app);
        EXPECT_TRUE(Application::quitRequested); // then the title page asks and quits
        Application::quitRequested = false;
    }
}

} // namespace
