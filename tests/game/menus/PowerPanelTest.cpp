// The energy panel of the real menu scene: stored energy, the five-minute refill and the video offer.
#include "tests/game/menus/MenuScene.h"

#include "game/menus/PowerPanel.h"
#include "game/prompts/Toast.h"
#include "tests/support/AdChain.h"

#include <gtest/gtest.h>

#include "engine/core/WallClock.h"

using namespace engine;

namespace {

// Wall-clock time in whole Unix seconds, the same unit the stored refill deadline uses, so the two
// can be compared directly.
int64_t Now() { return WallClock::UnixSeconds(); }
int Energy() { return PlayerPrefs::GetInt("power"); }
// Throws when the stored text doesn't start with a number, so call it only once the panel has put
// a valid deadline there. That also makes it a check that a damaged value was replaced.
int64_t NextRefill() { return std::stoll(PlayerPrefs::GetString("nextPowerUp")); }
// Needs the menu scene loaded, because UI gives null for a path it can't find.
bool OfferShown() { return menus::UI("EnergyPanel/PowerAdd")->activeSelf(); }

// Collects the text of each toast found in the world. Comparing the result with a one-element list
// therefore also fails when a second toast appears.
std::vector<std::string> ToastTexts()
{
    std::vector<std::string> out;
    for (Toast* t : World::Get().FindObjectsOfType<Toast>()) out.push_back(t->toastText->text);
    return out;
}

TEST(PowerPanel, FirstStartStoresTwentyAndSchedulesTheRefillInFiveMinutes)
{
    TestApp app;
    WallClock::SetLocal(2026, 3, 4, 12, 0, 0);
    // Taken after the clock is set and before the menu starts, so the expected deadline is counted
    // from 12:00:00 and falls at 12:05:00.
    int64_t before = Now();
    menus::StartMenu(app);
    EXPECT_EQ(Energy(), 20);
    EXPECT_EQ(NextRefill(), before + 300);
    EXPECT_TRUE(app.log().Contains(LogLevel::Info, "创建新的体力补充时间====" + PlayerPrefs::GetString("nextPowerUp")));
    EXPECT_TRUE(app.log().Contains(LogLevel::Info, "体力20"));
    EXPECT_EQ(menus::TextAt("EnergyPanel/PowerTag/power"), "20");
    EXPECT_EQ(menus::TextAt("EnergyPanel/PowerAdd/addNum"), "+10");
    EXPECT_FALSE(OfferShown());
}

TEST(PowerPanel, ADueRefillAddsOnePointUpToTheCapWhateverTheTimeAway)
{
    struct Case {
        const char* name;
        int energy;
        std::string nextPowerUp; // relative to now when it starts with a sign
        int expected;
    };
    // At -3300 eleven whole periods of 300 seconds have passed, yet 20 becomes 21 and not 31: one
    // start grants one point at most. At the cap the energy stays put while the deadline still
    // moves.
    const Case cases[] = {
        {"due at 49", 49, "-1", 50},
        {"due at the cap", 50, "-1", 50},
        {"an hour away", 20, "-3300", 21},
        {"not yet due", 20, "+120", 20},
        {"damaged time counts as due", 20, "soon", 21},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestApp app;
        WallClock::SetLocal(2026, 3, 4, 12, 0, 0);
        int64_t now = Now();
        menus::StartMenu(app, [&] {
            PlayerPrefs::SetInt("power", c.energy);
            bool relative = c.nextPowerUp[0] == '-' || c.nextPowerUp[0] == '+';
            // A signed entry is an offset, so "+120" is stored as now + 120. Anything else, such
            // as "soon", is stored as it stands to play the damaged value.
            PlayerPrefs::SetString("nextPowerUp", relative ? std::to_string(now + std::stoll(c.nextPowerUp)) : c.nextPowerUp);
        });
        EXPECT_EQ(Energy(), c.expected);
        // The energy alone can't show that a refill ran at the cap, where 50 stays 50, hence the
        // extra condition. Only the "+120" case reaches the else branch and must keep its stored
        // deadline.
        if (c.expected != c.energy || c.energy == 50) EXPECT_EQ(NextRefill(), now + 300); // the deadline moved
        else EXPECT_EQ(NextRefill(), now + 120);
        EXPECT_TRUE(app.log().Contains(LogLevel::Info, "设定下一次体力补充时间===="));
    }
}

TEST(PowerPanel, RunningPanelRefillsOnItsTickAndShowsItASecondLater)
{
    TestApp app;
    menus::StartMenu(app, [] { PlayerPrefs::SetInt("power", 30); });
    // Written after the menu has started, so the point has to come from the running panel and not
    // from its start-up check.
    PlayerPrefs::SetString("nextPowerUp", std::to_string(Now() - 1));
    app.StepSeconds(1.0);
    EXPECT_EQ(Energy(), 31);
    // The label trails the stored energy by one tick: the store already holds 31 while the text
    // still reads 30.
    EXPECT_EQ(menus::TextAt("EnergyPanel/PowerTag/power"), "30");
    app.StepSeconds(1.0);
    EXPECT_EQ(menus::TextAt("EnergyPanel/PowerTag/power"), "31");
    EXPECT_EQ(Energy(), 31); // the next point is five minutes away
}

TEST(PowerPanel, AWatchedVideoAddsTenAboveTheCapAndTheNextRefillClampsBack)
{
    TestApp app;
    auto& peer = ads::StartChannelBuild();
    menus::StartMenu(app, [] { PlayerPrefs::SetInt("power", 45); });
    // Counted after the menu is up, so ads sent during the start don't disturb the differences
    // checked below.
    int natives = ads::SentCount(peer, 104); // OPPO carries native ads on event 4
    menus::Press("EnergyPanel/PowerTag/add");
    EXPECT_TRUE(OfferShown());
    EXPECT_EQ(ads::SentCount(peer, 104), natives + 1);

    menus::Press("EnergyPanel/PowerAdd/BtnYes");
    EXPECT_EQ(Energy(), 45);
    // Pressing yes pays nothing by itself. The ten points arrive with the delivered reports,
    // taking 45 to 55, past the cap of 50.
    ads::DeliverReports(app);
    EXPECT_EQ(Energy(), 55);
    EXPECT_EQ(ToastTexts(), std::vector<std::string>{"成功获取体力！"});
    EXPECT_TRUE(OfferShown()); // the offer stays open

    // Makes a refill due while the energy is 55. The tick brings it down to 50 instead of adding a
    // point.
    PlayerPrefs::SetString("nextPowerUp", std::to_string(Now() - 1));
    app.StepSeconds(1.0);
    EXPECT_EQ(Energy(), 50);

    menus::Press("EnergyPanel/PowerAdd/BtnNo");
    EXPECT_FALSE(OfferShown());
    EXPECT_EQ(ads::SentCount(peer, 104), natives + 2);
}

TEST(PowerPanel, AtTheCapTheAddButtonOnlySaysSo)
{
    TestApp app;
    auto& peer = ads::StartChannelBuild();
    menus::StartMenu(app, [] {
        PlayerPrefs::SetInt("power", 50);
        // 200 seconds ahead is neither due nor further than one period, so the refill logic leaves
        // this deadline alone.
        PlayerPrefs::SetString("nextPowerUp", std::to_string(Now() + 200));
    });
    int natives = ads::SentCount(peer, 104);
    menus::Press("EnergyPanel/PowerTag/add");
    EXPECT_FALSE(OfferShown());
    EXPECT_EQ(ads::SentCount(peer, 104), natives);
    EXPECT_EQ(ToastTexts(), std::vector<std::string>{"体力已达最大值"});
}

} // namespace

