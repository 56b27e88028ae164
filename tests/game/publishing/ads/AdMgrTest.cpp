// The ad manager and its back-ends through the real bridge: consent first, the back-end per
// platform, the initialisation payload, the slot id and message of every request, the limit, the
// loops and the events.
#include "tests/support/AdChain.h"

#include "engine/content/Resources.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/publishing/ads/limit/AdLimit.h"
#include "game/publishing/ads/AdMgr.h"
#include "game/publishing/ads/AdParamScriptObject.h"
#include "game/publishing/ads/AdSdk.h"
#include "game/publishing/entry/PlatformMessage.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace engine;
using QZR::AdFrame::Platform;

namespace {

// Drives the ad manager against a simulated Android side and judges it by what comes out:
// messages, log lines, events, payouts and stored preferences. A test either starts the framework
// and gives consent itself, or starts a channel build in which the manager is already initialised.
// A message id is a hundred times the channel plus the event, so 203 is a banner in channel 2 and
// 105 a reward video in channel 1. Messages are looked up by id, where the newest one wins and
// null means that none was sent.
const engine::SimulatedAndroidSide::Sent* LastSent(const engine::SimulatedAndroidSide& peer, int id)
{
    const engine::SimulatedAndroidSide::Sent* last = nullptr;
    for (const auto& m : peer.SentMessages())
        if (m.id == id) last = &m;
    return last;
}

// Refuses everything, so the tests see which requests ask the policy.
class ClosedLimit : public AdLimit {
    // Nothing is overridden, so the refusals are the base class's own answers.
    ENGINE_COMPONENT(ClosedLimit)
};

// A manager that a scene places without its parameters is an authoring slip: warned, then the
// built-in asset.
TEST(AdMgr, APlacedManagerWithoutParametersWarnsAndTakesTheBuiltInOnes)
{
    TestApp app;
    ads::StartFramework(R"({"channel": 1})");
    // The component exists before anyone asks for the manager, so Instance must find this one and
    // not make a second.
    AdMgr* placed = GameObject::Create("Ads")->AddComponent<AdMgr>();
    AdMgr::StartAfterConsent();
    EXPECT_TRUE(AdMgr::Instance()->hasInit);
    EXPECT_EQ(AdMgr::Instance().Get(), placed);
    EXPECT_TRUE(app.log().Contains(LogLevel::Warning, "广告参数为空，请检查ADSDK"));
    // The warning does not stop the start: the parameters are filled in and the manager
    // initialises.
    EXPECT_NE(placed->adParamSO, nullptr);
}

TEST(AdMgr, BeforeConsentThereIsOneManagerAndEveryAdCallIsALoggedNoOp)
{
    TestApp app;
    auto& peer = ads::StartFramework(R"({"channel": 1})");
    auto first = AdMgr::Instance();
    EXPECT_EQ(AdMgr::Instance(), first);
    EXPECT_EQ(World::Get().FindObjectsOfType<AdMgr>(true).size(), 1u);
    EXPECT_EQ(first->gameObject()->name, "AdMgr");
    EXPECT_FALSE(AdMgr::Instance()->hasInit);
    EXPECT_FALSE(AdMgr::Instance()->CurSDK());
    // These calls reach the manager before it has a back-end or a policy, so each must return
    // early. The reward must not pay, or the coins would come without an ad.
    first->ShowReward(ads::CoinsOffer());
    first->ShowBanner();
    first->ShowNative(NativeType::Pause, false);
    first->LoopNative();
    EXPECT_FALSE(first->CanShowTreasure());
    // The steps give a message or a payout put off to a later frame the chance to show up.
    app.Step(5);
    EXPECT_FALSE(ads::AnyPaid());
    EXPECT_TRUE(peer.SentMessages().empty());
    // Waiting for the agreement is no fault: an info line, not a warning.
    EXPECT_TRUE(app.log().Contains(LogLevel::Info, "QZR_AD_Frame ShowReward ignored: the ads are not initialised"));
    EXPECT_FALSE(app.log().Contains(LogLevel::Warning, "ignored: the ads are not initialised"));
    // A VIVO quick-game record would record the privacy window as not needed: not before consent.
    EXPECT_FALSE(PlayerPrefs::HasKey("PrivacyWnd"));

    AdMgr::StartAfterConsent();
    EXPECT_TRUE(AdMgr::Instance()->hasInit);
    // Consent initialises the existing object, so a manager fetched earlier, with any handlers
    // added to it, stays the right one.
    EXPECT_EQ(AdMgr::Instance(), first);
    EXPECT_EQ(World::Get().FindObjectsOfType<AdMgr>(true).size(), 1u);
    // Made on first use, nothing authored its parameters: the built-in asset, without a warning.
    EXPECT_FALSE(app.log().Contains(LogLevel::Warning, "广告参数为空，请检查ADSDK"));
    EXPECT_TRUE(app.log().Contains(LogLevel::Info, "QZR_AD_Frame ad parameters from the built-in asset 广告参数SO"));
    EXPECT_TRUE(app.log().Contains(LogLevel::Info, "QZR_AD_Frame ad limit: NomalADLimit"));
    // The line is looked for only after one step, since start-up goes on into the next frame.
    app.Step();
    EXPECT_TRUE(app.log().Contains(LogLevel::Info, "现在是ANDROID"));
}

TEST(AdMgr, EachPlatformGetsItsBackEndAndOneOutsideTheTableNone)
{
    struct Case {
        int platform;
        const char* backEnd;
    };
    // The index is the platform number. Several platforms share a back-end: 4 and 5 use one
    // quick-game class, and 1, 3, 6 and 8 the application one. 11 lies past the table and has
    // none.
    const Case cases[] = {{0, "VivoRpkSDK"},   {1, "AndroidApkSdk"}, {2, "OppoRpkSDK"},    {3, "AndroidApkSdk"},
                          {4, "HuaweiRpkSDK"}, {5, "HuaweiRpkSDK"},  {6, "AndroidApkSdk"}, {7, "XiaomiRpkSDK"},
                          {8, "AndroidApkSdk"}, {9, "KwaiSDK"},      {10, "HonorRpkSDK"},  {11, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.platform);
        TestApp app;
        ads::StartChannelBuild(1, Platform(c.platform));
        // This holds for platform 11 too: a missing back-end still counts as initialised, so
        // callers must check CurSDK as well and not rely on hasInit.
        ASSERT_TRUE(AdMgr::Instance()->hasInit);
        if (!c.backEnd) {
            EXPECT_FALSE(AdMgr::Instance()->CurSDK());
            EXPECT_TRUE(app.log().Contains(LogLevel::Error, "QZR_AD_Frame no ad back-end for platform 11: no ads"));
            AdMgr::Instance()->ShowReward(ads::CoinsOffer());
            AdMgr::Instance()->ShowBanner();
            // Reports are delivered before the check, so a payout that waits for one would be
            // seen.
            ads::DeliverReports(app);
            EXPECT_FALSE(ads::AnyPaid());
            continue;
        }
        ASSERT_TRUE(AdMgr::Instance()->CurSDK());
        EXPECT_STREQ(AdMgr::Instance()->CurSDK()->TypeName(), c.backEnd);
        EXPECT_EQ(AdMgr::Instance()->CurSDK()->RewardVideoID, "video-slot");
        EXPECT_EQ(AdMgr::Instance()->CurSDK()->BannerID, "banner-slot");
        EXPECT_EQ(int(AdMgr::Instance()->Platform), c.platform);
        // Only the VIVO quick-game platform records the privacy window as not needed.
        EXPECT_EQ(PlayerPrefs::GetInt("PrivacyWnd", 0), c.platform == 0 ? 2 : 0);
    }
}

TEST(AdMgr, ARecordIndexOutsideTheAssetLeavesNoBackEnd)
{
    TestApp app;
    auto params = std::make_shared<QZR::AdFrame::AdParamScriptObject>();
    // The asset holds a single record, so 0 is the only valid index.
    params->currentParamIndex = 3;
    GameObject* go = GameObject::Create("AdMgr");
    // The object is inactive while the component is added, so the parameters are already set when
    // it is activated.
    go->SetActive(false);
    go->AddComponent<AdMgr>()->adParamSO = params;
    go->SetActive(true);
    AdMgr::StartAfterConsent();
    // Here the start itself fails, unlike with an unknown platform, where hasInit becomes true.
    EXPECT_FALSE(AdMgr::Instance()->hasInit);
    EXPECT_FALSE(AdMgr::Instance()->CurSDK());
    EXPECT_TRUE(app.log().Contains(LogLevel::Error, "广告参数SO.json: field \"currentParamIndex\": 3 is outside the 1 records"));
    AdMgr::Instance()->ShowReward(ads::CoinsOffer());
    EXPECT_FALSE(ads::AnyPaid());
    app.Step(3);
}

TEST(AdMgr, ThePayloadIsTheRecordAsJsonSentByPlatformWhileRequestsGoByChannel)
{
    TestApp app;
    // The package is platform 3 while the channel is 2, so an id shows which of the two it was
    // built from.
    auto& peer = ads::StartChannelBuild(2, Platform::OppoApk); // an OPPO package in the VIVO channel
    // 195 belongs to channel 1 although the build runs in channel 2: the initialisation follows
    // the package's platform. The check for 295 below makes sure it is not sent by channel as
    // well.
    const auto* init = LastSent(peer, 195);
    ASSERT_NE(init, nullptr);
    ASSERT_TRUE(init->text.has_value());
    auto payload = nlohmann::json::parse(*init->text);
    EXPECT_EQ(payload["platform"], 3);
    EXPECT_EQ(payload["ADLimitType"], 0);
    EXPECT_EQ(payload["PackType"], 0);
    EXPECT_EQ(payload["projectName"], "test");
    EXPECT_EQ(payload["RewardVideoId"], "video-slot");
    EXPECT_TRUE(payload["startAllData"].is_object());
    EXPECT_EQ(payload["startAllData"]["age"], 1);
    // The same event under the running channel's number must not appear.
    EXPECT_EQ(LastSent(peer, 295), nullptr);

    AdMgr::Instance()->ShowBanner();
    AdMgr::Instance()->ShowNative(NativeType::Other, false);
    AdMgr::Instance()->ShowNative(NativeType::Result, true);
    // An empty callback is enough here, since only the outgoing message matters.
    AdMgr::Instance()->ShowReward({"test", {}});
    ASSERT_NE(LastSent(peer, 203), nullptr);
    EXPECT_EQ(LastSent(peer, 203)->text, "banner-slot");
    ASSERT_NE(LastSent(peer, 210), nullptr); // VIVO's native requests go on its native-view event
    EXPECT_EQ(LastSent(peer, 210)->text, "ResultNativeId");
    // Both native requests, Other and Result, land on this id; the text checked above belongs to
    // the later one.
    EXPECT_EQ(ads::SentCount(peer, 210), 2);
    ASSERT_NE(LastSent(peer, 205), nullptr);
    EXPECT_EQ(LastSent(peer, 205)->text, "video-slot");
    // The ids of channel 1 stay unused by the requests, so nothing was sent twice.
    EXPECT_EQ(ads::SentCount(peer, 103) + ads::SentCount(peer, 105), 0);
}

TEST(AdMgr, NativeAdsGoOnEventFourOutsideVivoAndOnlyOtherAsksThePolicy)
{
    TestApp app;
    auto& peer = ads::StartFramework(R"({"channel": 3})");
    // A policy set before the manager initialises stays in place.
    GameObject* holder = GameObject::Create("Policy");
    // Initialising would otherwise choose a policy from the record and replace this one.
    AdMgr::Instance()->SetCurLimit(holder->AddComponent<ClosedLimit>());
    AdMgr::StartAfterConsent(); // the built-in record: an application package (VivoApk)
    EXPECT_STREQ(AdMgr::Instance()->CurLimit()->TypeName(), "ClosedLimit");
    AdMgr::Instance()->ShowNative(NativeType::Other, false);
    AdMgr::Instance()->ShowBanner();
    EXPECT_FALSE(AdMgr::Instance()->CanShowTreasure());
    // Counting 303 and 304 together shows that neither the banner nor the Other native got past
    // the policy.
    EXPECT_EQ(ads::SentCount(peer, 304) + ads::SentCount(peer, 303), 0);
    AdMgr::Instance()->ShowNative(NativeType::Pause, false);
    AdMgr::Instance()->ShowNative(NativeType::Result, false);
    // The policy still refuses, yet both requests went out: Pause and Result do not ask it.
    EXPECT_EQ(ads::SentCount(peer, 304), 2);
    EXPECT_TRUE(app.log().Contains(LogLevel::Info, "QZR_AD_Frame Pause Native "));
    EXPECT_TRUE(app.log().Contains(LogLevel::Info, "请求调用Pause原生 - 当前NativeID===vivo_apk_native_pause"));
}

TEST(AdMgr, TheHuaweiTestPlatformShowsNoOtherNativeAndQuickGamesOnlyLog)
{
    TestApp app;
    auto& peer = ads::StartChannelBuild(3, Platform::HuaweiRpkTest);
    AdMgr::Instance()->ShowNative(NativeType::Other, false);
    // The log is searched at any level, so the request must have been dropped before the back-end
    // was called.
    EXPECT_FALSE(app.log().Contains("请求调用Other原生"));
    AdMgr::Instance()->ShowBanner();
    EXPECT_TRUE(app.log().Contains(LogLevel::Info, "请求调用Banner - 当前BannerID===banner-slot"));
    AdMgr::Instance()->ShowReward({"test", {}});
    EXPECT_TRUE(app.log().Contains(LogLevel::Info, "请求调用激励视频 - 当前RewardVideoID===video-slot"));
    // The manager is bypassed here and the back-end is called directly.
    AdMgr::Instance()->CurSDK()->ShowInsertAD();
    EXPECT_TRUE(app.log().Contains(LogLevel::Info, "请求调用插屏"));
    // The remainder by 100 is the event without its channel, and the events from 3 up are ad
    // requests. The requests above must therefore exist only as log lines.
    for (const auto& m : peer.SentMessages()) EXPECT_LT(m.id % 100, 3) << m.id; // nothing but start-up
}

TEST(AdMgr, LoopsStartedTwiceKeepOneLoopAndACancelledLoopStartsAgain)
{
    TestApp app;
    auto& peer = ads::StartChannelBuild(1, Platform::OppoApk);
    auto ads = AdMgr::Instance();
    ads->LoopBanner();
    ads->LoopBanner();
    EXPECT_TRUE(AdMgr::Instance()->HasLoopBanner());
    EXPECT_EQ(ads::SentCount(peer, 103), 2); // each start shows one at once
    // The extra 0.05 s puts the check just past the 40 s period. One loop takes the count from 2
    // to 3, while two loops running side by side would take it to 4.
    app.StepSeconds(40.05);
    EXPECT_EQ(ads::SentCount(peer, 103), 3); // then one per period, not two
    app.StepSeconds(40);
    EXPECT_EQ(ads::SentCount(peer, 103), 4);
    ads->CancelLoopBanner();
    EXPECT_FALSE(AdMgr::Instance()->HasLoopBanner());
    EXPECT_TRUE(app.log().Contains(LogLevel::Info, "CancelLoopBanner"));
    // Two whole periods pass without a new banner, so the cancel removed the loop and not merely
    // its next turn.
    app.StepSeconds(80);
    EXPECT_EQ(ads::SentCount(peer, 103), 4);

    ads->LoopNative();
    // The two starts send two at once and the first period adds one, which makes 3. After the
    // cancel the new start sends the fourth and its first period the fifth.
    ads->LoopNative();
    app.StepSeconds(40.05);
    EXPECT_EQ(ads::SentCount(peer, 104), 3);
    ads->CancelLoopNative();
    ads->LoopNative();
    app.StepSeconds(40.05);
    EXPECT_EQ(ads::SentCount(peer, 104), 5);
    EXPECT_TRUE(AdMgr::Instance()->HasLoopNative());
}

TEST(AdMgr, EventsAreRaisedWhereTheirNamesSay)
{
    TestApp app;
    std::map<std::string, int> raised;
    auto& peer = ads::StartChannelBuild(1, Platform::OppoApk);
    // The name is captured by value and the map by reference, so one helper can count every event
    // under its own key.
    auto count = [&](engine::Event<>& e, const char* name) { e.Add([&raised, name] { ++raised[name]; }); };
    count(AdMgr::Instance()->OnRewardShow, "RewardShow");
    count(AdMgr::Instance()->OnRewardFinish, "RewardFinish");
    count(AdMgr::Instance()->OnRewardClose, "RewardClose");
    count(AdMgr::Instance()->OnRewardError, "RewardError");
    count(AdMgr::Instance()->OnBannerShow, "BannerShow");
    count(AdMgr::Instance()->OnBannerError, "BannerError");
    count(AdMgr::Instance()->OnNativeShow, "NativeShow");
    count(AdMgr::Instance()->OnNativeError, "NativeError");
    AdMgr::Instance()->ShowReward({"test", {}});
    ads::DeliverReports(app);
    // A code of 0 makes the next reward report one that does not pay.
    peer.replies[105].code = 0;
    AdMgr::Instance()->ShowReward({"test", {}});
    ads::DeliverReports(app);
    AdMgr::Instance()->ShowBanner();
    AdMgr::Instance()->ShowNative(NativeType::Other, false);
    // The channel changes after the back-end was chosen, so it has to be read at each request.
    QZR::PlatformMessage::mChannel = 6; // HONOR: no ads through this back-end
    AdMgr::Instance()->ShowReward({"test", {}});
    AdMgr::Instance()->ShowBanner();
    AdMgr::Instance()->ShowNative(NativeType::Pause, false);
    // Comparing the whole map also catches an event that was raised without being expected. Of
    // three reward requests only two count as shown. Of the two banners and the two natives, the
    // first is shown and the one in channel 6 is an error.
    EXPECT_EQ(raised, (std::map<std::string, int>{{"RewardShow", 2},
                                                   {"RewardFinish", 1},
                                                   {"RewardClose", 1},
                                                   {"RewardError", 1},
                                                   {"BannerShow", 1},
                                                   {"BannerError", 1},
                                                   {"NativeShow", 1},
                                                   {"NativeError", 1}}));
    int levels = 0;
    AdMgr::Instance()->OnLevelComplete.Add([&] { ++levels; });
    // The call is static and goes to the current manager, so the handler added through Instance is
    // reached.
    AdMgr::InvokeOnLevelComplete();
    AdMgr::Instance()->OnLevelComplete.RemoveAll();
    AdMgr::InvokeOnLevelComplete(); // no subscriber: nothing
    EXPECT_EQ(levels, 1);
}

} // namespace
