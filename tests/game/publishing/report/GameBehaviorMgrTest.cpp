// Behaviour reporting against the stand-in reporting service on 127.0.0.1: the package check,
// the activation and play-time reports, the counters and what is stored, before and after consent.
#include "engine/core/GameObject.h"
#include "engine/net/Services.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/content/SceneManager.h"
#include "engine/core/World.h"
#include "game/level/Enemy.h"
#include "game/level/LevelManager.h"
#include "game/publishing/ads/AdMgr.h"
#include "game/publishing/report/GameBehaviorMgr.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TestApp.h"

#include "StandInServices.h"

#include <gtest/gtest.h>
#include <set>

using namespace QZR;
using engine::LogLevel;
using engine::PlayerPrefs;

namespace {

// One run of the game on a store: the stand-in services, the ad manager, the reporting component.
class GameRun {
public:
    GameRun() { Load("{}"); }
    void Load(const char* text)
    {
        // Cleared first, so that routes from an earlier Load do not leak into the next run.
        replies = {};
        std::string error;
        EXPECT_TRUE(replies.Load(text, error)) << error;
    }
    void Serve()
    {
        // The replies are handed over here, so Load comes before Serve. The services are created
        // before the server, whose setup callback installs their routes.
        services = std::make_unique<StandInServices>(replies);
        server = std::make_unique<LoopbackServer>([this](httplib::Server& s) { services->Install(s); });
        // All four services share one address, so a request to any of them shows up in the same
        // request list.
        for (const char* name : {"ipLocation", "adSwitch", "dataCentre", "reporting"})
            engine::Services::Set(name, server->Url());
    }
    // The stand-in, the ad manager after the player's agreement, and the reporting component.
    void Start(bool agreed = true)
    {
        Serve();
        if (agreed) AdFrame::AdMgr::StartAfterConsent();
        engine::GameObject::Create("GameBehaviorMgr")->AddComponent<GameBehaviorMgr>();
    }
    // A bought-traffic install that has reported its activation and played `gameTime` seconds.
    void StartKnownBuyer(int gameTime)
    {
        // These keys must be in the store before the component starts. 1 in "ismailiang" is a
        // decided bought-traffic install and 1 in "is_active" an activation already reported, so
        // neither request is made again.
        PlayerPrefs::SetInt("ismailiang", 1);
        PlayerPrefs::SetInt("is_active", 1);
        PlayerPrefs::SetInt("game_time", gameTime);
        Start();
    }
    // Restarts the process on the same store with another stand-in.
    void Relaunch(const char* repliesText)
    {
        app.Restart();
        Load(repliesText);
        Start();
    }
    std::vector<std::string> Reports() { return services->Reports(); }
    bool Until(const std::function<bool()>& pred) { return StepUntilNetwork(app, pred, 10); }
    // No further request within a few frames.
    bool Quiet()
    {
        // Compares with the count at entry, so requests made earlier in the test do not matter.
        size_t before = services->Requests().size();
        app.Step(10);
        return services->Requests().size() == before;
    }

