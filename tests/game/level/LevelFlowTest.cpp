// The level loop on the real game scene and the real catalogue, headless.
#include "tests/support/TestApp.h"

#include "engine/content/Instantiate.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/combat/RagdollBalanceController.h"
#include "game/level/DataManager.h"
#include "game/level/Level.h"
#include "game/level/LevelManager.h"
#include "game/level/RangedEnemy.h"
#include "game/prompts/HUDWnd.h"
#include "game/shell/GameApp.h"

#include <functional>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

using namespace engine;

namespace {

Options GameScene(int mode = 1, double fixedDt = 1.0 / 60)
{
    Options o;
    o.scene = "Game";
    o.mode = mode;
    o.fixedDt = fixedDt;
    return o;
}

bool Shown(const Ref<GameObject>& go) { return go && go->activeInHierarchy(); }

void KillAllEnemies()
{
    for (GameObject* e : World::Get().FindGameObjectsWithTag("Enemy"))
        if (auto* enemy = e->GetComponent<Enemy>()) enemy->TakeDamage(1000.f);
}

struct LevelFlow : ::testing::Test {
    void Start(Options o = GameScene())
    {
        app = std::make_unique<TestApp>(o);
        app->Step(); // every component has started
        flow = LevelManager::Instance().Get();
        shell = GameApp::Instance().Get();
        ASSERT_NE(flow, nullptr);
        ASSERT_NE(shell, nullptr);
    }
    std::unique_ptr<TestApp> app;
    LevelManager* flow = nullptr;
    GameApp* shell = nullptr;
};

TEST_F(LevelFlow, WinPaysAfterTwoSecondsAdvancesAndSaves)
{
    Start();
    flow->StartLevel(true);
    ASSERT_TRUE(flow->isLevelActive);
    EXPECT_TRUE(shell->IsGaming());
    app->Step();
    KillAllEnemies();
    app->Step();
    EXPECT_TRUE(flow->isCompleting);
    int reward = flow->GetCurrentLevelDataSO()->GetLevelByIndex(1)->reward;
    app->StepSeconds(1.9);
    EXPECT_EQ(DataManager::Instance()->Coin(), 0);
    app->StepSeconds(0.15);
    EXPECT_EQ(DataManager::Instance()->Coin(), reward);
    EXPECT_EQ(PlayerPrefs::GetInt("CurrentLevel"), 2);
    EXPECT_EQ(flow->currentLevelIndex, 2);
    EXPECT_TRUE(Shown(shell->winObj));
    EXPECT_FALSE(Shown(shell->loseObj));
    EXPECT_FLOAT_EQ(Time::timeScale, 0.1f);
    EXPECT_FALSE(shell->IsGaming());
    EXPECT_EQ(shell->levelText->text, "1"); // the won level, until the next one starts

    // The time limit stopped with the win: waiting on the win panel never turns it into a loss,
    // not even with the remaining time nearly gone.
    flow->levelTimer = 0.01f;
    app->StepSeconds(1);
    EXPECT_TRUE(Shown(shell->winObj));
    EXPECT_FALSE(Shown(shell->loseObj));
    EXPECT_TRUE(flow->isLevelActive);

    // The saved level is there after a restart of the game.
    app->Restart(GameScene());
    app->Step();
    EXPECT_EQ(DataManager::Instance()->GetCurrentLevel(), 2);
    EXPECT_EQ(DataManager::Instance()->Coin(), reward);
}

// The limit is the player's time to throw: it stands still behind the pause panel and a prompt
// (the scene behind the pause panel moving on at a tenth of its speed), and runs on where it was
// once they are gone.
TEST_F(LevelFlow, TheLimitStandsStillWhileThePlayerCannotThrow)
{
    Start(GameScene(1, 0.25));
    struct Case {
        const char* what;
        std::function<void()> open, close;
        float timeScale; // behind it
    };
    const Case cases[] = {
        {"pause panel", [&] { shell->TogglePause(); }, [&] { shell->TogglePause(); }, 0.1f},
        {"500-coin prompt", [&] { shell->AddCoin(); },
         [&] {
             for (auto* w : World::Get().FindObjectsOfType<HUDWnd>()) w->CloseWnd();
             app->Step(20); // the fade-out
         },
         1.f},
        {"double-slicer prompt", [&] { shell->ToggleDoubleSlicer(); },
         [&] {
             for (auto* w : World::Get().FindObjectsOfType<HUDWnd>()) w->CloseWnd();
             app->Step(20);
         },
         1.f},
    };
    flow->StartLevel(true);
    app->Step();
    World::Get().FindWithTag("Player")->transform()->SetPosition({0.f, 1.2f, -1000.f}); // nothing reaches it
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(flow->isLevelActive);
        app->Step();
        EXPECT_TRUE(flow->isClockCounting());
        float before = flow->GetRemainingTime();
        c.open();
        app->Step();
        EXPECT_FALSE(flow->isClockCounting());
        EXPECT_FLOAT_EQ(Time::timeScale, c.timeScale);
        // Far longer than the limit in real time, and more than the limit in scaled time behind
        // the prompts.
        app->Step(int(flow->timeLimit() * 12 / 0.25f));
        EXPECT_TRUE(flow->isLevelActive);
        EXPECT_FLOAT_EQ(flow->GetRemainingTime(), before);
        c.close();
        EXPECT_FLOAT_EQ(Time::timeScale, 1.f);
        // It runs on from there (a prompt's fade-out counts: throwing is open again).
        float after = flow->GetRemainingTime();
        EXPECT_LE(after, before);
        app->StepSeconds(1);
        EXPECT_TRUE(flow->isClockCounting());
        EXPECT_NEAR(flow->GetRemainingTime(), after - 1.f, 0.3f);
    }
    // With nothing in the way the limit runs out as long as it is.
    float left = flow->GetRemainingTime();
    app->StepSeconds(left - 0.5);
    EXPECT_TRUE(flow->isLevelActive);
    app->StepSeconds(1);
    EXPECT_FALSE(flow->isLevelActive);
    EXPECT_TRUE(Shown(shell->loseObj));
    EXPECT_EQ(flow->loseReason(), LoseReason::Time);
    EXPECT_FLOAT_EQ(flow->endTimeLeft(), 0.f);
    EXPECT_TRUE(shell->IsGaming()); // the thrower keeps working behind the lose panel
}

