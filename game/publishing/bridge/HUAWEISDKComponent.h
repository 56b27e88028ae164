/*
 * Declares the HUAWEI channel on top of ChannelSDKComponent: request methods that keep a callback
 * and send, and small methods that run a kept callback directly with a code. The base class holds
 * the slots for events 1, 2, 5 and 8; the login slot is added here.
 */
#pragma once
// The HUAWEI store channel: message ids 300 + event number.
#include "game/publishing/bridge/ChannelSDKComponent.h"

namespace QZR {

class HUAWEISDKComponent : public ChannelSDKComponent {
    ENGINE_COMPONENT(HUAWEISDKComponent)
public:
    // CommonSDKHelper::Dispatch has its own literal range, 300 to 399, for this channel, so the
    // two must change together.
    static constexpr int BASE = 300;
    static constexpr int EVENT_HWLOGIN = 7;
    static constexpr int EVENT_ADINSERTVIDEO = 8;
    // CallbackFor has no slot for 95, so a reply with id 395 is logged and dropped.
    static constexpr int EVENT_OnInit = 95;

    SDKCallback HWLoginCallback;

    HUAWEISDKComponent() : ChannelSDKComponent(BASE, "HUAWEI", "PLATFORM_HUAWEI") {}

    void HUAWEICommon(int eventId, std::optional<std::string> text = std::nullopt);
    void HUAWEIADInit(std::optional<std::string> text, SDKCallback callback);
    void HUAWEIGameCenterInit(std::optional<std::string> text, SDKCallback callback);
    void HUAWEILogin(std::optional<std::string> text, SDKCallback callback);
    void HUAWEIADVideoPlay(std::optional<std::string> text, SDKCallback callback);
    void HUAWEIADInsterVideoPlay(std::optional<std::string> text, SDKCallback callback);

    // Run the kept callback of that kind with the code, when there is one.
    void HUAWEIADInitCallback(int code) { Run(ADInitCallback, code); }
    void HUAWEIGameCenterCallback(int code) { Run(GameCenterCallback, code); }
    void HUAWEIADVideoCallback(int code) { Run(ADVideoCallback, code); }
    void HUAWEIADInsterVideoCallback(int code) { Run(ADInsterVideoCallback, code); }
    void HUAWEILoginCallback(int code) { Run(HWLoginCallback, code); }

protected:
    // Events 1, 2, 5, 7, 8.
    SDKCallback* CallbackFor(int eventId) override;
};

} // namespace QZR
