#include "tests/support/AdChain.h"

#include "engine/android/AndroidBridge.h"
#include "engine/core/World.h"
#include "engine/net/Services.h"
#include "game/publishing/ads/AdMgr.h"
#include "game/publishing/ads/AdParamScriptObject.h"
#include "tests/game/publishing/bridge/Framework.h"
#include "tests/support/LoopbackServer.h"

#include <memory>

namespace ads {

using QZR::AdFrame::AdMgr;
using QZR::AdFrame::AdParamScriptObject;
using QZR::AdFrame::Platform;

engine::SimulatedAndroidSide& StartChannelBuildWithPeer(const std::string& peerJson, Platform platform)
{
    // The remote configuration fetch of the entry fails at once instead of waiting.
    engine::Services::Set("remoteConfig", "http://127.0.0.1:" + std::to_string(LoopbackServer::ClosedPort()));
    engine::SimulatedAndroidSide& peer = UsePeer(peerJson);
    engine::GameObject* root = BuildFramework();
    engine::DontDestroyOnLoad(root);
    root->GetComponent<QZR::GameEntry>()->GetPlatformInfoSave();

    auto params = std::make_shared<AdParamScriptObject>();
    params->adParams[0].projectName = "test";
    params->adParams[0].platform = platform;
    params->adParams[0].RewardVideoId = "video-slot";
    params->adParams[0].BannerId = "banner-slot";
    engine::GameObject* go = engine::GameObject::Create("AdMgr");
    go->SetActive(false);
    go->AddComponent<AdMgr>()->adParamSO = params;
    go->SetActive(true);
    AdMgr::StartAfterConsent();
    return peer;
}

engine::SimulatedAndroidSide& StartChannelBuild(int channel, Platform platform, int code, double delay)
{
    int video = channel * 100 + 5;
    std::string peer = R"({"channel": )" + std::to_string(channel) + R"(, "serverType": "dev_server", "replies": {")" +
                       std::to_string(video) + R"(": {"code": )" + std::to_string(code) + R"(, "delay": )" +
                       std::to_string(delay) + "}}}";
    return StartChannelBuildWithPeer(peer, platform);
}

void DeliverReports(TestApp& app, int maxFrames)
{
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
    for (const auto& m : peer.SentMessages()) n += m.id == id;
    return n;
}
} // namespace ads