TEST_F(LevelFlow, EndScreenGuards)
{
    Start();
    flow->StartLevel(true);
    app->Step();
    flow->FailLevel();
    ASSERT_TRUE(Shown(shell->loseObj));
    int level = flow->currentLevelIndex;
    flow->Continue();
    flow->DoubleReward();
    EXPECT_TRUE(Shown(shell->loseObj)); // neither acts without an active run
    flow->StartLevel(false);            // still the lose panel's state: a new start is allowed
    EXPECT_TRUE(flow->isLevelActive);
    flow->StartLevel(false); // while active: nothing
    flow->RestartLevel();
    EXPECT_FALSE(flow->isLevelActive);
    EXPECT_FALSE(Shown(shell->endUI));
    EXPECT_TRUE(Shown(shell->levelUI)); // the banner of the same level
    app->StepSeconds(3.05);
    EXPECT_TRUE(flow->isLevelActive);
    EXPECT_EQ(flow->currentLevelIndex, level);
}

// The number the banner shows, read from left to right off the digit images that are up ("?" for
// a picture that is no digit), and whether those images stand apart, left to right, centred and
// inside their group.
struct BannerReading {
    std::string digits;
    bool laidOut = true;
};

BannerReading ReadBanner(GameApp* shell)
{
    std::vector<Image*> images;
    for (const auto& group : {shell->singleObj, shell->doubleObj, shell->multiObj}) {
        if (!Shown(group)) continue;
        for (Transform* child : group->transform()->Children())
            if (child->gameObject()->activeSelf())
                if (auto* img = child->gameObject()->GetComponent<Image>()) images.push_back(img);
    }
    BannerReading r;
    float sum = 0, last = -1e9f;
    for (Image* img : images) {
        auto it = std::find(shell->numberSprites.begin(), shell->numberSprites.end(), img->sprite);
        r.digits += it == shell->numberSprites.end() ? '?' : char('0' + (it - shell->numberSprites.begin()));
        auto* rt = img->GetComponent<RectTransform>();
        float x = rt->anchoredPosition.x;
        if (x <= last) r.laidOut = false;
        // Inside the width of its group.
        auto* group = img->transform()->GetParent()->gameObject()->GetComponent<RectTransform>();
        float half = rt->sizeDelta.x * img->transform()->GetLocalScale().x * 0.5f;
        if (std::abs(x) + half > group->sizeDelta.x * 0.5f + 1.f) r.laidOut = false;
        last = x;
        sum += x;
    }
    if (images.empty() || std::abs(sum / float(images.size())) > 1.f) r.laidOut = false;
    return r;
}

