/*
 * Builds a channel build by hand and offers the reads that tests make of it. The state is global:
 * the service addresses, the bridge's current side and the ad manager. Order matters: the remote
 * configuration address and the Android side are set first, then the bridge objects are created,
 * and the ads start last. After that a test steps frames, lets DeliverReports drain the replies
 * and looks at what was sent, paid or ended.
 */
#include "tests/support/AdChain.h"

#include "engine/android/AndroidBridge.h"
#include "engine/core/World.h"
#include "engine/net/Services.h"
#include "game/publishing/ads/AdMgr.h"
#include "game/publishing/ads/AdParamScriptObject.h"
#include "game/publishing/bridge/CommonSDKComponent.h"
#include "game/publishing/bridge/HUAWEISDKComponent.h"
#include "game/publishing/bridge/OPPOSDKComponent.h"
#include "game/publishing/bridge/OhayooSDKComponent.h"
#include "game/publishing/bridge/VIVOSDKComponent.h"
#include "game/publishing/bridge/XiaoMiSDKComponent.h"
#include "game/publishing/entry/GameEntry.h"
#include "tests/game/publishing/bridge/Framework.h"
#include "tests/support/LoopbackServer.h"

#include <memory>

namespace ads {

using QZR::AdFrame::AdMgr;
using QZR::AdFrame::AdParamScriptObject;
using QZR::AdFrame::Platform;

namespace {

// The bridge part of the framework root: the channel components without the start panels, so
// no consent chain loads another scene under a test.
void BuildBridge()
{
    engine::GameObject* root = engine::GameObject::Create("QZR");
    engine::DontDestroyOnLoad(root);
    auto child = [root](const char* name) { return engine::GameObject::Create(name, root->transform()); };
    child("CommonSDK")->AddComponent<QZR::CommonSDKComponent>();
    child("VIVOSDK")->AddComponent<QZR::VIVOSDKComponent>();
    child("OPPOSDK")->AddComponent<QZR::OPPOSDKComponent>();
    child("HUAWEISDK")->AddComponent<QZR::HUAWEISDKComponent>();
    child("OhayooSDK")->AddComponent<QZR::OhayooSDKComponent>();
    child("XiaoMiSDK")->AddComponent<QZR::XiaoMiSDKComponent>();
    QZR::GameEntry* entry = root->AddComponent<QZR::GameEntry>();
    // Called by hand while the framework is being built, so the platform information has been read
    // before StartAds runs.
    entry->GetPlatformInfoSave();
    // Registered and read: the entry's own start (remote fetch, consent hand-over) is not this test's.
    entry->SetEnabled(false);
}

} // namespace

engine::SimulatedAndroidSide& StartFramework(const std::string& peerJson)
{
    // Nothing listens on a port that was just released, so a remote configuration request fails on
    // this machine instead of reaching a real server.
    engine::Services::Set("remoteConfig", "http://127.0.0.1:" + std::to_string(LoopbackServer::ClosedPort()));
    auto side = engine::SimulatedAndroidSide::FromJson(peerJson, "peer.json");
    // Taken before the move, which leaves the local pointer empty. The bridge owns the object from
    // then on, so the returned reference is good only as long as the bridge keeps this side.
    engine::SimulatedAndroidSide& peer = *side;
    engine::AndroidBridge::Get().Use(std::move(side));
    BuildBridge();
    return peer;
}

namespace {
// The ad manager of a channel build: one parameter record of `platform`, started after consent.
void StartAds(Platform platform)
{
    auto params = std::make_shared<AdParamScriptObject>();
    params->adParams[0].projectName = "test";
    params->adParams[0].platform = platform;
    params->adParams[0].RewardVideoId = "video-slot";
    params->adParams[0].BannerId = "banner-slot";
    engine::GameObject* go = engine::GameObject::Create("AdMgr");
    // The object is inactive while the component is added, so the parameter record is in place
    // before activation. On an active object the manager could wake without its parameters.
    go->SetActive(false);
    go->AddComponent<AdMgr>()->adParamSO = params;
    go->SetActive(true);
    AdMgr::StartAfterConsent();
}
} // namespace

engine::SimulatedAndroidSide& StartChannelBuildWithPeer(const std::string& peerJson, Platform platform)
{
    engine::SimulatedAndroidSide& peer = StartFramework(peerJson);
    StartAds(platform);
    return peer;
}

void UseSimulatedSide(const std::string& peerJson)
{
    engine::AndroidBridge::Get().Use(engine::SimulatedAndroidSide::FromJson(peerJson, "peer.json"));
}

// Follows the order of StartFramework but leaves the installing to useSide. It returns nothing,
// because the side need not be a simulated one.
void StartChannelBuildWith(const SideInstaller& useSide, const std::string& peerJson, Platform platform)
{
    engine::Services::Set("remoteConfig", "http://127.0.0.1:" + std::to_string(LoopbackServer::ClosedPort()));
    useSide(peerJson);
    BuildBridge();
    StartAds(platform);
}

engine::SimulatedAndroidSide& StartChannelBuild(int channel, Platform platform, int code, double delay)
{
    // The video message id is the channel times 100 plus 5. With the defaults, channel 1 gives
    // message 105, scripted with code 1 and a delay written as 0.100000, since to_string prints
    // six decimals.
    int video = channel * 100 + 5;
    std::string peer = R"({"channel": )" + std::to_string(channel) + R"(, "serverType": "dev_server", "replies": {")" +
                       std::to_string(video) + R"(": {"code": )" + std::to_string(code) + R"(, "delay": )" +
                       std::to_string(delay) + "}}}";
    return StartChannelBuildWithPeer(peer, platform);
}

void DeliverReports(TestApp& app, int maxFrames)
{
    // Null when the bridge runs another kind of side. Then the bridge's own queue alone decides
    // when the wait is over.
    auto* peer = dynamic_cast<engine::SimulatedAndroidSide*>(&engine::AndroidBridge::Get().Side());
    app.StepUntil([&] { return (!peer || peer->PendingReplies() == 0) && engine::AndroidBridge::Get().Pending() == 0; },
                  maxFrames);
    app.Step(2); // the receiver queues, the dispatcher runs the callback in its next update
}

} // namespace ads

namespace ads {
int SentCount(const engine::SimulatedAndroidSide& peer, int id)
{
    int n = 0;
    // The comparison counts as 1 or 0, so sent ids 105, 101, 105 give 2 for id 105.
    for (const auto& m : peer.SentMessages()) n += m.id == id;
    return n;
}
} // namespace ads

namespace ads {

QZR::AdFrame::VideoOffer CoinsOffer(int coins, const char* name) { return {name, {"coins", coins}}; }

bool AnyPaid()
{
    // Without an ad manager the answer is false, the same as when nothing was paid.
    auto mgr = QZR::AdFrame::AdMgr::Existing();
    return mgr && !mgr->Requests().Paid().empty();
}

std::vector<std::string> Endings()
{
    std::vector<std::string> out;
    // Without an ad manager the list stays empty. Requests are not filtered by state, so one still
    // waiting is listed as well.
    if (auto mgr = QZR::AdFrame::AdMgr::Existing())
        for (const auto& r : mgr->Requests().All()) out.push_back(QZR::AdFrame::NameOf(r.ending));
    return out;
}

} // namespace ads
