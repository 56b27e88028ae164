#pragma once
// The HONOR store channel: message ids 600 + event number.
// Its replies are not routed back by CommonSDKHelper (ids 600 to 699 are dropped), so its
// callbacks never run from the Android side.
#include "game/publishing/bridge/ChannelSDKComponent.h"
#include "game/publishing/entry/PlatformMessage.h"

namespace QZR {

class HONORSDKComponent : public ChannelSDKComponent {
    ENGINE_COMPONENT(HONORSDKComponent)
public:
    static constexpr int BASE = 600;
    static constexpr int EVENT_HWLOGIN = 7;

    HONORSDKComponent() : ChannelSDKComponent(PlatformMessage::PLATFORM_HONOR) {}

    // Sends base + eventId without a text.
    void HONORCommon(int eventId) { CommonEvent(eventId); }
    void HONORADInit(std::optional<std::string> text, SDKCallback callback) { ADInit(std::move(text), std::move(callback)); }
    void HONORGameCenterInit(std::optional<std::string> text, SDKCallback callback)
    {
        GameCenterInit(std::move(text), std::move(callback));
    }
    void HONORILogin(std::optional<std::string> text, SDKCallback callback) { Login(std::move(text), std::move(callback)); }
    void HONORADVideoPlay(std::optional<std::string> text, long serial) { ADVideoPlay(std::move(text), serial); }
    void HONORADInsterVideoPlay(std::optional<std::string> text, SDKCallback callback)
    {
        ADInsterVideoPlay(std::move(text), std::move(callback));
    }

    // Run the kept callback of that kind with the code, when there is one (events 1, 2, 5, 7, 8 answer).
    void HONORADInitCallback(int code) { Run(ADInitCallback, code); }
    void HONORGameCenterCallback(int code) { Run(GameCenterCallback, code); }
    void HONORADInsterVideoCallback(int code) { Run(ADInsterVideoCallback, code); }
    void HONORLoginCallback(int code) { Run(HWLoginCallback, code); }
};

} // namespace QZR