TEST_F(LevelFlow, BannerLastsThreeSecondsAndShowsTheWholeNumber)
{
    Start();
    for (int level : {1, 9, 10, 99, 100, 12345, 7, 23, 105, 99999, 1000000, 321}) {
        SCOPED_TRACE(level);
        shell->NextLevel(level);
        EXPECT_TRUE(Shown(shell->levelUI));
        // Exactly one group of digits is up.
        EXPECT_EQ(int(Shown(shell->singleObj)) + int(Shown(shell->doubleObj)) + int(Shown(shell->multiObj)), 1);
        BannerReading r = ReadBanner(shell);
        EXPECT_EQ(r.digits, std::to_string(level));
        EXPECT_TRUE(r.laidOut);
        app->StepSeconds(2.95);
        EXPECT_TRUE(Shown(shell->levelUI));
        app->StepSeconds(0.1);
        EXPECT_FALSE(Shown(shell->levelUI));
        EXPECT_TRUE(shell->IsGaming());
        flow->isLevelActive = false;
    }
}

TEST_F(LevelFlow, PauseDuringCompletionDelayDoesNothingAndOnTheWinScreenLeavesTheScene)
{
    Start();
    flow->StartLevel(true);
    app->Step();
    KillAllEnemies();
    app->Step();
    shell->TogglePause();
    EXPECT_FALSE(shell->IsPausing());
    app->StepSeconds(2.1);
    ASSERT_TRUE(Shown(shell->winObj));
    shell->TogglePause(); // not gaming: back to the menu scene, through the loading scene
    app->Step();
    EXPECT_EQ(World::Get().ActiveScene()->name, "LoadingScene");
    EXPECT_TRUE(app->StepUntil([] { return World::Get().ActiveScene()->buildIndex == 1; }, 300));
}

TEST_F(LevelFlow, InfiniteModeHasNoBannerNoTimeLimitAndSpawns)
{
    Start(GameScene(2));
    EXPECT_EQ(shell->levelText->text, "∞");
    EXPECT_FALSE(shell->doubleSlicerButton->gameObject()->activeSelf());
    flow->StartLevel(true);
    app->Step();
    EXPECT_FALSE(flow->isTimerRunning);
    EXPECT_EQ(flow->activeMonsters.size(), 1u); // the first spawn is immediate
    // Monsters walk at the player: far back, none reaches it in these seconds. Where each one
    // appears is looked at in the frame it appears.
    World::Get().FindWithTag("Player")->transform()->SetPosition({0.f, 1.2f, -1000.f});
    auto inSpawnArea = [](GameObject* m) {
        Vector3 p = m->transform()->GetPosition();
        EXPECT_GE(p.x, -5.f);
        EXPECT_LE(p.x, 5.f);
        EXPECT_FLOAT_EQ(p.y, 1.f);
        EXPECT_GE(p.z, 0.f);
        EXPECT_LE(p.z, 20.f);
    };
    inSpawnArea(flow->activeMonsters.back().Get());
    size_t seen = 1;
    double end = World::Get().ScaledClock() + 10.05;
    while (World::Get().ScaledClock() < end) {
        app->Step();
        if (flow->activeMonsters.size() > seen) inSpawnArea(flow->activeMonsters.back().Get());
        seen = flow->activeMonsters.size();
    }
    EXPECT_EQ(flow->activeMonsters.size(), 3u);
    flow->FailLevel();
    app->Step();
    EXPECT_TRUE(flow->activeMonsters.empty());
    EXPECT_TRUE(World::Get().FindGameObjectsWithTag("Enemy").empty());
    flow->RestartLevel(); // a new infinite run at once, without a banner
    EXPECT_TRUE(flow->isLevelActive);
    EXPECT_FALSE(Shown(shell->levelUI));
}

TEST_F(LevelFlow, SecondLevelSetAdvancesTheSameSavedNumber)
{
    Start(GameScene(3));
    EXPECT_EQ(flow->GetCurrentLevelDataSO(), flow->shanHaiLevelDataSO.get());
    flow->StartLevel(true);
    app->Step();
    KillAllEnemies();
    app->StepSeconds(2.1);
    EXPECT_EQ(PlayerPrefs::GetInt("CurrentLevel"), 2);
}