namespace {

TEST(PowerPanel, AVideoThatCompletesAfterThePanelIsGoneStillPays)
{
    TestApp app;
    ads::StartChannelBuild(1, QZR::AdFrame::Platform::OppoApk, 1, 0.5); // the video takes half a second
    menus::StartMenu(app, [] { PlayerPrefs::SetInt("power", 30); });
    menus::Press("EnergyPanel/PowerTag/add");
    menus::Press("EnergyPanel/PowerAdd/BtnYes");
    SceneManager::LoadScene("LoadingScene"); // the menu is left while the video plays
    app.Step(2);
    ASSERT_EQ(World::Get().FindObjectOfType<PowerPanel>(true), nullptr);
    // Still unpaid after the panel is gone, which proves the later ten points don't depend on the
    // panel object being alive.
    EXPECT_EQ(Energy(), 30);
    ads::DeliverReports(app);
    EXPECT_EQ(Energy(), 40);
}

TEST(PowerPanel, ARefillTimeFurtherAheadThanOnePeriodIsBroughtBackToNowPlusOnePeriod)
{
    struct Case {
        int64_t ahead;   // stored refill time minus now
        bool broughtBack;
    };
    for (Case c : {Case{10 * 24 * 3600, true}, Case{PowerPanel::REFILL_SECONDS + 60, true}, Case{120, false}}) {
        SCOPED_TRACE(c.ahead);
        TestApp app;
        int64_t stored = Now() + c.ahead;
        menus::StartMenu(app, [&] {
            PlayerPrefs::SetInt("power", 20);
            PlayerPrefs::SetString("nextPowerUp", std::to_string(stored));
        });
        if (c.broughtBack) {
            // The clock isn't set in this test, so seconds may pass between the panel's write and
            // this read. The deadline can then only lie slightly below now plus one period, and
            // five seconds are allowed for that.
            EXPECT_LE(NextRefill(), Now() + PowerPanel::REFILL_SECONDS);
            EXPECT_GE(NextRefill(), Now() + PowerPanel::REFILL_SECONDS - 5);
        } else {
            EXPECT_EQ(NextRefill(), stored);
        }
        EXPECT_EQ(Energy(), 20); // no refill for it
    }
}

} // namespace
