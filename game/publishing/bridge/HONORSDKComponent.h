#pragma once
// The HONOR store channel: message ids 600 + event number.
// Its replies are not routed back by CommonSDKHelper (ids 600 to 699 are dropped), so its
// callbacks never run from the Android side.
#include "game/publishing/bridge/ChannelSDKComponent.h"

namespace QZR {

class HONORSDKComponent : public ChannelSDKComponent {
    ENGINE_COMPONENT(HONORSDKComponent)
public:
    static constexpr int BASE = 600;
    static constexpr int EVENT_HWLOGIN = 7;
    static constexpr int EVENT_ADINSERTVIDEO = 8;

    SDKCallback HWLoginCallback;

    HONORSDKComponent() : ChannelSDKComponent(BASE, "HONOR", "PLATFORM_HONOR") {}

    // Sends base + eventId without a text.
    void HONORCommon(int eventId);
    void HONORADInit(std::optional<std::string> text, SDKCallback callback);
    void HONORGameCenterInit(std::optional<std::string> text, SDKCallback callback);
    void HONORILogin(std::optional<std::string> text, SDKCallback callback);
    void HONORADVideoPlay(std::optional<std::string> text, SDKCallback callback);
    void HONORADInsterVideoPlay(std::optional<std::string> text, SDKCallback callback);

    // Run the kept callback of that kind with the code, when there is one.
    void HONORADInitCallback(int code) { Run(ADInitCallback, code); }
    void HONORGameCenterCallback(int code) { Run(GameCenterCallback, code); }
    void HONORADVideoCallback(int code) { Run(ADVideoCallback, code); }
    void HONORADInsterVideoCallback(int code) { Run(ADInsterVideoCallback, code); }
    void HONORLoginCallback(int code) { Run(HWLoginCallback, code); }

protected:
    // Events 1, 2, 5, 7, 8.
    SDKCallback* CallbackFor(int eventId) override;
};

} // namespace QZR
