// Whole play flows through the real scenes and the real executable: scripted presses on the
// buttons a player would press, and what the run summary says at the end.
#include "tests/support/GameProcess.h"
#include "tests/support/TestApp.h"

#include "app/Autoplay.h"
#include "app/PressScript.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "game/combat/SlicerController.h"
#include "game/level/DataManager.h"
#include "game/level/Enemy.h"
#include "game/level/LevelManager.h"
#include "game/presentation/CameraController.h"
#include "game/shell/GameApp.h"
#include "game/shell/SceneTrigger.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using namespace engine;

namespace {

struct Flow {
    const char* name;
    std::string args;                    // besides --headless --summary --data-dir
    std::vector<std::string> expected;   // fragments of the summary line
    std::vector<std::string> unexpected; // fragments it must not hold
    std::vector<std::pair<const char*, int>> stored; // progress saved before the run
};

class PlayFlow : public ::testing::TestWithParam<Flow> {};

TEST_P(PlayFlow, EndsAsAPlayerWouldSeeIt)
{
    const Flow& f = GetParam();
    std::string dir = TestApp::MakeTempDir();
    if (!f.stored.empty()) {
        ASSERT_TRUE(PlayerPrefs::Open(dir));
        for (auto& [key, value] : f.stored) PlayerPrefs::SetInt(key, value);
        PlayerPrefs::Close();
    }
    GameRun r = RunGame("--headless --summary --seed 3 --data-dir " + dir + " " + f.args);
    std::string summary = r.LastLine();
    EXPECT_EQ(r.exitCode, 0) << summary;
    for (const auto& e : f.expected) EXPECT_NE(summary.find(e), std::string::npos) << e << " missing in " << summary;
    for (const auto& u : f.unexpected) EXPECT_EQ(summary.find(u), std::string::npos) << u << " found in " << summary;
    std::filesystem::remove_all(dir);
}

const std::string START = " --press /Canvas/MainUI/StartButton";
const std::string PAUSE = " --press /Canvas/HUD/TopBar/PauseButton";
const std::string RESUME = " --press /Canvas/PauseUI/PausePanel/ResumeButton";
const std::string WIN_HOME = " --press /Canvas/EndUI/WinObj/WinHomeButton";
const std::string AUTOPLAY = "--scene Game --mode 1 --start --autoplay --frames 20000 ";

INSTANTIATE_TEST_SUITE_P(
    Flows, PlayFlow,
    ::testing::Values(
        // Pressed in turn, each after a human pause: the run is paused behind the pause panel.
        Flow{"StartThenPause", "--scene Game --mode 1 --frames 400" + START + PAUSE,
             {"\"presses\":2", "\"scene\":\"Game\"", "\"timeScale\":0.1", "\"panel\":null", "\"levelActive\":true"}},
        Flow{"PauseThenResume", "--scene Game --mode 1 --frames 400" + START + PAUSE + RESUME,
             {"\"presses\":3", "\"timeScale\":1,", "\"panel\":null"}},
        // The top bar stays in front of the start overlay: before a level its round button goes
        // back to the menu.
        Flow{"PauseBeforeTheLevelGoesBackToTheMenu", "--scene Game --mode 1 --frames 400" + PAUSE,
             {"\"presses\":1", "\"scene\":\"Menu\"", "\"timeScale\":1,"}},
        // The back key: in a level, also on its start overlay, it opens the pause panel; on the
        // menu two presses within 2 s quit (the run ends long before its frames are up).
        Flow{"BackKeyInALevelPauses", "--scene Game --mode 1 --start --frames 400 --press key:Escape",
             {"\"presses\":1", "\"scene\":\"Game\"", "\"timeScale\":0.1", "\"levelActive\":true"}},
        Flow{"BackKeyOnTheStartOverlayPauses", "--scene Game --mode 1 --frames 400 --press key:Escape",
             {"\"presses\":1", "\"scene\":\"Game\"", "\"timeScale\":0.1"}},
        Flow{"BackKeyTwiceOnTheMenuQuits", "--scene Menu --frames 2000 --press key:Escape --press key:Escape",
             {"\"presses\":2", "\"scene\":\"Menu\""}, {"\"frames\":2000"}},
        // A button that never comes up is never pressed, and neither is any after it.
        Flow{"WaitsForTheButton", "--scene Game --mode 1 --frames 200 --press /Canvas/EndUI/LoseObj/RestartButton" + START,
             {"\"presses\":0", "\"levelActive\":false"}},
        // At the win panel autoplay would press continue: the script's button goes first, and
        // autoplay plays on from the level it starts.
        Flow{"ScriptBeforeAutoplay",
             "--scene Game --mode 1 --start --autoplay --levels 2 --frames 20000 --press /Canvas/EndUI/WinObj/DoubleRewardButton",
             {"\"presses\":1", "\"panel\":\"win\"", "\"levelsWon\":2,", "\"currentLevel\":3"}},
        // Win, home, then the start control plays the next level (autoplay presses start).
        Flow{"WinHomeStart", AUTOPLAY + "--levels 2" + WIN_HOME,
             {"\"presses\":1", "\"levelsWon\":2,", "\"currentLevel\":3", "\"coins\":70"}},
        // Infinite mode left alone: the monsters walk up and the run is lost within two minutes.
        Flow{"IdleInfiniteRunIsLost", "--scene Game --mode 2 --start --frames 7200",
             {"\"panel\":\"lose\"", "\"levelActive\":false", "\"timeScale\":0.1"}},
        // ... while a player who keeps cutting them down is still playing after two minutes.
        Flow{"CuttingInfiniteRunGoesOn", "--scene Game --mode 2 --start --autoplay --frames 7200",
             {"\"panel\":null", "\"levelActive\":true", "\"levelsLost\":0,"}, {"\"cuts\":0,"}},
        // Upgrade levels outside the tables still give a blade that cuts and kills.
        Flow{"UpgradeLevelsPastTheTables", AUTOPLAY + "--levels 1",
             {"\"levelsWon\":1,", "\"currentLevel\":2"}, {"\"cuts\":0,"},
             {{"WeaponDamageLevel", 99}, {"WeaponSizeLevel", 1000}}},
        Flow{"UpgradeLevelsBelowTheTables", AUTOPLAY + "--levels 1",
             {"\"levelsWon\":1,", "\"currentLevel\":2"}, {"\"cuts\":0,"},
             {{"WeaponDamageLevel", 0}, {"WeaponSizeLevel", -4}}},
        // Every level of both catalogues, one after the other from the first, is won by the
        // built-in player (losses are restarted; the hardest levels may cost it a try).
        Flow{"EveryLevelOfLevelModeIsWon", "--scene Game --mode 1 --start --autoplay --frames 60000 --levels 32",
             {"\"levelsWon\":32,", "\"currentLevel\":33,"}},
        Flow{"EveryLevelOfTheSecondSetIsWon", "--scene Game --mode 3 --start --autoplay --frames 40000 --levels 18",
             {"\"levelsWon\":18,", "\"currentLevel\":19,"}}),
    [](const ::testing::TestParamInfo<Flow>& i) { return std::string(i.param.name); });

} // namespace

