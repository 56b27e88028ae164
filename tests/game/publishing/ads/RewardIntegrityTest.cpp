// One reward per watched video, through the real bridge and the simulated Android side: the
// audit's report orders for every channel with videos (each report settles only the request it
// names), which platforms and channels play videos at all, and the stand-in video screen.
#include "tests/support/AdChain.h"
#include "tests/support/VideoReportCases.h"

#include "engine/android/AndroidBridge.h"
#include "engine/android/backend/StandInVideoScreen.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "game/level/DataManager.h"
#include "game/level/GameRewards.h"
#include "game/prompts/RewardedOffer.h"
#include "game/prompts/Toast.h"
#include "game/publishing/ads/AdMgr.h"

#include <gtest/gtest.h>

using namespace engine;
using QZR::AdFrame::Platform;

namespace {

// Collects the texts of the toasts now in the world and skips a toast that has no label, which
// would otherwise be a null access.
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

// The report orders come from shared support code; this test only picks the Android side they run
// against.
TEST(RewardIntegrity, EachReportOrderOfTheAuditPaysOnlyTheRequestItNamesThroughTheSimulatedSide)
{
    ads::ExpectEveryReportOrderToPayOnlyTheRequestItNames(ads::UseSimulatedSide);
}

// Tries 6 platforms with channels 0 to 6, 42 builds in all. Four platforms and four channels go
// together, so 16 builds must pay and the other 26 must refuse.
TEST(RewardIntegrity, OnlyAnApplicationPackageInAChannelWithVideosPlaysThem)
{
    const Platform platforms[] = {Platform::VivoApk, Platform::OppoApk,  Platform::HuaweiApk,
                                  Platform::XiaomiApk, Platform::OppoRpk, Platform::HonorRpk};
    for (Platform platform : platforms)
        for (int channel = 0; channel <= 6; ++channel) {
            // Both conditions must hold. VivoApk in channel 2 plays, while VivoApk in channel 4
            // and OppoRpk in channel 1 do not.
            bool plays = (platform == Platform::VivoApk || platform == Platform::OppoApk || platform == Platform::HuaweiApk ||
                          platform == Platform::XiaomiApk) &&
                         (channel == 1 || channel == 2 || channel == 3 || channel == 5);
            SCOPED_TRACE("platform " + std::to_string(int(platform)) + ", channel " + std::to_string(channel));
            // A new app for each pair, so coins, toasts and requests of the previous build don't
            // count towards this one.
            TestApp app;
            ads::StartChannelBuild(channel, platform);
            GameObject::Create("DataManager")->AddComponent<DataManager>();
            TakeCoinOffer();
            ads::DeliverReports(app);
            EXPECT_EQ(Coins(), plays ? 500 : 0);
            // Exactly one ending is expected: a refused offer is still recorded, and not silently
            // lost.
            EXPECT_EQ(ads::Endings(), std::vector<std::string>{plays ? "paid" : "refused"});
            if (!plays) {
                // The player is told, instead of waiting for a video that never comes.
                auto toasts = Toasts();
                // Looks for the text among the toasts, so other toasts may be up at the same time.
                EXPECT_NE(std::find(toasts.begin(), toasts.end(), "暂无可观看的视频"), toasts.end());
            }
        }
}

// Both offers are confirmed with no frame between them, so the first request is still open when
// the second arrives. The second must not reach the Android side, must show the toast, and must
// add no coins: 500 at the end, not 1000.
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

// The request is first paid in the normal way, then reported twice more, without a serial and with
// one. The two take different paths to the same result and differ in the log text.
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
    // Posted messages are handled in a later frame, so the app has to step before the coins are
    // checked.
    app.Step(3);
    EXPECT_EQ(Coins(), 500);
    EXPECT_TRUE(app.log().Contains(LogLevel::Warning, "QZR_AD_Frame video report (code 1) matches no open request, dropped"));
    // And with the serial of the request it already settled.
    AndroidBridge::Get().PostMessage("PlatformReceiver", "OnMessageFromPlatform2Game", R"({"iMsgId": 105, "iPararm1": 1, "iSerial": 1})");
    app.Step(3);
    EXPECT_EQ(Coins(), 500);
    EXPECT_TRUE(app.log().Contains(LogLevel::Warning, "QZR_AD_Frame video report (code 1, serial 1) matches no open request, dropped"));
}

// Runs the same offer twice, once left to play to its end and once closed by its button, and
// compares the coins.
TEST(RewardIntegrity, TheStandInVideoScreenPaysWhenWatchedAndNotWhenClosed)
{
    for (bool watch : {true, false}) {
        SCOPED_TRACE(watch);
        TestApp app;
        // Asks the peer to answer 205 with a video screen of 2 seconds instead of a bare code.
        auto& peer = ads::StartChannelBuildWithPeer(R"({"channel": 2, "replies": {"205": {"screen": true, "seconds": 2}}})",
                                                    Platform::VivoApk);
        GameObject::Create("DataManager")->AddComponent<DataManager>();
        TakeCoinOffer();
        ASSERT_NE(peer.ShownVideoScreen(), nullptr);
        if (!watch) {
            app.Step(30);
            peer.ShownVideoScreen()->closeButton->Click();
        }
        // Longer than the 2 seconds of the video, so a watched one has ended, and a closed one
        // would have had time to pay by mistake.
        app.StepSeconds(3);
        EXPECT_EQ(peer.ShownVideoScreen(), nullptr);
        EXPECT_EQ(Coins(), watch ? 500 : 0);
    }
}

} // namespace
