// One reward per watched video, through the real bridge and the simulated Android side: per
// platform and channel, a watched, a closed, a repeated, a late and an interleaved report, and
// what the offer pays (exactly once, or nothing).
#include "tests/support/AdChain.h"

#include "engine/android/AndroidBridge.h"
#include "engine/android/backend/StandInVideoScreen.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "game/level/DataManager.h"
#include "game/menus/Toast.h"
#include "game/prompts/RewardedOffer.h"
#include "game/publishing/ads/AdMgr.h"
#include "game/publishing/ads/Admanager.h"

#include <gtest/gtest.h>

using namespace engine;
using QZR::AdFrame::Platform;

namespace {

std::vector<std::string> Toasts()
{
    std::vector<std::string> out;
    for (Toast* t : World::Get().FindObjectsOfType<Toast>())
        if (t->toastText) out.push_back(t->toastText->text);
    return out;
}

int Coins() { return DataManager::Instance()->Coin(); }

// The player confirms the standard 500-coin offer.
void TakeCoinOffer() { CoinOffer().ConfirmAction(); }
// A second offer with a reward of its own, to see which offer a report pays.
void TakeMarkerOffer() { RewardedOffer("marker", [] { DataManager::Instance()->AddCoin(7); }).ConfirmAction(); }

struct Scenario {
    const char* name;
    const char* reply; // the peer's script for the video message
    int paid;          // coins paid in the end, where videos play
};

const Scenario SCENARIOS[] = {
    {"watched", R"({"code": 1, "delay": 0.2})", 500},
    {"closed", R"({"code": 0, "delay": 0.2})", 0},
    {"repeated", R"({"code": 1, "delay": 0.2, "repeat": 3, "interval": 0.1})", 500},
    {"late", R"({"code": 1, "delay": 5})", 500},
    {"interleaved", R"({"code": 1, "delay": 1})", 507},
    {"late past the timeout", R"({"code": 1, "delay": 3})", 507},
};

// Plays one scenario on a fresh build and returns the coins paid.
int Play(TestApp& app, Platform platform, int channel, const Scenario& s)
{
    std::string peerJson = R"({"channel": )" + std::to_string(channel) + R"(, "replies": {")" + std::to_string(channel * 100 + 5) +
                           R"(": )" + s.reply + "}}";
    auto& peer = ads::StartChannelBuildWithPeer(peerJson, platform);
    GameObject::Create("DataManager")->AddComponent<DataManager>();
    std::string name = s.name;
    if (name == "late") {
        TakeCoinOffer();
        app.StepSeconds(1);
        TakeMarkerOffer(); // while the first video is up: refused
        EXPECT_EQ(ads::SentCount(peer, channel * 100 + 5), 1);
        ads::DeliverReports(app);
    } else if (name == "interleaved") {
        TakeCoinOffer();
        TakeMarkerOffer(); // before the first report: refused
        ads::DeliverReports(app);
        EXPECT_EQ(Coins(), 500);
        TakeMarkerOffer(); // now it plays, and pays its own reward
        ads::DeliverReports(app);
    } else if (name == "late past the timeout") {
        QZR::AdFrame::Admanager::videoTimeout = 1.f;
        TakeCoinOffer();
        app.StepSeconds(1.5);
        TakeMarkerOffer(); // the first has waited past the timeout: this one plays too
        ads::DeliverReports(app);
        QZR::AdFrame::Admanager::videoTimeout = 120.f;
    } else {
        TakeCoinOffer();
        ads::DeliverReports(app);
    }
    app.Step(120);
    return Coins();
}

TEST(RewardIntegrity, EachWatchedVideoPaysItsOwnOfferExactlyOnce)
{
    const Platform platforms[] = {Platform::VivoApk, Platform::OppoApk,  Platform::HuaweiApk,
                                  Platform::XiaomiApk, Platform::OppoRpk, Platform::HonorRpk};
    for (Platform platform : platforms)
        for (int channel = 0; channel <= 6; ++channel) {
            bool plays = (platform == Platform::VivoApk || platform == Platform::OppoApk || platform == Platform::HuaweiApk ||
                          platform == Platform::XiaomiApk) &&
                         (channel == 1 || channel == 2 || channel == 3 || channel == 5);
            for (const Scenario& s : SCENARIOS) {
                SCOPED_TRACE(std::string(s.name) + ", platform " + std::to_string(int(platform)) + ", channel " +
                             std::to_string(channel));
                TestApp app;
                int paid = Play(app, platform, channel, s);
                EXPECT_EQ(paid, plays ? s.paid : 0);
                if (!plays) {
                    // The player is told, instead of waiting for a video that never comes.
                    auto toasts = Toasts();
                    EXPECT_NE(std::find(toasts.begin(), toasts.end(), "暂无可观看的视频"), toasts.end());
                }
                if (!plays) break; // without videos every scenario is the same
            }
        }
}

TEST(RewardIntegrity, ASecondRequestWhileAVideoIsUpIsRefusedWithAToast)
{
    TestApp app;
    auto& peer = ads::StartChannelBuild(1, Platform::OppoApk, 1, 3.0);
    GameObject::Create("DataManager")->AddComponent<DataManager>();
    TakeCoinOffer();
    TakeCoinOffer();
    EXPECT_EQ(ads::SentCount(peer, 105), 1);
    EXPECT_EQ(Toasts(), std::vector<std::string>{"视频加载中"});
    ads::DeliverReports(app);
    EXPECT_EQ(Coins(), 500);
}

TEST(RewardIntegrity, AReportWithNoOpenRequestIsLoggedAndDropped)
{
    TestApp app;
    ads::StartChannelBuild(1, Platform::OppoApk);
    GameObject::Create("DataManager")->AddComponent<DataManager>();
    TakeCoinOffer();
    ads::DeliverReports(app);
    EXPECT_EQ(Coins(), 500);
    // The same report again, straight from the Android side.
    AndroidBridge::Get().PostMessage("PlatformReceiver", "OnMessageFromPlatform2Game", R"({"iMsgId": 105, "iPararm1": 1})");
    app.Step(3);
    EXPECT_EQ(Coins(), 500);
    EXPECT_TRUE(app.log().Contains(LogLevel::Warning, "QZR_AD_Frame video report (code 1) matches no open request, dropped"));
}

TEST(RewardIntegrity, TheStandInVideoScreenPaysWhenWatchedAndNotWhenClosed)
{
    for (bool watch : {true, false}) {
        SCOPED_TRACE(watch);
        TestApp app;
        auto& peer = ads::StartChannelBuildWithPeer(R"({"channel": 2, "replies": {"205": {"screen": true, "seconds": 2}}})",
                                                    Platform::VivoApk);
        GameObject::Create("DataManager")->AddComponent<DataManager>();
        TakeCoinOffer();
        ASSERT_NE(peer.ShownVideoScreen(), nullptr);
        if (!watch) {
            app.Step(30);
            peer.ShownVideoScreen()->closeButton->Click();
        }
        app.StepSeconds(3);
        EXPECT_EQ(peer.ShownVideoScreen(), nullptr);
        EXPECT_EQ(Coins(), watch ? 500 : 0);
    }
}

} // namespace
