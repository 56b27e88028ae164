// Messages from the Android side, delivered through the bridge's queue to the framework's receiver
// and routed by id to the channel components, which hold callbacks waiting for replies or hand a
// video report to the ad manager's open request.
#include "fuzz/FuzzApp.h"
#include "tests/game/publishing/bridge/Framework.h"

#include "engine/core/Time.h"
#include "game/publishing/ads/AdMgr.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TestApp& app = FuzzApp();
    static bool built = [] {
        BuildFramework();
        return true;
    }();
    (void)built;
    auto ignore = [](int) {};
    // A video request open in the ad manager's book, for reports to settle (or not).
    auto ads = QZR::AdFrame::AdMgr::Instance();
    long serial = ads ? ads->Requests().Open({"fuzz", {"coins", 1}}, engine::Time::realtimeSinceStartup) : 0;
    if (auto c = QZR::GameEntry::OPPOSDK()) c->OPPOADVideoPlay("v", serial);
    if (auto c = QZR::GameEntry::HUAWEISDK()) c->HUAWEILogin("l", ignore);
    if (auto c = QZR::GameEntry::OhayooSDK()) c->OhayooADVideoPlay("v", serial);
    engine::AndroidBridge::Get().PostMessage(QZR::CommonSDKComponent::RECEIVER_NAME, "OnMessageFromPlatform2Game",
                                             std::string(AsText(data, size)));
    app.Step(2);
    return 0;
}
