#include "tests/support/VideoReportCases.h"

#include "engine/android/backend/StandInVideoScreen.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "game/level/DataManager.h"
#include "game/level/GameRewards.h"
#include "game/prompts/RewardedOffer.h"
#include "game/publishing/ads/AdMgr.h"
#include "game/publishing/entry/ChannelTable.h"

#include <gtest/gtest.h>

namespace ads {

namespace {

using QZR::AdFrame::AdMgr;

struct Run {
    TestApp& app;
    const SideInstaller& useSide;
    int channel;
    bool echo;
    // The peer file of the channel whose video message answers with `reply` (JSON members).
    std::string Peer(const std::string& reply) const
    {
        std::string members = reply + (echo ? "" : R"(, "echo": false)");
        return R"({"channel": )" + std::to_string(channel) + R"(, "serverType": "public_server", "replies": {")" +
               std::to_string(channel * 100 + 5) + R"(": {)" + members + "}}}";
    }
    void Take(int coins) const { RewardedOffer("offer", {"coins" + std::to_string(coins), GameRewards::Coins(coins)}).ConfirmAction(); }
    void SetTimeout(double seconds) const { AdMgr::Instance()->Requests().timeout = seconds; }
    bool Settled(size_t n) const
    {
        auto e = Endings();
        return e.size() >= n && e[n - 1] != "open";
    }
    void CloseTheVideo() const
    {
        auto screens = engine::World::Get().FindObjectsOfType<engine::StandInVideoScreen>();
        ASSERT_FALSE(screens.empty()) << "no video screen to close";
        screens.front()->closeButton->Click();
    }
};

struct Case {
    const char* name;
    const char* reply; // the video message's script
    std::function<void(const Run&)> play;
    int coins;
    std::vector<std::string> endings;
    // Where an Android side that does not echo the serial ends differently.
    int coinsWithoutEcho;
    std::vector<std::string> endingsWithoutEcho;
};

const std::vector<Case>& Cases()
{
    static const std::vector<Case> cases = {
        {"watched", R"("code": 1, "delay": 0.2)",
         [](const Run& r) {
             r.Take(500);
             r.app.StepSeconds(1);
         },
         500, {"paid"}, 500, {"paid"}},
        {"closed", R"("code": 0, "delay": 0.2)",
         [](const Run& r) {
             r.Take(500);
             r.app.StepSeconds(1);
         },
         0, {"closed"}, 0, {"closed"}},
        // The first video's report comes three times; the second video is closed early, after
        // the first's repeat arrived.
        {"repeat after a new request", R"("screen": true, "seconds": 1, "delay": 0.2, "repeat": 3, "interval": 0.5)",
         [](const Run& r) {
             r.Take(500);
             ASSERT_TRUE(r.app.StepUntil([&] { return r.Settled(1); }, 600));
             r.Take(7);
             // Real time: the game's own time stands still under the video.
             r.app.Step(36);
             r.CloseTheVideo();
             r.app.StepSeconds(3);
         },
         // Without the serial the repeat cannot be told from the second video's report.
         500, {"paid", "closed"}, 507, {"paid", "paid"}},
        // No report for the first request; the Android side answers again for the next two.
        {"lost then two more requests", R"("code": 1, "delay": 0.2, "repeat": 0)",
         [](const Run& r) {
             r.SetTimeout(2);
             r.Take(500);
             r.app.StepSeconds(2.5);
             r.useSide(r.Peer(R"("code": 1, "delay": 0.2)"));
             r.Take(7);
             r.app.StepSeconds(1);
             r.Take(30);
             r.app.StepSeconds(1);
         },
         37, {"timedOut", "paid", "paid"}, 37, {"timedOut", "paid", "paid"}},
        // The report comes after its request timed out, while the next one is open.
        {"late", R"("code": 1, "delay": 3)",
         [](const Run& r) {
             r.SetTimeout(1);
             r.Take(500);
             r.app.StepSeconds(1.5);
             r.SetTimeout(10);
             r.Take(7);
             r.app.StepSeconds(5);
         },
         // Without the serial the late report pays the open request, whose own report is dropped.
         7, {"timedOut", "paid"}, 7, {"timedOut", "paid"}},
        {"two quick requests", R"("code": 1, "delay": 0.2)",
         [](const Run& r) {
             r.Take(500);
             r.Take(7); // in the same frame: one video at a time
             r.app.StepSeconds(1);
         },
         500, {"paid", "refused"}, 500, {"paid", "refused"}},
    };
    return cases;
}

} // namespace

void ExpectEveryReportOrderToPayOnlyTheRequestItNames(const SideInstaller& useSide)
{
    int runs = 0;
    for (const QZR::ChannelRow& row : QZR::ChannelTable::Rows()) {
        if (!row.hasVideos) continue;
        for (const Case& c : Cases())
            for (bool echo : {true, false}) {
                SCOPED_TRACE(std::string(c.name) + ", channel " + std::to_string(row.number) + (echo ? ", echoed" : ", not echoed"));
                TestApp app;
                Run run{app, useSide, row.number, echo};
                StartChannelBuildWith(useSide, run.Peer(c.reply), QZR::AdFrame::Platform(row.apkPlatform));
                engine::GameObject::Create("DataManager")->AddComponent<DataManager>();
                c.play(run);
                EXPECT_EQ(DataManager::Instance()->Coin(), echo ? c.coins : c.coinsWithoutEcho);
                EXPECT_EQ(Endings(), echo ? c.endings : c.endingsWithoutEcho);
                ++runs;
            }
    }
    EXPECT_EQ(runs, 4 * 6 * 2);
}

} // namespace ads