namespace {

const char* WIN_HOME_PATH = "/Canvas/EndUI/WinObj/WinHomeButton";
const char* START_PATH = "/Canvas/MainUI/StartButton";

Options Game(int mode, std::vector<std::string> presses, bool start = true)
{
    Options o;
    o.scene = "Game";
    o.mode = mode;
    o.start = start;
    o.presses = std::move(presses);
    return o;
}

bool Shown(const Ref<GameObject>& go) { return go && go->activeInHierarchy(); }

void KillAllEnemies()
{
    for (GameObject* e : World::Get().FindGameObjectsWithTag("Enemy"))
        if (auto* enemy = e->GetComponent<Enemy>()) enemy->TakeDamage(1000.f);
}

int Presses(TestApp& app) { return app.application().Presses()->PressesMade(); }

// The main overlay is up and its start control can be pressed.
bool MainOverlayUp()
{
    GameObject* overlay = World::Get().Find("MainUI");
    auto* group = overlay ? overlay->GetComponent<CanvasGroup>() : nullptr;
    return group && group->alpha > 0.99f && PressScript::IsUp(PressScript::Resolve(START_PATH));
}

TEST(PlayFlowInScenes, WinThenHomeShowsTheMainOverlayAtNormalSpeedAndStartPlaysTheNextLevel)
{
    TestApp app(Game(1, {WIN_HOME_PATH, START_PATH}));
    app.Step(2);
    auto flow = LevelManager::Instance();
    auto shell = GameApp::Instance();
    ASSERT_TRUE(flow->isLevelActive);
    KillAllEnemies();
    ASSERT_TRUE(app.StepUntil([&] { return shell->IsWinPanelShown(); }, 600));
    ASSERT_TRUE(app.StepUntil([&] { return Presses(app) == 1; }, 600));
    // The overlay fades in; the scripted start comes half a second after it is up.
    ASSERT_TRUE(app.StepUntil(MainOverlayUp, 120));
    EXPECT_FALSE(Shown(shell->endUI));
    EXPECT_FLOAT_EQ(Time::timeScale, 1.f);
    EXPECT_FALSE(shell->IsGaming());
    ASSERT_TRUE(app.StepUntil([&] { return Presses(app) == 2; }, 600));
    app.Step(2);
    EXPECT_TRUE(flow->isLevelActive);
    EXPECT_EQ(flow->currentLevelIndex, 2);
    EXPECT_EQ(flow->currentLevel->name, "Level2");
    EXPECT_TRUE(shell->IsGaming());
    EXPECT_FLOAT_EQ(Time::timeScale, 1.f);
}

TEST(PlayFlowInScenes, PauseBehindTheLosePanelThenHomeThenStartReplaysTheLevel)
{
    TestApp app(Game(1, {"/Canvas/PauseUI/PausePanel/HomeButton", START_PATH}));
    app.Step(2);
    auto flow = LevelManager::Instance();
    auto shell = GameApp::Instance();
    flow->levelTimer = 0.01f; // the time limit runs out
    app.Step(2);
    ASSERT_TRUE(shell->IsLosePanelShown());
    app.pointer().PressKey(KeyCode::Escape); // the phone's back key pauses behind the panel
    app.Step(2);
    ASSERT_TRUE(shell->IsPausing());
    ASSERT_TRUE(app.StepUntil([&] { return Presses(app) == 1; }, 600));
    ASSERT_TRUE(app.StepUntil(MainOverlayUp, 120));
    EXPECT_FALSE(Shown(shell->endUI));
    EXPECT_FALSE(Shown(shell->pauseUI));
    EXPECT_FLOAT_EQ(Time::timeScale, 1.f);
    ASSERT_TRUE(app.StepUntil([&] { return Presses(app) == 2; }, 600));
    app.Step(2);
    EXPECT_TRUE(flow->isLevelActive);
    EXPECT_EQ(flow->currentLevelIndex, 1);
    // The pause is over: the next press of the pause control pauses.
    EXPECT_FALSE(shell->IsPausing());
    shell->TogglePause();
    EXPECT_TRUE(shell->IsPausing());
}

TEST(PlayFlowInScenes, LoseThenMenuThenPlayThenACutEndsAtNormalSpeed)
{
    TestApp app(Game(1, {"/Canvas/EndUI/LoseObj/LoseHomeButton", "/Canvas/TitlePanel/StartSelectButton",
                         "/Canvas/SelectPanel/LevelModeButton", START_PATH}));
    app.Step(2);
    LevelManager::Instance()->levelTimer = 0.01f;
    ASSERT_TRUE(app.StepUntil([&] { return Presses(app) == 1; }, 600));
    ASSERT_TRUE(app.StepUntil([] { return World::Get().ActiveScene()->buildIndex == 1; }, 600));
    EXPECT_FLOAT_EQ(Time::timeScale, 1.f); // the menu after a loss runs at normal speed
    ASSERT_TRUE(app.StepUntil([&] { return Presses(app) == 4; }, 3000));
    app.Step(2);
    auto flow = LevelManager::Instance();
    ASSERT_TRUE(flow && flow->isLevelActive);
    auto* rig = Camera::main()->GetComponent<CameraController>();
    ASSERT_NE(rig, nullptr);
    EXPECT_FLOAT_EQ(rig->originalTimeScale, 1.f);

    // A real cut through the real pointer path, with its slow motion.
    int cuts = SlicerController::totalCuts;
    Options bot;
    Autoplay player(bot, &app.pointer());
    World::Get().AddSystem(&player);
    bool cut = app.StepUntil([&] { return SlicerController::totalCuts > cuts; }, 1200);
    World::Get().RemoveSystem(&player);
    ASSERT_TRUE(cut);
    app.Step(45); // the slow motion lasts half a second of real time
    EXPECT_FLOAT_EQ(Time::timeScale, 1.f);
}

// After the last record of a catalogue the level number counts on and the levels repeat from the
// catalogue's loop start, each with its own time and reward.
TEST(PlayFlowInScenes, TheLevelAfterTheLastOneIsPlayedAndPaid)
{
    for (int mode : {1, 3}) {
        SCOPED_TRACE(mode);
        TestApp app(Game(mode, {}, false));
        app.Step();
        LevelDataSO* cat = LevelManager::Instance()->GetCurrentLevelDataSO();
        ASSERT_NE(cat, nullptr);
        int last = cat->GetLastIndex();
        ASSERT_GE(last, 2);
        ASSERT_TRUE(cat->GetLevelByIndex(last) && cat->GetLevelByIndex(cat->loopStart));
        // Copies: the restart below loads the catalogue anew.
        const LevelData lastRecord = *cat->GetLevelByIndex(last), loop = *cat->GetLevelByIndex(cat->loopStart);
        DataManager::Instance()->SetCurrentLevel(last);
        app.Restart(Game(mode, {"/Canvas/EndUI/WinObj/ContinueButton"}));
        app.Step(2);
        auto flow = LevelManager::Instance();
        auto shell = GameApp::Instance();
        ASSERT_TRUE(flow->isLevelActive);
        EXPECT_FLOAT_EQ(flow->levelTimer + 1.f / 60.f, lastRecord.time);
        KillAllEnemies();
        ASSERT_TRUE(app.StepUntil([&] { return shell->IsWinPanelShown() || shell->IsLosePanelShown(); }, 600));
        EXPECT_TRUE(shell->IsWinPanelShown());
        EXPECT_EQ(PlayerPrefs::GetInt("CurrentLevel"), last + 1);
        EXPECT_EQ(PlayerPrefs::GetInt("Coin"), lastRecord.reward);
        // Continue: the banner, then the next level.
        ASSERT_TRUE(app.StepUntil([&] { return !shell->IsWinPanelShown(); }, 600));
        ASSERT_TRUE(app.StepUntil([&] { return flow->isLevelActive; }, 600));
        EXPECT_EQ(flow->currentLevelIndex, last + 1);
        EXPECT_EQ(flow->currentLevel->name, loop.template_->Name());
        EXPECT_NEAR(flow->levelTimer, loop.time, 0.1f);
        KillAllEnemies();
        ASSERT_TRUE(app.StepUntil([&] { return shell->IsWinPanelShown(); }, 600));
        EXPECT_EQ(PlayerPrefs::GetInt("CurrentLevel"), last + 2);
        EXPECT_EQ(PlayerPrefs::GetInt("Coin"), lastRecord.reward + loop.reward);
    }
}

// A scene that cannot be loaded: its name in an error and the menu instead of an endless
// "加载中...".
TEST(PlayFlowInScenes, AGameSceneThatCannotBeLoadedSendsThePlayerBackToTheMenu)
{
    struct Case {
        const char* name;
        const char* gameFile; // null: the file is missing
    };
    for (Case c : {Case{"Missing", nullptr}, Case{"Broken", "{\"objects\": ["}}) {
        SCOPED_TRACE(c.name);
        std::string assets = TestApp::MakeTempDir();
        std::filesystem::copy(std::string(DARTSLICE_SOURCE_DIR) + "/assets", assets,
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
        std::filesystem::remove(assets + "/Scenes/Game.json");
        if (c.gameFile) std::ofstream(assets + "/Scenes/Game.json") << c.gameFile;
        {
            Options o;
            o.scene = "Menu";
            o.assetsDir = assets;
            TestApp app(o);
            app.Step(2);
            SceneTrigger::GotoTargetSceneSync(3);
            app.Step(2);
            ASSERT_EQ(World::Get().ActiveScene()->name, "LoadingScene");
            EXPECT_TRUE(app.StepUntil([] { return World::Get().ActiveScene()->buildIndex == 1; }, 300));
            EXPECT_TRUE(app.log().Contains(LogLevel::Error, "scene 3 (\"Scenes/Game\") cannot be loaded; back to the menu"));
        }
        std::filesystem::remove_all(assets);
    }
}

// Ctrl-C or a stop request ends every kind of run the way a window's close does.
TEST(PlayFlowProcess, SigtermAndSigintEndTheRunWithTheSummaryAndExitStatusZero)
{
    struct Case {
        const char* kind;
        int signal;
    };
    for (Case c : {Case{"--headless", SIGTERM}, Case{"--headless", SIGINT}, Case{"--offscreen", SIGTERM}}) {
        SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(c.signal));
        std::string dir = TestApp::MakeTempDir();
        RunningGame game(std::string(c.kind) + " --scene Game --mode 1 --start --summary --data-dir " + dir);
        ASSERT_TRUE(game.WaitFor("关卡模式")) << game.Output();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        GameRun r = game.Stop(c.signal);
        EXPECT_EQ(r.exitCode, 0) << r.out;
        EXPECT_NE(r.out.find(c.signal == SIGINT ? "Stopping on SIGINT" : "Stopping on SIGTERM"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("{\"frames\":"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("\"scene\":\"Game\""), std::string::npos) << r.out;
        EXPECT_FALSE(std::filesystem::exists(dir + "/prefs.db-journal")); // the store was closed
        std::filesystem::remove_all(dir);
    }
}

} // namespace