TEST_F(LevelFlow, NoRecordShowsTheLosePanelAndNextLevelChecksTheUnlock)
{
    Start();
    // Past the end of the catalogue the levels repeat; only an empty catalogue has no record.
    flow->normalLevelDataSO = std::make_shared<LevelDataSO>();
    flow->currentLevelIndex = 1;
    flow->StartLevel(false);
    EXPECT_TRUE(app->log().Contains(LogLevel::Warning, "No more levels available!"));
    EXPECT_FALSE(flow->isLevelActive);
    EXPECT_TRUE(Shown(shell->loseObj));

    LevelDataSO* cat = flow->normalLevelDataSO.get();
    EXPECT_TRUE(cat->IsLevelUnlocked(1));
    DataManager::Instance()->SetCurrentLevel(4);
    EXPECT_TRUE(cat->IsLevelUnlocked(5));
    DataManager::Instance()->SetCurrentLevel(3);
    EXPECT_FALSE(cat->IsLevelUnlocked(5));
    flow->currentLevelIndex = 7;
    flow->NextLevel();
    EXPECT_TRUE(app->log().Contains(LogLevel::Warning, "Next level is not unlocked yet!"));
}

// What a level asks of the player: its figures by kind, and its time.
struct Demand {
    int figures = 0, tanks = 0, imps = 0, strawMen = 0;
    float time = 0.f;
};

Demand DemandOf(const LevelData& record)
{
    Demand d;
    d.time = record.time;
    GameObject* level = Instantiate(record.template_, nullptr, "a level under test");
    if (!level) return d;
    for (Enemy* e : level->GetComponentsInChildren<Enemy>(true)) {
        ++d.figures;
        d.tanks += dynamic_cast<TankEnemy*>(e) != nullptr;
        d.imps += dynamic_cast<RangedEnemy*>(e) != nullptr;
        d.strawMen += e->GetComponent<RagdollBalanceController>() != nullptr;
    }
    World::Get().DestroyImmediate(level);
    return d;
}

// Level mode holds at least 30 levels, the second set at least 15, numbered from 1 without a gap;
// towards the end there are more figures of every hard kind and less time for each (that every one of
// them can be won is the autoplay runs' part).
TEST_F(LevelFlow, TheCataloguesHoldTheirLevelsAndGrowHarderTowardsTheEnd)
{
    Start();
    struct Case {
        int mode;
        int atLeast;
    };
    for (Case c : {Case{1, 30}, Case{3, 15}}) {
        SCOPED_TRACE(c.mode);
        flow->gameMode = c.mode;
        LevelDataSO* cat = flow->GetCurrentLevelDataSO();
        ASSERT_NE(cat, nullptr);
        int last = cat->GetLastIndex();
        EXPECT_GE(last, c.atLeast);
        EXPECT_EQ(cat->GetTotalLevels(), last);
        for (int i = 1; i <= last; ++i) ASSERT_NE(cat->GetLevelByIndex(i), nullptr) << "level " << i;
        Demand first = DemandOf(*cat->GetLevelByIndex(1)), middle = DemandOf(*cat->GetLevelByIndex(last / 2)),
               end = DemandOf(*cat->GetLevelByIndex(last));
        EXPECT_LT(first.figures, end.figures);
        EXPECT_LT(middle.figures, end.figures);
        EXPECT_LE(middle.tanks, end.tanks);
        EXPECT_LE(middle.imps, end.imps);
        EXPECT_LE(middle.strawMen, end.strawMen);
        // The limits follow what a level asks (more figures, more time), but a person has less
        // time to spare at the end: less time in all, and far less for each figure.
        EXPECT_LT(end.time, first.time);
        EXPECT_LT(end.time / float(end.figures), first.time / float(first.figures) / 2.f);
        EXPECT_TRUE(cat->GetLevelByIndex(cat->loopStart)) << "the repetition starts at a level of the catalogue";
    }
    EXPECT_FALSE(app->log().Contains(LogLevel::Warning, "levels["));
}

