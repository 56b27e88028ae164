#pragma once
// The Ohayoo store channel: message ids 400 + event number.
#include "game/publishing/bridge/ChannelSDKComponent.h"
#include "game/publishing/entry/PlatformMessage.h"

namespace QZR {

class OhayooSDKComponent : public ChannelSDKComponent {
    ENGINE_COMPONENT(OhayooSDKComponent)
public:
    static constexpr int BASE = 400;
    static constexpr int EVENT_OYLOGIN = 7;
    static constexpr int EVENT_SwitchAccount = 8;
    static constexpr int EVENT_SwitchBindAccount = 9;
    static constexpr int EVENT_OPENPRIVACY = 10;

    OhayooSDKComponent() : ChannelSDKComponent(PlatformMessage::PLATFORM_Ohayoo) {}

    // Sends base + eventId without a text.
    void OhayooCommon(int eventId) { CommonEvent(eventId); }
    void OhayooADInit(std::optional<std::string> text, SDKCallback callback) { ADInit(std::move(text), std::move(callback)); }
    void OhayooGameCenterInit(std::optional<std::string> text, SDKCallback callback)
    {
        GameCenterInit(std::move(text), std::move(callback));
    }
    void OhayooLogin(std::optional<std::string> text, SDKCallback callback) { Login(std::move(text), std::move(callback)); }
    void OhayooADVideoPlay(std::optional<std::string> text, long serial) { ADVideoPlay(std::move(text), serial); }

    // Run the kept callback of that kind with the code, when there is one (events 1, 2, 5, 7 answer).
    void OhayooADInitCallback(int code) { Run(ADInitCallback, code); }
    void OhayooGameCenterCallback(int code) { Run(GameCenterCallback, code); }
    void OhayooADInsterVideoCallback(int code) { Run(ADInsterVideoCallback, code); }
    void OhayooLoginCallback(int code) { Run(HWLoginCallback, code); }
};

} // namespace QZR
