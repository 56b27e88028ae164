// A level in the real game scene is decided fairly: it is won only when none of its enemies is
// alive, whatever one cut takes with it, and the first of the win and the loss decides the run.
#include "tests/support/TestApp.h"
#include "tests/support/AdChain.h"
#include "tests/support/TestBlade.h"

#include "engine/android/backend/StandInVideoScreen.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/backend/NullAudioBackend.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Resources.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "game/combat/SlicerController.h"
#include "game/level/DataManager.h"
#include "game/level/Level.h"
#include "game/level/LevelManager.h"
#include "game/prompts/HUDMgr.h"
#include "game/prompts/HUDWnd.h"
#include "game/publishing/ads/AdMgr.h"
#include "game/shell/GameApp.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace engine;

namespace {

bool Shown(const Ref<GameObject>& go) { return go && go->activeInHierarchy(); }

struct FairPlay : ::testing::Test {
    void Play(int level = 1)
    {
        Options o;
        o.scene = "Game";
        o.mode = 1;
        app.reset(); // one engine at a time
        app = std::make_unique<TestApp>(o);
        app->Step();
        DataManager::Instance()->SetCurrentLevel(level);
        flow = LevelManager::Instance().Get();
        shell = GameApp::Instance().Get();
        flow->currentLevelIndex = level;
        flow->StartLevel(true);
        ASSERT_TRUE(flow->isLevelActive);
        app->Step();
        level_ = flow->currentLevel->GetComponent<Level>();
        ASSERT_NE(level_, nullptr);
    }
    GameObject* Player() const { return World::Get().FindWithTag("Player"); }
    // A figure of the melee kind added to the running level at `at`, listed after the others.
    Enemy* AddFigure(Vector3 at)
    {
        GameObject* go = Instantiate(Resources::Load<Template>("Enemies/Melee"), at, Quaternion::Euler(0, 180, 0),
                                     flow->currentLevel->transform());
        auto* e = go->GetComponent<Enemy>();
        level_->AddEnemy(e);
        return e;
    }
    std::unique_ptr<TestApp> app;
    LevelManager* flow = nullptr;
    GameApp* shell = nullptr;
    Level* level_ = nullptr;
};

void KillAll(Level* level)
{
    std::vector<Ref<Enemy>> listed = level->enemies;
    for (auto& e : listed)
        if (Enemy* p = e.Get()) p->TakeDamage(1e6f);
}

// One blade's box holds the level's first listed figure and a second one; whichever of the two the
// blade damages, both are cut. Every figure the cut takes dies through its death events, and the
// level is won only once none is left alive.
TEST_F(FairPlay, AMultiEnemyCutWinsOnlyWhenNoEnemyIsLeftAlive)
{
    struct Case {
        const char* what;
        bool survivorAway; // a third figure stands outside the box
        float health;      // of the two in the box
        int deaths;        // from the cut
        bool won;          // by the cut
    };
    const Case cases[] = {
        {"the cut takes every figure of the level", false, 5.f, 2, true},
        {"a figure outside the box survives", true, 5.f, 2, false},
        {"the figure the blade hits survives: it sticks and nothing is cut", false, 1000.f, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Play();
        Player()->transform()->SetPosition({0.f, 1.2f, -1000.f}); // nothing reaches it meanwhile
        ASSERT_EQ(level_->enemies.size(), 1u);
        Enemy* first = level_->enemies.front().Get();
        Vector3 p = first->transform()->GetPosition();
        first->transform()->SetPosition({-0.6f, p.y, p.z});
        Enemy* second = AddFigure({0.6f, p.y, p.z});
        if (c.survivorAway) AddFigure({0.f, p.y, p.z + 12.f}); // a figure outside the box survives
        app->Step();
        first->currentHealth = second->currentHealth = c.health;
        int deaths = 0;
        for (Enemy* e : {first, second}) e->OnEnemyDeath.AddLambda(flow, [&](Enemy*) { ++deaths; });
        Ref<Enemy> firstRef = first, secondRef = second;

        SlicerController* blade = MakeTestBlade({0.f, p.y + 0.1f, p.z});
        app->Step(2);
        EXPECT_TRUE(blade->hasSliced);
        EXPECT_EQ(deaths, c.deaths);
        EXPECT_EQ(bool(firstRef), c.deaths == 0);
        EXPECT_EQ(bool(secondRef), c.deaths == 0);
        EXPECT_EQ(flow->isCompleting, c.won);
        // Well past the level's periodic check and the completion delay.
        app->StepSeconds(2.5);
        EXPECT_EQ(Shown(shell->winObj), c.won);
        EXPECT_EQ(level_->isLevelCompleted, c.won);
        if (c.won) continue;
        EXPECT_TRUE(flow->isLevelActive);
        EXPECT_FALSE(flow->isCompleting);
        // The last one alive decides.
        KillAll(level_);
        app->StepSeconds(2.1);
        EXPECT_TRUE(Shown(shell->winObj));
    }
}

// An enemy taken away without dying (a trash bin) no longer holds the level back, wherever it
// stands in the list; the live ones still do.
TEST_F(FairPlay, AVanishedEnemyNeverWinsTheLevelWhileAnotherLives)
{
    for (bool firstVanishes : {true, false}) {
        SCOPED_TRACE(firstVanishes ? "the first listed vanishes" : "the second listed vanishes");
        Play();
        Player()->transform()->SetPosition({0.f, 1.2f, -1000.f});
        Enemy* first = level_->enemies.front().Get();
        Vector3 p = first->transform()->GetPosition();
        Enemy* second = AddFigure({2.f, p.y, p.z});
        World::Get().Destroy((firstVanishes ? first : second)->gameObject());
        app->StepSeconds(1.2);
        EXPECT_FALSE(level_->isLevelCompleted);
        EXPECT_EQ(level_->enemies.size(), 1u);
        KillAll(level_);
        app->Step();
        EXPECT_TRUE(flow->isCompleting);
    }
}

// A fireball that lands and the kill that clears the level in the same moment: whichever comes
// first decides, the other is ignored, and no panel comes up over the level played next.
TEST_F(FairPlay, TheFirstOfTheWinAndTheLossDecidesTheRun)
{
    struct Case {
        const char* what;
        bool killFirst;
    };
    for (Case c : {Case{"the kill, then the fireball during the completion delay", true},
                   Case{"the fireball, then the kill behind the lose panel", false}}) {
        SCOPED_TRACE(c.what);
        Play();
        int coins = DataManager::Instance()->Coin();
        int reward = flow->GetCurrentLevelDataSO()->GetLevelByIndex(1)->reward;
        auto fireball = [&] {
            Instantiate(Resources::Load<Template>("Enemies/Fireball"), Player()->transform()->GetPosition(), Quaternion::identity());
        };
        if (c.killFirst) {
            KillAll(level_);
            fireball();
        } else {
            fireball();
            app->Step(2);
            ASSERT_TRUE(Shown(shell->loseObj));
            KillAll(level_);
        }
        bool sawLose = false, sawWin = false;
        for (int i = 0; i < 60 * 4; ++i) {
            app->Step();
            sawLose |= Shown(shell->loseObj);
            sawWin |= Shown(shell->winObj);
        }
        EXPECT_EQ(sawWin, c.killFirst);
        EXPECT_EQ(sawLose, !c.killFirst);
        EXPECT_EQ(DataManager::Instance()->Coin(), coins + (c.killFirst ? reward : 0));
        EXPECT_EQ(DataManager::Instance()->GetCurrentLevel(), c.killFirst ? 2 : 1);
        EXPECT_EQ(flow->loseReason(), c.killFirst ? LoseReason::None : LoseReason::Fireball);
        int next = c.killFirst ? 2 : 1;
        // The panel's way on works, and the level after it is played with no panel over it.
        if (c.killFirst) flow->Continue();
        else flow->RestartLevel();
        EXPECT_FALSE(Shown(shell->endUI));
        EXPECT_TRUE(Shown(shell->levelUI));
        app->StepSeconds(3.05);
        ASSERT_TRUE(flow->isLevelActive);
        EXPECT_EQ(flow->currentLevelIndex, next);
        EXPECT_EQ(shell->levelText->text, std::to_string(next));
        Player()->transform()->SetPosition({0.f, 1.2f, -1000.f});
        for (int i = 0; i < 60 * 5; ++i) {
            app->Step();
            ASSERT_FALSE(Shown(shell->endUI)) << "frame " << i << " of the next level";
        }
    }
}

// A store from an older or damaged installation holds a level below 1: the game plays and shows
// level 1 (upgrade tracks at their first level, priced as such), warns once per key, and writes
// nothing back until the player's next change saves the progress.
TEST(StoredLevels, ALevelBelowOneIsPlayedAndShownAsOneAndLeftStoredUntilThePlayerActs)
{
    for (int stored : {0, -5}) {
        SCOPED_TRACE(stored);
        TestApp app;
        PlayerPrefs::SetInt(DataManager::CURRENT_LEVEL_KEY, stored);
        PlayerPrefs::SetInt(DataManager::WEAPON_DAMAGE_LEVEL_KEY, stored);
        PlayerPrefs::SetInt(DataManager::WEAPON_SIZE_LEVEL_KEY, stored);
        PlayerPrefs::Save();
        auto label = [](const std::string& path) {
            Transform* t = World::Get().Find("Canvas")->transform()->Find(path);
            auto* text = t ? t->gameObject()->GetComponent<Text>() : nullptr;
            return text ? text->text : "<no label>";
        };

        SceneManager::LoadScene("Menu");
        app.Step(2);
        for (const char* track : {"DamageUpgrade", "SizeUpgrade"}) {
            std::string b = std::string("TitlePanel/UpgradeArea/") + track;
            EXPECT_EQ(label(b + "/LevelText"), "Lv.1") << track;
            EXPECT_EQ(label(b + "/Cost/CostText"), "100") << track; // the price of leaving level 1
        }

        SceneManager::LoadScene("Game");
        app.Step(2);
        auto* flow = LevelManager::Instance().Get();
        auto* shell = GameApp::Instance().Get();
        ASSERT_NE(flow, nullptr);
        EXPECT_EQ(shell->levelText->text, "1");
        flow->StartLevel(true);
        ASSERT_TRUE(flow->isLevelActive) << "the start control plays level 1";
        EXPECT_EQ(flow->currentLevelIndex, 1);
        EXPECT_FALSE(app.log().Contains(LogLevel::Warning, "No more levels available!"));
        for (const char* key : {DataManager::CURRENT_LEVEL_KEY, DataManager::WEAPON_DAMAGE_LEVEL_KEY,
                                DataManager::WEAPON_SIZE_LEVEL_KEY}) {
            int warnings = 0;
            for (auto& e : app.log().Entries())
                warnings += e.level == LogLevel::Warning && e.text.find(std::string("stored ") + key + " ") != std::string::npos;
            EXPECT_EQ(warnings, 1) << key << ": one warning for the whole run, menu and game scene";
            EXPECT_EQ(CommittedInt(key), stored) << key << ": nothing written back yet";
        }

        // The player's first win saves the progress as it is played.
        app.Step();
        for (GameObject* e : World::Get().FindGameObjectsWithTag("Enemy"))
            if (auto* enemy = e->GetComponent<Enemy>()) enemy->TakeDamage(1e6f);
        app.StepSeconds(2.2);
        EXPECT_TRUE(Shown(shell->winObj));
        EXPECT_EQ(CommittedInt(DataManager::CURRENT_LEVEL_KEY), 2);
        EXPECT_EQ(CommittedInt(DataManager::WEAPON_DAMAGE_LEVEL_KEY), 1);
        EXPECT_EQ(shell->levelText->text, "1"); // the won level, until the next one starts
    }
}

// A rewarded video covers the game as the channel's video covers a phone's app: the game is in the
// background meanwhile (its time, the level's limit, the figures and its sounds stand still) and
// goes on from where it was when the video ends. The win panel holds the limit as well.
TEST_F(FairPlay, UnderAVideoAndOnTheWinPanelTheLevelStandsStill)
{
    Play();
    // A channel build whose video is the stand-in screen, five seconds long.
    ads::StartChannelBuildWithPeer(R"({"channel": 1, "serverType": "dev_server", "replies": {"105": {"screen": true, "seconds": 5}}})",
                                   QZR::AdFrame::Platform::OppoApk);
    app->StepSeconds(1);
    ASSERT_TRUE(flow->isClockCounting());
    // Something falling in the scene: physics stands still with the rest.
    GameObject* box = GameObject::Create("falling box");
    box->transform()->SetPosition({3.f, 30.f, 15.f});
    box->AddComponent<Rigidbody>();
    box->AddComponent<BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
    Transform* figure = box->transform();
    int coins = DataManager::Instance()->Coin();

    shell->AddCoin(); // the top bar's 500-coin offer, then its confirm button: the video
    HUDWnd* prompt = nullptr;
    for (HUDWnd* w : World::Get().FindObjectsOfType<HUDWnd>()) prompt = w;
    ASSERT_NE(prompt, nullptr);
    prompt->confirmBtn->Click();
    ASSERT_TRUE(app->StepUntil([] { return World::Get().FindObjectOfType<StandInVideoScreen>() != nullptr; }, 120));
    app->Step();
    EXPECT_TRUE(Application::isSuspended());
    float limit = flow->GetRemainingTime(), clock = Time::time;
    Vector3 at = figure->GetPosition();
    app->Step(60 * 3); // three seconds of the video
    EXPECT_FLOAT_EQ(flow->GetRemainingTime(), limit);
    EXPECT_FLOAT_EQ(Time::time, clock);
    EXPECT_EQ(figure->GetPosition(), at);
    EXPECT_FALSE(flow->isClockCounting());
    ASSERT_NE(AudioSystem::Get().Null(), nullptr);
    EXPECT_TRUE(AudioSystem::Get().Backend().Paused());

    // Watched to the end: the reward, and play goes on where it stood.
    ASSERT_TRUE(app->StepUntil([] { return World::Get().FindObjectOfType<StandInVideoScreen>() == nullptr; }, 60 * 4));
    EXPECT_FALSE(Application::isSuspended());
    ads::DeliverReports(*app);
    EXPECT_EQ(DataManager::Instance()->Coin(), coins + 500);
    // The offer stays up after its video until the player closes it (the clock waits for that too).
    EXPECT_FALSE(flow->isClockCounting());
    prompt->cancleBtn->Click();
    app->Step(30); // the prompt's fade-out
    app->StepSeconds(1);
    EXPECT_FALSE(AudioSystem::Get().Backend().Paused());
    EXPECT_TRUE(flow->isClockCounting());
    EXPECT_NEAR(flow->GetRemainingTime(), limit - 1.f, 0.6f);
    EXPECT_LT(figure->GetPosition().y, at.y);

    // The win panel: the limit left at the kill stays as it was, however long the player waits.
    KillAll(level_);
    float atKill = flow->GetRemainingTime();
    app->StepSeconds(2.1);
    ASSERT_TRUE(Shown(shell->winObj));
    app->Step(60 * 30);
    EXPECT_FALSE(flow->isClockCounting());
    EXPECT_FLOAT_EQ(flow->GetRemainingTime(), atKill);
    EXPECT_FLOAT_EQ(flow->winTimeLeft(), atKill);
    EXPECT_EQ(flow->wonReward(), flow->GetCurrentLevelDataSO()->GetLevelByIndex(1)->reward);
    EXPECT_TRUE(Shown(shell->winObj));
}

} // namespace

// 双倍奖励 keeps the win panel up while its video plays: watched, the panel shows the doubled coins
// for a moment and then the next level's banner follows; closed, the panel stays with its choices.
TEST_F(FairPlay, TheDoubleRewardsVideoKeepsTheWinPanelUntilItEnds)
{
    struct Case {
        const char* name;
        const char* reply;
        bool paid;
    };
    const Case cases[] = {
        {"watched", R"({"screen": true, "seconds": 3})", true},
        {"closed", R"({"code": 0, "delay": 0.5})", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Play();
        ads::StartChannelBuildWithPeer(std::string(R"({"channel": 1, "serverType": "public_server", "replies": {"105": )") + c.reply + "}}",
                                       QZR::AdFrame::Platform::OppoApk);
        KillAll(level_);
        app->StepSeconds(2.1);
        ASSERT_TRUE(Shown(shell->winObj));
        int reward = flow->wonReward();
        int coins = DataManager::Instance()->Coin();
        flow->DoubleReward();
        flow->DoubleReward(); // a second press while the first video is up asks for nothing more
        app->Step(20);
        EXPECT_TRUE(Shown(shell->winObj));
        auto settled = [] {
            const auto& all = AdMgr::Instance()->Requests().All();
            return !all.empty() && all.back().ending != QZR::AdFrame::VideoEnding::Open;
        };
        ASSERT_TRUE(app->StepUntil(settled, 60 * 8));
        EXPECT_TRUE(Shown(shell->winObj));
        EXPECT_EQ(flow->wonReward(), c.paid ? 2 * reward : reward);
        EXPECT_EQ(DataManager::Instance()->Coin(), coins + (c.paid ? reward : 0));
        app->Step(int(LevelManager::DOUBLED_REWARD_SHOWN_SECONDS * 60) + 10);
        EXPECT_EQ(Shown(shell->winObj), !c.paid);
        EXPECT_EQ(Shown(shell->levelUI), c.paid);
        if (!c.paid) {
            flow->Continue(); // 下一关 still takes the player on
            app->Step(5);
            EXPECT_FALSE(Shown(shell->winObj));
        }
        int requests = 0;
        for (const auto& r : AdMgr::Instance()->Requests().All()) requests += r.offer.name == "doubleReward";
        EXPECT_EQ(requests, 1);
        app.reset();
    }
}
