// Messages from the Android side, delivered through the bridge's queue to the framework's receiver
// and routed by id to the channel components, each of which holds a callback waiting for a reply.
#include "fuzz/FuzzApp.h"
#include "tests/game/publishing/bridge/Framework.h"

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
    if (auto c = QZR::GameEntry::OPPOSDK()) c->OPPOADVideoPlay("v", ignore);
    if (auto c = QZR::GameEntry::HUAWEISDK()) c->HUAWEILogin("l", ignore);
    if (auto c = QZR::GameEntry::OhayooSDK()) c->OhayooADVideoPlay("v", ignore);
    engine::AndroidBridge::Get().PostMessage(QZR::CommonSDKComponent::RECEIVER_NAME, "OnMessageFromPlatform2Game",
                                             std::string(AsText(data, size)));
    app.Step(2);
    return 0;
}
