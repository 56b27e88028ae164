/*
 * Gives the HUAWEI channel a component type of its own over ChannelSDKComponent: the request
 * methods hand their arguments to the inherited ones, and the callback methods pass an answer code
 * on to the callback held for that kind. The class adds no state; its constructor sets the channel
 * number, which EntryStarter compares with the channel's row before publishing the component.
 */
#pragma once
// The HUAWEI store channel: message ids 300 + event number.
#include "game/publishing/bridge/ChannelSDKComponent.h"
#include "game/publishing/entry/PlatformMessage.h"

namespace QZR {

class HUAWEISDKComponent : public ChannelSDKComponent {
    ENGINE_COMPONENT(HUAWEISDKComponent)
public:
    static constexpr int BASE = 300;
    // Login travels as 300 + 7 = 307.
    static constexpr int EVENT_HWLOGIN = 7;

    HUAWEISDKComponent() : ChannelSDKComponent(PlatformMessage::PLATFORM_HUAWEI) {}

    void HUAWEICommon(int eventId, std::optional<std::string> text = std::nullopt) { CommonEvent(eventId, std::move(text)); }
    void HUAWEIADInit(std::optional<std::string> text, SDKCallback callback) { ADInit(std::move(text), std::move(callback)); }
    void HUAWEIGameCenterInit(std::optional<std::string> text, SDKCallback callback)
    {
        GameCenterInit(std::move(text), std::move(callback));
    }
    void HUAWEILogin(std::optional<std::string> text, SDKCallback callback) { Login(std::move(text), std::move(callback)); }
    // Takes a serial instead of a callback; a VideoReport can name the request by it.
    void HUAWEIADVideoPlay(std::optional<std::string> text, long serial) { ADVideoPlay(std::move(text), serial); }
    void HUAWEIADInsterVideoPlay(std::optional<std::string> text, SDKCallback callback)
    {
        ADInsterVideoPlay(std::move(text), std::move(callback));
    }

    // Run the kept callback of that kind with the code, when there is one (events 1, 2, 5, 7, 8 answer).
    void HUAWEIADInitCallback(int code) { Run(ADInitCallback, code); }
    void HUAWEIGameCenterCallback(int code) { Run(GameCenterCallback, code); }
    void HUAWEIADInsterVideoCallback(int code) { Run(ADInsterVideoCallback, code); }
    void HUAWEILoginCallback(int code) { Run(HWLoginCallback, code); }
};

} // namespace QZR