    // Members are destroyed in reverse order: the server goes before the services its handlers
    // use, and the app goes last.
    TestApp app;
    StandInReplies replies;
    std::unique_ptr<StandInServices> services;
    std::unique_ptr<LoopbackServer> server;
};

// Gives each test one run as its fixture. Tests that need a fresh run for every case create
// GameRun themselves.
class Reporting : public ::testing::Test, public GameRun {};

TEST_F(Reporting, ABoughtTrafficInstallReportsItsActivationOnceAndItsFirstMinute)
{
    Start();
    ASSERT_TRUE(Until([&] { return Reports().size() == 1; }));
    EXPECT_EQ(Reports(), std::vector<std::string>{"active"});
    EXPECT_EQ(PlayerPrefs::GetInt("ismailiang", -1), 1);
    ASSERT_TRUE(Until([] { return PlayerPrefs::GetInt("is_active") == 1; }));
    std::string id = PlayerPrefs::GetString("user_uuid");
    EXPECT_EQ(services->Requests()[0], "/api/?pkg=com.dartslice.game");
    // The generated id is sent as both imei and oaid.
    EXPECT_EQ(services->Requests()[1],
              "/api/index/huawei?pkg=com.dartslice.game&imei=" + id + "&oaid=" + id + "&action=active&APPID=dartslice");
    EXPECT_TRUE(app.log().Contains(LogLevel::Info, "[GameBehavior] Generated new UUID: " + id));
    EXPECT_TRUE(app.log().Contains(LogLevel::Info, "[GameBehavior] IsBuyUser: True"));

    // One second more than a minute, enough for the first play-time report, "time1".
    app.StepSeconds(61);
    ASSERT_TRUE(Until([&] { return Reports().size() == 2; }));
    EXPECT_EQ(Reports(), (std::vector<std::string>{"active", "time1"}));

    Relaunch("{}"); // the next start: no second check, no second activation
    app.StepSeconds(2);
    EXPECT_TRUE(Quiet());
    EXPECT_TRUE(Reports().empty());
    EXPECT_TRUE(app.log().Contains(LogLevel::Info, "[GameBehavior] Loaded existing UUID: " + id));
    EXPECT_EQ(services->Requests().size(), 0u);
}

TEST(GameBehaviorMgr, OnlyARealAnswerDecidesWhetherThisIsABoughtTrafficInstall)
{
    struct Case {
        const char* name;
        const char* replies;
        int stored; // "ismailiang" after the check, -1: not decided
    };
    // A proper answer of 0 is stored as 2, while bought traffic is stored as 1. The failures must
    // leave the key unset, which the default of -1 makes visible.
    const Case cases[] = {
        {"not bought traffic", R"({"packageCode": 0})", 2},
        {"service error", R"({"routes": {"/api/": {"status": 502}}})", -1},
        {"connection dropped", R"({"routes": {"/api/": {"drop": true}}})", -1},
        {"not JSON", R"({"routes": {"/api/": {"body": "<html>"}}})", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameRun r;
        r.Load(c.replies);
        r.Start();
        // Failures log False as well: an undecided install is treated as not bought for this run,
        // without that being stored.
        ASSERT_TRUE(r.Until([&] { return r.app.log().Contains("[GameBehavior] IsBuyUser: False"); }));
        EXPECT_EQ(PlayerPrefs::GetInt("ismailiang", -1), c.stored);
        EXPECT_FALSE(PlayerPrefs::HasKey("is_active")); // nothing was reported, so nothing is recorded
        EXPECT_TRUE(r.Reports().empty());
        if (c.stored == -1) {
            r.Relaunch("{}"); // asked again at the next start
            ASSERT_TRUE(r.Until([&] { return r.Reports().size() == 1; }));
            EXPECT_EQ(PlayerPrefs::GetInt("ismailiang", -1), 1);
        }
    }
}

// Milestones counted while the package check fails or gets no answer are kept (stored) and
// reported, each once, when a later check in the same run or at a later start says this is a
// bought-traffic install; a later "no" drops them.
TEST(GameBehaviorMgr, MilestonesCountedBeforeTheCheckAnsweredAreReportedOnceALaterCheckAllowsIt)
{
    struct Case {
        const char* name;
        const char* first;  // the stand-in of the first run
        const char* second; // the stand-in of the next start, or null: the first run asks again itself
        std::multiset<std::string> reported;
    };
    const std::multiset<std::string> all{"active", "L1", "L2", "show1", "screen4"};
    const Case cases[] = {
        {"failing, then passing in the same run", R"({"routes": {"/api/": [{"status": 502}, {}]}})", nullptr, all},
        {"no answer, then passing in the same run", R"({"routes": {"/api/": [{"drop": true}, {}]}})", nullptr, all},
        {"failing, then passing at the next start", R"({"routes": {"/api/": {"status": 503}}})", "{}", all},
        {"failing, then not bought traffic", R"({"routes": {"/api/": [{"status": 502}, {}]}, "packageCode": 0})", nullptr, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameRun r;
        r.Load(c.first);
        r.Start();
        ASSERT_TRUE(r.Until([&] { return r.app.log().Contains("[GameBehavior] IsBuyUser: False"); }));
        auto mgr = GameBehaviorMgr::Instance();
        mgr->LevelComplete(1);
        mgr->LevelComplete(2);
        mgr->LevelComplete(3); // counted, no milestone
        AdFrame::AdMgr::InvokeOnRewardFinish();
        for (int i = 0; i < 4; ++i) AdFrame::AdMgr::InvokeOnNativeShow();
        EXPECT_TRUE(r.Reports().empty());
        EXPECT_EQ(PlayerPrefs::GetString("behavior_pending"), "L1,L2,show1,screen4");
        if (c.second) r.Relaunch(c.second);
        else r.app.StepSeconds(GameBehaviorMgr::CHECK_RETRY_SECONDS + 1);
        ASSERT_TRUE(r.Until([&] { return PlayerPrefs::HasKey("ismailiang") && r.Reports().size() >= c.reported.size() &&
                                         !PlayerPrefs::HasKey("behavior_pending"); }));
        EXPECT_TRUE(r.Quiet());
        std::vector<std::string> got = r.Reports();
        std::multiset<std::string> reported(got.begin(), got.end());
        reported.erase("time1"); // a minute of play may have passed since the answer
        EXPECT_EQ(reported, c.reported);
        r.Relaunch("{}"); // each milestone once: nothing is reported again
        r.app.StepSeconds(2);
        EXPECT_TRUE(r.Quiet());
        EXPECT_TRUE(r.Reports().empty());
    }
}

// A kept milestone whose report fails stays kept and goes out with the next start.
TEST_F(Reporting, AKeptMilestoneWhoseReportFailsWaitsForTheNextStart)
{
    Load(R"({"routes": {"/api/": {"status": 502}}})");
    Start();
    ASSERT_TRUE(Until([&] { return app.log().Contains("[GameBehavior] IsBuyUser: False"); }));
    GameBehaviorMgr::Instance()->LevelComplete(1);
    Relaunch(R"({"routes": {"/api/index/huawei": {"status": 500}}})");
    ASSERT_TRUE(Until([&] { return app.log().Contains("Action: L1\nError: "); }));
    EXPECT_EQ(PlayerPrefs::GetString("behavior_pending"), "L1");
    Relaunch("{}");
    ASSERT_TRUE(Until([&] { return !PlayerPrefs::HasKey("behavior_pending") && Reports().size() == 2; }));
    std::vector<std::string> got = Reports(); // the activation failed as well and goes out beside it
    EXPECT_EQ(std::multiset<std::string>(got.begin(), got.end()), (std::multiset<std::string>{"active", "L1"}));
}

TEST(GameBehaviorMgr, AStoredListThatIsNotMilestonesIsDroppedWithAWarning)
{
    for (const std::string stored : {"L1,,show1", "L1;DROP", "1L", "show", "L1,show1,", "screen12345678901234567"}) {
        SCOPED_TRACE(stored);
        GameRun r;
        PlayerPrefs::SetString("behavior_pending", stored);
        r.Start();
        ASSERT_TRUE(r.Until([&] { return r.Reports().size() == 1; }));
        EXPECT_TRUE(r.app.log().Contains(LogLevel::Warning, "stored \"behavior_pending\" is not a list of milestones"));
        EXPECT_FALSE(PlayerPrefs::HasKey("behavior_pending"));
        EXPECT_TRUE(r.Quiet());
        EXPECT_EQ(r.Reports(), std::vector<std::string>{"active"});
    }
}

TEST_F(Reporting, NothingIsAskedOrStoredBeforeThePlayerAgrees)
{
    Start(/*agreed=*/false);
    app.StepSeconds(3);
    EXPECT_TRUE(services->Requests().empty());
    EXPECT_FALSE(PlayerPrefs::HasKey("user_uuid"));
    // The component has been running for three seconds by now, so this shows that it notices the
    // consent later and needs no restart.
    AdFrame::AdMgr::StartAfterConsent();
    ASSERT_TRUE(Until([&] { return Reports().size() == 1; }));
}

TEST_F(Reporting, CountersReportTheirMilestonesAndStopAtTheirCaps)
{
    Start();
    ASSERT_TRUE(Until([&] { return Reports().size() == 1; })); // active
    auto mgr = GameBehaviorMgr::Instance();
    // Shows of native ads are reported as "screenN", finished reward videos as "showN". The 25
    // shows report at 4, 6, 8, 10, 14, 18 and 22, where the count stops; 7 clicks and 6 videos
    // both stop at 5.
    for (int i = 0; i < 25; ++i) AdFrame::AdMgr::InvokeOnNativeShow();
    for (int i = 0; i < 7; ++i) AdFrame::AdMgr::InvokeOnNativeClick();
    for (int i = 0; i < 6; ++i) AdFrame::AdMgr::InvokeOnRewardFinish();
    mgr->LevelComplete(3);
    mgr->LevelComplete(4);
    // A multiset, because the order of arrival is not fixed and a report sent twice must still be
    // noticed. It holds 19 entries: the activation, 7 screens, 5 clicks, 5 shows and one level.
    const std::multiset<std::string> expected{"active", "screen4", "screen6", "screen8", "screen10", "screen14",
                                              "screen18", "screen22", "click1", "click2", "click3", "click4",
                                              "click5", "show1", "show2", "show3", "show4", "show5", "L4"};
    ASSERT_TRUE(Until([&] { return Reports().size() == expected.size(); }));
    std::vector<std::string> got = Reports();
    EXPECT_EQ(std::multiset<std::string>(got.begin(), got.end()), expected);
    // The stored values are the capped ones, 22 and 5 rather than 25, 7 and 6. level_num is 2 for
    // the two LevelComplete calls; it is not the number of the last level.
    EXPECT_EQ(PlayerPrefs::GetString("behavior_data"),
              R"({"level_num":2,"video_num":5,"screen_num":22,"click_num":5})");
}

TEST_F(Reporting, StoredCountersThatAreNotARecordStartAgainWithAWarning)
{
    // JSON cut off after the key, so it cannot be parsed; the record is then replaced in the store
    // by one with all counters at zero.
    PlayerPrefs::SetString("behavior_data", "{\"level_num\":");
    Start();
    ASSERT_TRUE(Until([&] { return Reports().size() == 1; }));
    EXPECT_TRUE(app.log().Contains(LogLevel::Warning, "stored \"behavior_data\" is not a counters record"));
    EXPECT_EQ(PlayerPrefs::GetString("behavior_data"), R"({"level_num":0,"video_num":0,"screen_num":0,"click_num":0})");
}

TEST_F(Reporting, PlayTimeIsStoredEveryThirtySecondsAndWhenTheGameEnds)
{
    StartKnownBuyer(100);
    // After 20 seconds nothing new is stored. The next 15 pass the 30-second mark, which stores
    // 100 + 30 = 130 while the count itself runs on.
    app.StepSeconds(20);
    EXPECT_EQ(PlayerPrefs::GetInt("game_time"), 100);
    app.StepSeconds(15);
    EXPECT_EQ(PlayerPrefs::GetInt("game_time"), 130);
    // Read before the restart, which ends this component; the store must then hold this exact
    // count and not the 130 of the last periodic save.
    int counted = GameBehaviorMgr::Instance()->GameTime();
    app.Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("game_time"), counted);
}

TEST_F(Reporting, PlayTimeEndsPastHalfAnHour)
{
    // From 1811 one more second is counted and stored as 1812, and there the count stops; five
    // seconds would otherwise have made about 1816.
    StartKnownBuyer(1811);
    app.StepSeconds(5);
    EXPECT_EQ(PlayerPrefs::GetInt("game_time"), 1812);
    EXPECT_TRUE(Reports().empty());
}

// The menu scene holds the reporting component; it lives on through the game scene, where a won
// level is counted.
TEST_F(Reporting, TheMenusReporterSurvivesIntoTheGameAndCountsAWonLevel)
{
    // Serve is used instead of Start because the menu scene brings its own reporter, and Start
    // would add another.
    Serve();
    AdFrame::AdMgr::StartAfterConsent();
    engine::SceneManager::LoadScene("Menu");
    ASSERT_TRUE(Until([&] { return Reports().size() == 1; }));
    // Kept to compare identity later: the survivor has to be this first component, not a copy from
    // the second menu load.
    auto reporter = GameBehaviorMgr::Instance();
    ASSERT_TRUE(reporter);
    engine::SceneManager::LoadScene("Game");
    app.Step(2);
    engine::SceneManager::LoadScene("Menu"); // a second copy removes itself
    app.Step(2);
    engine::SceneManager::LoadScene("Game");
    app.Step(2);
    EXPECT_EQ(engine::World::Get().FindObjectsOfType<GameBehaviorMgr>().size(), 1u);
    EXPECT_EQ(GameBehaviorMgr::Instance().Get(), reporter.Get());
    auto flow = LevelManager::Instance();
    ASSERT_TRUE(flow);
    flow->StartLevel(true);
    app.Step();
    // Tagged objects without an Enemy component are skipped. The large damage is meant to kill
    // each enemy in one hit, so that the level is won.
    for (engine::GameObject* e : engine::World::Get().FindGameObjectsWithTag("Enemy"))
        if (auto* enemy = e->GetComponent<Enemy>()) enemy->TakeDamage(1000.f);
    ASSERT_TRUE(Until([&] { return Reports().size() == 2; }));
    EXPECT_EQ(Reports(), (std::vector<std::string>{"active", "L1"}));
}

TEST(GameBehaviorMgr, UserIdsAreSixteenCharactersOfTheSixtyTwo)
{
    std::set<std::string> seen;
    for (int i = 0; i < 50; ++i) {
        std::string id = GameBehaviorMgr::GenerateUUID();
        ASSERT_EQ(id.size(), 16u);
        EXPECT_EQ(id.find_first_not_of(GameBehaviorMgr::CHARS), std::string::npos);
        seen.insert(id);
    }
    // With 62 characters in 16 places a chance repeat among 50 ids is practically impossible, so a
    // duplicate points to a faulty generator.
    EXPECT_EQ(seen.size(), 50u);
}

} // namespace

namespace {

// A report's answer, however long, is echoed cut short, and its address is named.
TEST_F(Reporting, ALongReportAnswerIsEchoedCutShort)
{
    const std::string body(20000, 'z');
    // The filler needs no JSON escaping. The temporary string lives until Load returns, so passing
    // its c_str() is valid.
    Load((R"({"routes": {"/api/index/huawei": {"body": ")" + body + R"("}}})").c_str());
    Start();
    ASSERT_TRUE(Until([&] { return app.log().Contains("[GameBehavior] Request Success"); }));
    // The wait above guarantees at least one matching entry, so this loop cannot pass without
    // checking anything.
    for (const auto& e : app.log().Entries()) {
        if (e.text.find("[GameBehavior] Request Success") == std::string::npos) continue;
        EXPECT_LT(e.text.size(), 1000u);
        EXPECT_NE(e.text.find("/api/index/huawei?pkg=com.dartslice.game"), std::string::npos) << e.text;
        // The size named is that of the whole answer, although the entry itself stays under 1000
        // characters.
        EXPECT_NE(e.text.find("(20000 bytes)"), std::string::npos) << e.text;
    }
}

} // namespace