// What stands where in a level: each figure and prop by name, at its place to a tenth of a unit.
std::vector<std::string> LayoutOf(const LevelData& record)
{
    std::vector<std::string> layout;
    GameObject* level = Instantiate(record.template_, nullptr, "a level under test");
    if (!level) return layout;
    for (int i = 0; Transform* t = level->transform()->GetChild(i); ++i) {
        Vector3 p = t->GetLocalPosition();
        char at[64];
        std::snprintf(at, sizeof at, "@%.1f,%.1f,%.1f", double(p.x), double(p.y), double(p.z));
        layout.push_back(t->gameObject()->name + at);
    }
    World::Get().DestroyImmediate(level);
    std::sort(layout.begin(), layout.end());
    return layout;
}

// Every level of a set is a scene of its own: no two of them put the same figures in the same places.
TEST_F(LevelFlow, NoTwoLevelsOfACatalogueAreAlike)
{
    Start();
    for (int mode : {1, 3}) {
        SCOPED_TRACE(mode);
        flow->gameMode = mode;
        LevelDataSO* cat = flow->GetCurrentLevelDataSO();
        ASSERT_NE(cat, nullptr);
        std::map<std::vector<std::string>, int> seen;
        for (int i = 1; i <= cat->GetLastIndex(); ++i) {
            const LevelData* record = cat->GetLevelByIndex(i);
            ASSERT_NE(record, nullptr) << "level " << i;
            std::vector<std::string> layout = LayoutOf(*record);
            EXPECT_FALSE(layout.empty()) << "level " << i;
            auto [at, added] = seen.emplace(layout, i);
            EXPECT_TRUE(added) << "level " << i << " is laid out as level " << at->second;
        }
    }
}

} // namespace

namespace {

TEST_F(LevelFlow, TheArenaHoldsWhatFallsOnItAndTheTrashTakesWhatFallsOff)
{
    Start();
    auto drop = [](Vector3 at) {
        GameObject* box = GameObject::Create("box");
        box->transform()->SetPosition(at);
        box->AddComponent<Rigidbody>();
        box->AddComponent<BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
        return Ref<GameObject>(box);
    };
    Ref<GameObject> onGround = drop({3, 2, 15});
    Ref<GameObject> offEdge = drop({30, 2, 15});
    app->StepSeconds(4);
    ASSERT_TRUE(onGround);
    EXPECT_NEAR(onGround->transform()->GetPosition().y, 0.25f, 0.05f);
    EXPECT_FALSE(offEdge);
}

} // namespace

namespace {

// One win, one durable save: the reward is never on disk without the advanced level (a kill
// between two commits would have paid the level again on replay).
TEST_F(LevelFlow, AWinSavesTheRewardAndTheNextLevelInOneCommit)
{
    Start();
    flow->StartLevel(true);
    app->Step();
    int paid = 0;
    int coinBefore = CommittedInt("Coin"), levelBefore = CommittedInt("CurrentLevel");
    DataManager::Instance()->OnCoinChanged.AddLambda(DataManager::Instance().Get(), [&](int coin) {
        ++paid;
        EXPECT_EQ(coin, 30);
        EXPECT_EQ(CommittedInt("Coin"), coinBefore);
        EXPECT_EQ(CommittedInt("CurrentLevel"), levelBefore);
    });
    KillAllEnemies();
    app->StepSeconds(2.1);
    ASSERT_TRUE(Shown(shell->winObj));
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(CommittedInt("Coin"), 30);
    EXPECT_EQ(CommittedInt("CurrentLevel"), 2);
}

} // namespace

namespace {

// A long infinite run: the root a monster was spawned in goes once its figure has died and its
// cut pieces are gone, so the level holds about as many objects after forty deaths as after ten.
TEST_F(LevelFlow, AnInfiniteRunKeepsNoRootsOfDeadMonsters)
{
    Start(GameScene(2, 1.0 / 20));
    flow->StartLevel(true);
    World::Get().FindWithTag("Player")->transform()->SetPosition({0.f, 1.2f, -1000.f});
    size_t early = 0;
    for (int wave = 0; wave < 40; ++wave) {
        if (wave == 10) early = flow->currentLevel->transform()->ChildCount();
        app->Step();
        KillAllEnemies();
        app->StepSeconds(flow->monsterSpawnInterval);
    }
    ASSERT_TRUE(flow->isLevelActive);
    EXPECT_LE(flow->currentLevel->transform()->ChildCount(), early + size_t(flow->maxMonstersOnScreen));
    flow->FailLevel();
    app->Step();
    EXPECT_TRUE(flow->spentMonsters.empty());
}

} // namespace
